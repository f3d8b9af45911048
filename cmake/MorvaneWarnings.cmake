# SPDX-License-Identifier: GPL-3.0-or-later
# Our own targets build with strict warnings. They are errors only with
# MORVANE_WERROR, which the developers' presets and CI turn on: a distribution
# builds with default options and a newer compiler than ours, and a warning we
# have never seen must not stop its build. Third-party and generated code (moc)
# is not held to this.
option(MORVANE_WERROR "Treat compiler warnings in our own code as errors" OFF)

function(morvane_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic $<$<BOOL:${MORVANE_WERROR}>:-Werror>
        -Wsuggest-override -Wnon-virtual-dtor -Wimplicit-fallthrough
        -Wshadow)
endfunction()
