# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a text made from `template` (a file named NAME.in, its @VARIABLES@
# filled in) as NAME into `destination`; with COMPRESSED as NAME.gz, packed
# the way Debian wants manual pages and changelogs: at the highest level and
# without a time stamp, so the same text always gives the same bytes.
function(morvane_install_text template destination)
    cmake_parse_arguments(PARSE_ARGV 2 arg "COMPRESSED" "" "")
    get_filename_component(name ${template} NAME_WLE)
    set(text ${CMAKE_CURRENT_BINARY_DIR}/${name})
    configure_file(${template} ${text} @ONLY)
    if(arg_COMPRESSED)
        add_custom_command(OUTPUT ${text}.gz
            COMMAND gzip -9 --no-name --keep --force ${text}
            DEPENDS ${text}
            COMMENT "Compressing ${name}")
        add_custom_target(morvane-${name}-gz ALL DEPENDS ${text}.gz)
        set(text ${text}.gz)
    endif()
    install(FILES ${text} DESTINATION ${destination})
endfunction()
