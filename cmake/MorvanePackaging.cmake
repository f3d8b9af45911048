# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in a build directory makes a Debian package of what
# `cmake --install` installs, under /usr. Its dependencies are worked out by
# dpkg-shlibdeps from the shared libraries the program really links.

# The project's address, as the package's maintainer and in its copyright and
# changelog.
set(MORVANE_MAINTAINER "The Morvane developers <developers@morvane.org>")

# Every Debian package carries its copyright and changelog.
morvane_install_text(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${CMAKE_INSTALL_DOCDIR})
morvane_install_text(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_INSTALL_DOCDIR} COMPRESSED)
# The changelog's newest entry is the version being packaged.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog.in newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^morvane \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog.in starts with \"${newest_entry}\": "
        "give version ${PROJECT_VERSION} an entry at the top")
endif()

set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VENDOR "The Morvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Morvane cuts a JPEG or BMP picture into square tiles, scrambles them and
lets the player put the picture back together by swapping misplaced tiles.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MORVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, not linked: the toolkit's own texts (the file dialog, the
# buttons of the message boxes) in the game's language, which is Russian
# unless the player's is English; without them those texts would be English.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
# The toolkit's Wayland platform, so that in a Wayland session (GNOME and
# Plasma by default) the game runs natively, known by its menu entry and
# drawn sharp at any scale; without it the game runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

include(CPack)
