# Runs resgen again and checks its output: identical to the build's Resources, readable by
# independent tools, and a clean failure when the fonts are missing.
# Inputs: GENERATOR, INPUTS, FONTS, PLAIN (the plain frames list), BLANK (the blank frames list), BUILT (the build's Resources), PYTHON, CHECKER, WORK_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

execute_process(COMMAND ${GENERATOR} ${INPUTS} ${FONTS} ${WORK_DIR}/again ${PLAIN} ${BLANK} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "resgen failed (${result}): ${errors}")
endif()

# Other generators may write into the same Resources folder: only resgen's own files are compared.
file(GLOB_RECURSE again RELATIVE ${WORK_DIR}/again ${WORK_DIR}/again/*)
foreach(name ${again})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BUILT}/${name} ${WORK_DIR}/again/${name} RESULT_VARIABLE result)
    if(NOT EXISTS ${BUILT}/${name})
        message(FATAL_ERROR "the build's Resources lack ${name}")
    elseif(NOT result EQUAL 0)
        message(FATAL_ERROR "a second run of resgen wrote other bytes for ${name}")
    endif()
endforeach()

execute_process(COMMAND ${PYTHON} ${CHECKER} ${WORK_DIR}/again RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the resources do not read back with plistlib and Pillow:\n${output}${errors}")
endif()
message(STATUS "${output}")

execute_process(COMMAND ${GENERATOR} ${INPUTS} ${WORK_DIR}/no-fonts ${WORK_DIR}/missing ${PLAIN} ${BLANK}
    RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0 OR EXISTS ${WORK_DIR}/missing)
    message(FATAL_ERROR "resgen succeeded without its fonts")
endif()
if(NOT errors MATCHES "font not found: '${WORK_DIR}/no-fonts/DejaVuSans.ttf'.*fonts-dejavu-core")
    message(FATAL_ERROR "unclear message for missing fonts: ${errors}")
endif()

# A frame that paints next to nothing and is not on the blank list fails the run, naming it; so
# does a name on the list that paints something.
file(WRITE ${WORK_DIR}/blank_frames.txt "TVL_whitePixel.png\n")
execute_process(COMMAND ${GENERATOR} ${INPUTS} ${FONTS} ${WORK_DIR}/blank ${PLAIN} ${WORK_DIR}/blank_frames.txt
    RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 1)
    message(FATAL_ERROR "resgen accepted an unlisted blank frame (${result})")
endif()
if(NOT errors MATCHES "frame 'TVL_emptyPixel.png' paints next to nothing"
        OR NOT errors MATCHES "'TVL_whitePixel.png' is no blank frame")
    message(FATAL_ERROR "unclear message for blank frames: ${errors}")
endif()
