# Each stop signal ends the window and the headless game as closing the window does: saved,
# the recording closed (tests/cli/stop_signals.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
execute_process(COMMAND ${Python3_EXECUTABLE} ${SRC}/tests/cli/stop_signals.py ${BIN} ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "stop signals (${rc}): ${err}")
endif()
