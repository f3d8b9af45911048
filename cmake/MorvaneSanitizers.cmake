# SPDX-License-Identifier: GPL-3.0-or-later
# MORVANE_SANITIZE instruments the whole build (our code, tests and tools) with
# AddressSanitizer and UndefinedBehaviorSanitizer; the first report stops the run.
if(MORVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# MORVANE_FUZZ builds libFuzzer targets; everything else is instrumented for coverage
# so the fuzzers see inside our libraries.
if(MORVANE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "MORVANE_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()
