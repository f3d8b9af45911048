# SPDX-License-Identifier: GPL-3.0-or-later
# What the build cannot do without. When something is missing, the configure
# step stops with one line naming the Debian packages to install, rather than
# CMake's report of every place it searched.

# Stops the configure step: `what` was not found, and `debian_packages` hold it.
function(morvane_missing what debian_packages)
    message(FATAL_ERROR "${what} was not found: install the Debian package(s) ${debian_packages} "
        "(scripts/install-packages build test installs everything the build and the tests need)")
endfunction()

# find_package for a library or tool with a CMake package.
macro(morvane_require_package name debian_packages)
    find_package(${name} ${ARGN} QUIET)
    if(NOT ${name}_FOUND)
        morvane_missing(${name} "${debian_packages}")
    endif()
endmacro()

# pkg-config for libraries with no CMake package: the modules after
# `debian_packages` become the imported target PkgConfig::<prefix>.
function(morvane_require_modules prefix debian_packages)
    find_package(PkgConfig QUIET)
    if(PkgConfig_FOUND)
        pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${ARGN})
    endif()
    if(NOT ${prefix}_FOUND)
        list(JOIN ARGN ", " modules)
        morvane_missing("The pkg-config module(s) ${modules}" "${debian_packages}")
    endif()
endfunction()

# find_program for a tool the tests run; `variable` receives its path.
function(morvane_require_program variable program debian_package)
    find_program(${variable} ${program})
    if(NOT ${variable})
        morvane_missing(${program} ${debian_package})
    endif()
endfunction()
