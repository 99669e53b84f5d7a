# Re-runs the scipy reference script into OUT and compares the result with the checked-in table REF.
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${TOOL} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "reference script failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${REF} RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "${REF} is out of date: run tests/Editor/views/main/eqmath/tools/eq_reference.py")
endif()
