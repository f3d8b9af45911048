# SPDX-License-Identifier: GPL-3.0-or-later
# find_package for what the build cannot do without. When something is
# missing, the configure step stops with one line naming the Debian packages to
# install, rather than CMake's report of every place it searched.
macro(morvane_require_package name debian_packages)
    find_package(${name} ${ARGN} QUIET)
    if(NOT ${name}_FOUND)
        message(FATAL_ERROR "${name} was not found: install the Debian package(s) ${debian_packages} "
            "(scripts/install-packages build test installs everything the build and the tests need)")
    endif()
endmacro()

# find_program for a tool the tests run; `variable` receives its path.
function(morvane_require_program variable program debian_package)
    find_program(${variable} ${program})
    if(NOT ${variable})
        message(FATAL_ERROR "${program} was not found: install the Debian package ${debian_package} "
            "(scripts/install-packages build test installs everything the build and the tests need)")
    endif()
endfunction()
