# Runs soundgen again: the same bytes as the build's Resources/media, WAVs that Python's wave
# module reads, and a clear failure for a faulty input.
# Inputs: GENERATOR, INPUT, BUILT (the build's Resources/media), PYTHON, CHECKER, WORK_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

execute_process(COMMAND ${GENERATOR} ${INPUT} ${WORK_DIR}/again RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "soundgen failed (${result}): ${errors}")
endif()
file(GLOB_RECURSE again RELATIVE ${WORK_DIR}/again ${WORK_DIR}/again/*)
foreach(name ${again})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BUILT}/${name} ${WORK_DIR}/again/${name} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "a second run of soundgen wrote other bytes for ${name}")
    endif()
endforeach()

execute_process(COMMAND ${PYTHON} ${CHECKER} ${WORK_DIR}/again/sounds RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the sounds do not read back with Python's wave module:\n${output}${errors}")
endif()
message(STATUS "${output}")

file(WRITE ${WORK_DIR}/faulty.json "{\"sounds\": {\"beep\": {\"layers\": [{\"wave\": \"organ\", \"length\": 10}]}}, \"banks\": []}")
execute_process(COMMAND ${GENERATOR} ${WORK_DIR}/faulty.json ${WORK_DIR}/faulty RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0 OR NOT errors MATCHES "sound 'beep': layer 0: unknown \"wave\" 'organ'")
    message(FATAL_ERROR "unclear failure for a faulty sound: ${result} ${errors}")
endif()
