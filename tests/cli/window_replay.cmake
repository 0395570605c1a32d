# A run recorded in a real window (Xvfb, mouse clicks by xdotool) replays headless with the
# same digests and the same save; a killed recording replays up to its last complete frame.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
execute_process(COMMAND ${Python3_EXECUTABLE} ${SRC}/tests/cli/window_replay.py ${BIN} ${WORK} 100
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "window replay (${rc}): ${err}")
endif()
