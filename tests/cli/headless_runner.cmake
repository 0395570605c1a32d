# The headless runner: a script's dump writes the JSON tree; a bad line fails with its number.
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/good.txt "# a comment line\nwait 0.5\nframes 2\ntap 320 568\nswipe 0 0 100 100 0.1\nkey back\nbackground\nwait 60\nforeground\ndump ${WORK}/out.json\nquit\nbogus after quit is never read\n")
execute_process(COMMAND ${BIN}/beefbowl --headless --data-dir ${WORK}/data --script ${WORK}/good.txt
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "good script failed (${rc}): ${err}")
endif()
file(READ ${WORK}/out.json json)
foreach(key type tag name z position anchor size scale rotation opacity visible world children)
  if(NOT json MATCHES "\"${key}\":")
    message(FATAL_ERROR "dump lacks ${key}: ${json}")
  endif()
endforeach()

file(WRITE ${WORK}/bad.txt "wait 1\n\ntap 10\n")
execute_process(COMMAND ${BIN}/beefbowl --headless --data-dir ${WORK}/data --script ${WORK}/bad.txt
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "line 3")
  message(FATAL_ERROR "bad script: status ${rc}, message '${err}'")
endif()

# Standard input with a dump to standard output, as an adaptive driver reads it.
file(WRITE ${WORK}/stdin.txt "frames 1\ndump -\n")
execute_process(COMMAND ${BIN}/beefbowl --headless --data-dir ${WORK}/data --script -
  INPUT_FILE ${WORK}/stdin.txt RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^{\"anchor\"")
  message(FATAL_ERROR "stdin script: status ${rc}, output '${out}', errors '${err}'")
endif()
