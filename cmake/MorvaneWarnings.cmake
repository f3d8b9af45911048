# Our own targets build with strict warnings, and every warning is an error.
# Third-party and generated code (moc) is not held to this.
function(morvane_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Werror
        -Wsuggest-override -Wnon-virtual-dtor -Wimplicit-fallthrough
        -Wshadow)
endfunction()
