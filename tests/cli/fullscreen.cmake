# F11 on a bare X server: the window covers the display itself and draws for its real size
# (tests/cli/fullscreen.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
execute_process(COMMAND ${Python3_EXECUTABLE} ${SRC}/tests/cli/fullscreen.py ${BIN} ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fullscreen (${rc}): ${err}")
endif()
