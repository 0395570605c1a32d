# The soak bot plays one simulated day from a first start (intro and tutorial included) and
# every invariant it checks on the way holds.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(COMMAND ${BIN}/beefbowl --headless --bot 1 --seed 3 --data-dir ${WORK}/data
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the soak bot's day failed (${rc}):\n${out}\n${err}")
endif()
foreach(expected
    "soak bot: all invariants held"
    "invariant checks +[1-9][0-9]* passed, 0 failed"
    "first start +intro and tutorial played"
    "customers served +[1-9]"
    "simulated time +1d 00:00:00"
    "restarts +[1-9]"
    "history page 3"
    "girl book"
    "statistics"
    "settings")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "the summary lacks '${expected}':\n${out}")
  endif()
endforeach()
if(NOT EXISTS ${WORK}/data/data.plist)
  message(FATAL_ERROR "the day left no save in the data directory")
endif()

execute_process(COMMAND ${BIN}/beefbowl --headless --bot 0 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "--bot takes a positive number of days")
  message(FATAL_ERROR "--bot 0: status ${rc}, '${err}'")
endif()
