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

# The log: quiet by default (a launch logs "datamanager load" at the debug level only);
# --verbose and BEEFBOWL_LOG=debug bring the debug lines back.
file(WRITE ${WORK}/short.txt "wait 1\nquit\n")
foreach(how default verbose env)
  set(cmd ${BIN}/beefbowl --headless --data-dir ${WORK}/data --script ${WORK}/short.txt)
  if(how STREQUAL "verbose")
    list(APPEND cmd --verbose)
  elseif(how STREQUAL "env")
    set(cmd ${CMAKE_COMMAND} -E env BEEFBOWL_LOG=debug ${cmd})
  endif()
  execute_process(COMMAND ${cmd} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${how} log: status ${rc}, '${err}'")
  endif()
  if(how STREQUAL "default" AND NOT err STREQUAL "")
    message(FATAL_ERROR "a default run printed: '${err}'")
  elseif(NOT how STREQUAL "default" AND NOT err MATCHES "datamanager load=+\n")
    message(FATAL_ERROR "${how} log lacks the debug lines: '${err}'")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env BEEFBOWL_LOG=loud ${BIN}/beefbowl --headless --data-dir ${WORK}/data
  --script ${WORK}/short.txt RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "BEEFBOWL_LOG takes debug, warning or error" OR err MATCHES "datamanager")
  message(FATAL_ERROR "a bad BEEFBOWL_LOG: status ${rc}, '${err}'")
endif()

# --strict: a tap on the splash, which nothing listens to, stops the script at its line;
# without it the same script runs on.
file(WRITE ${WORK}/drift.txt "wait 0.1\n# the splash takes no touch\ntap 5 5\nquit\n")
foreach(strict OFF ON)
  set(cmd ${BIN}/beefbowl --headless --data-dir ${WORK}/data --script ${WORK}/drift.txt)
  if(strict)
    list(APPEND cmd --strict)
  endif()
  execute_process(COMMAND ${cmd} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(strict AND (NOT rc EQUAL 2 OR NOT err MATCHES "script line 3: tap reached no listener"))
    message(FATAL_ERROR "strict drift: status ${rc}, '${err}'")
  elseif(NOT strict AND NOT rc EQUAL 0)
    message(FATAL_ERROR "drift without --strict: status ${rc}, '${err}'")
  endif()
endforeach()

execute_process(COMMAND ${BIN}/beefbowl --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^beefbowl [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "--version: status ${rc}, '${out}'")
endif()
