# Where the data folder is when none is named: XDG_DATA_HOME, else HOME, each only when it is
# an absolute path. Without one the game says so and stops (the headless runner has its
# temporary folder); nothing is ever made in the folder the game was started from.
cmake_policy(SET CMP0007 NEW)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/start ${WORK}/home ${WORK}/xdg)

# name | environment (unset or set) | arguments | status | what standard output or error must hold
set(cases
  "relative XDG_DATA_HOME is ignored|XDG_DATA_HOME=rel HOME=${WORK}/home|save,check|1|there is no data folder ${WORK}/home/.local/share/beefbowl/"
  "absolute XDG_DATA_HOME|XDG_DATA_HOME=${WORK}/xdg HOME=${WORK}/home|save,check|1|there is no data folder ${WORK}/xdg/beefbowl/"
  "no HOME|--unset=HOME --unset=XDG_DATA_HOME|save,check|2|no data folder: neither XDG_DATA_HOME nor HOME"
  "relative HOME|HOME=home --unset=XDG_DATA_HOME|save,check|2|no data folder"
  "relative HOME and XDG_DATA_HOME|HOME=home XDG_DATA_HOME=xdg|save,check|2|no data folder"
  "the window without HOME|--unset=HOME --unset=XDG_DATA_HOME --unset=DISPLAY --unset=WAYLAND_DISPLAY||2|no data folder"
  "headless without HOME plays in a temporary folder|--unset=HOME --unset=XDG_DATA_HOME|--headless,--script,-|0|"
)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" row "${c}")
  list(GET row 0 name)
  list(GET row 1 env)
  list(GET row 2 args)
  list(GET row 3 status)
  list(GET row 4 expected)
  separate_arguments(env UNIX_COMMAND "${env}")
  string(REPLACE "," ";" args "${args}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${BIN}/beefbowl ${args}
    WORKING_DIRECTORY ${WORK}/start INPUT_FILE /dev/null
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc STREQUAL status)
    message(FATAL_ERROR "${name}: status ${rc}, wanted ${status}; output '${out}' errors '${err}'")
  endif()
  string(FIND "${out}${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: '${expected}' not in output '${out}' errors '${err}'")
  endif()
  file(GLOB made RELATIVE ${WORK}/start ${WORK}/start/*)
  if(made)
    message(FATAL_ERROR "${name}: made ${made} in the folder it was started from")
  endif()
endforeach()
file(GLOB_RECURSE home RELATIVE ${WORK} ${WORK}/home/* ${WORK}/xdg/*)
if(home)
  message(FATAL_ERROR "save check made files: ${home}")
endif()
