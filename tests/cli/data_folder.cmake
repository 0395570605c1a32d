# The data folder from outside: a second game on one folder stops at once and touches
# nothing there; a folder given by a relative name is the one read and written.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/held ${WORK}/rel)
find_program(FLOCK flock REQUIRED)
set(save "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>_tutorialState</key><integer>48</integer><key>_startNum</key><integer>1</integer><key>_coinNum</key><string>123456</string><key>_deposit</key><string>500</string></dict></plist>\n")
file(WRITE ${WORK}/held/data.plist "${save}")
file(WRITE ${WORK}/held/data.plist.tmp-Ab12Cd "left by a kill")
file(WRITE ${WORK}/script.txt "wait 7\nbackground\nforeground\ndump ${WORK}/tree.json\nquit\n")

# flock(1) holds the same kind of lock on the folder as the game does while it plays.
foreach(mode headless window)
  if(mode STREQUAL "headless")
    set(args --headless --script ${WORK}/script.txt)
  else()
    set(args)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
    ${FLOCK} ${WORK}/held ${BIN}/beefbowl --data-dir ${WORK}/held ${args}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 3 OR NOT err MATCHES "Another game is using the data folder ${WORK}/held/")
    message(FATAL_ERROR "${mode} second game: status ${rc}, errors '${err}'")
  endif()
  file(GLOB left RELATIVE ${WORK}/held ${WORK}/held/*)
  list(SORT left)
  file(READ ${WORK}/held/data.plist kept)
  if(NOT left STREQUAL "data.plist;data.plist.tmp-Ab12Cd" OR NOT kept STREQUAL save)
    message(FATAL_ERROR "${mode} second game touched the folder: ${left}")
  endif()
endforeach()

# Started from a terminal on a display, the window game says so there and ends at once: no
# message box waits for a click (one would hold the game until the time limit).
find_program(XVFB_RUN xvfb-run)
find_program(SCRIPT script)
if(XVFB_RUN AND SCRIPT)
  execute_process(COMMAND ${XVFB_RUN} -a ${SCRIPT} -qefc "${FLOCK} ${WORK}/held ${BIN}/beefbowl --data-dir ${WORK}/held" /dev/null
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 3 OR NOT out MATCHES "Another game is using the data folder ${WORK}/held/")
    message(FATAL_ERROR "window second game from a terminal: status ${rc}, output '${out}', errors '${err}'")
  endif()
endif()

file(WRITE ${WORK}/rel/data.plist "${save}")
execute_process(COMMAND ${BIN}/beefbowl --headless --data-dir rel --script ${WORK}/script.txt
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "relative folder: status ${rc}, errors '${err}'")
endif()
file(READ ${WORK}/tree.json tree)
if(NOT tree MATCHES "123,456")
  message(FATAL_ERROR "relative folder: the save there was not played")
endif()
if(NOT EXISTS ${WORK}/rel/data.plist.bak)
  message(FATAL_ERROR "relative folder: the save was overwritten without a backup")
endif()
file(READ ${WORK}/rel/data.plist.bak backup)
if(NOT backup MATCHES "123456")
  message(FATAL_ERROR "relative folder: the backup is not the save found there: ${backup}")
endif()
