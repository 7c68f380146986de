# tv_pack_data(<target> DESTINATION <dir> SOURCES <file.json>...)
#
# Scrambles each readable JSON source into <dir>/<name>.dat with the datpack
# tool and the TOVSHOLT_DATA_KEY key; <target> (built by default) depends on
# every output, so the files are repacked whenever a source or the tool
# changes. Relative sources are taken from the calling folder. The game reads
# its data from Resources/balancing/ in the build tree:
#
#   tv_pack_data(balancing_data
#       DESTINATION ${CMAKE_BINARY_DIR}/Resources/balancing
#       SOURCES balancing/TVL_carts.json balancing/TVL_cards.json)
#
# By hand: build/tools/datpack in.json out.dat, or datpack --unpack in.dat out.json.
function(tv_pack_data target)
    cmake_parse_arguments(PARSE_ARGV 1 PACK "" "DESTINATION" "SOURCES")
    if(NOT PACK_DESTINATION OR NOT PACK_SOURCES)
        message(FATAL_ERROR "tv_pack_data(${target}) needs DESTINATION and SOURCES")
    endif()
    set(_outputs)
    foreach(_source ${PACK_SOURCES})
        get_filename_component(_source ${_source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        get_filename_component(_name ${_source} NAME_WLE)
        set(_output ${PACK_DESTINATION}/${_name}.dat)
        add_custom_command(OUTPUT ${_output}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${PACK_DESTINATION}
            COMMAND datpack ${_source} ${_output}
            DEPENDS datpack ${_source}
            COMMENT "Packing ${_name}.dat"
            VERBATIM)
        list(APPEND _outputs ${_output})
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${_outputs})
endfunction()
