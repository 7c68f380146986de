# Runs gen_stats_digits again and checks its output and its failure on a missing font.
# Inputs: GENERATOR, FONT, BUILT (the source the build generated), WORK_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

execute_process(COMMAND ${GENERATOR} ${FONT} ${WORK_DIR}/again.cpp RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gen_stats_digits failed (${result}) on ${FONT}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BUILT} ${WORK_DIR}/again.cpp RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "a second run of gen_stats_digits differs from ${BUILT}")
endif()

execute_process(COMMAND ${GENERATOR} ${WORK_DIR}/no-such-font.ttf ${WORK_DIR}/missing.cpp
    RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0 OR EXISTS ${WORK_DIR}/missing.cpp)
    message(FATAL_ERROR "gen_stats_digits succeeded without its font")
endif()
if(NOT errors MATCHES "font not found: '${WORK_DIR}/no-such-font.ttf'.*fonts-dejavu-core")
    message(FATAL_ERROR "unclear message for a missing font: ${errors}")
endif()

# Not a font at all: a clean failure, no output.
file(WRITE ${WORK_DIR}/not-a-font.ttf "plain text")
execute_process(COMMAND ${GENERATOR} ${WORK_DIR}/not-a-font.ttf ${WORK_DIR}/bad.cpp
    RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0 OR EXISTS ${WORK_DIR}/bad.cpp OR NOT errors MATCHES "cannot open font")
    message(FATAL_ERROR "gen_stats_digits did not fail cleanly on a file that is no font: ${errors}")
endif()
