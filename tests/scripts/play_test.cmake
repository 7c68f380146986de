# Checks what scripts/play.sh builds: the target it names, from scratch, runs the
# resource generators and compiles no test or benchmark.
# Inputs: NINJA, BUILD_DIR, PLAY_SCRIPT.
file(READ ${PLAY_SCRIPT} script)
if(NOT script MATCHES "TOVSHOLT_BUILD_TARGET=([A-Za-z_]+)")
    message(FATAL_ERROR "${PLAY_SCRIPT} builds everything instead of one target")
endif()
set(target ${CMAKE_MATCH_1})

execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands ${target}
    RESULT_VARIABLE result OUTPUT_VARIABLE commands ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ninja cannot list the commands of '${target}': ${errors}")
endif()
foreach(needed "tools/resgen" "tools/soundgen" "tools/datpack" "game/main.cpp")
    if(NOT commands MATCHES "${needed}")
        message(FATAL_ERROR "building '${target}' never runs ${needed}")
    endif()
endforeach()
string(REGEX MATCHALL "[^ \n]*(tests|bench)/[^ \n]*\\.cpp" extra "${commands}")
if(extra)
    list(REMOVE_DUPLICATES extra)
    message(FATAL_ERROR "building '${target}' also compiles: ${extra}")
endif()
