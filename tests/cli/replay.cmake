# Headless recording and replay: a script's run replays to the same tree, frame for frame;
# --until and --script; a changed, damaged or foreign recording is refused naming its line;
# the size limit stops a recording, saying so.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(game ${BIN}/beefbowl --headless)
file(WRITE ${WORK}/play.txt "wait 8\ntap 320 568\nwait 1\nswipe 320 300 320 700 0.3\nkey back\nbackground\nwait 20\nforeground\nwait 3\ndump ${WORK}/recorded.json\n")
execute_process(COMMAND ${game} --time 1767300000 --seed 9 --script ${WORK}/play.txt --record ${WORK}/run.rec
  RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${WORK}/run.rec rec)
if(NOT rc EQUAL 0 OR NOT rec MATCHES "^beefbowl-recording 1\nstart 1767300000\nutc-offset [0-9-]+\nseed 9\n"
   OR NOT rec MATCHES "\nbackground\n" OR NOT rec MATCHES "\nend\n$")
  message(FATAL_ERROR "recording (${rc}): ${err}")
endif()

# The replay ends where the recording did, with the same tree.
file(WRITE ${WORK}/dump.txt "dump ${WORK}/replayed.json\n")
execute_process(COMMAND ${game} --replay ${WORK}/run.rec --script ${WORK}/dump.txt RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${WORK}/recorded.json recorded)
file(READ ${WORK}/replayed.json replayed)
if(NOT rc EQUAL 0 OR NOT err MATCHES "digests matched" OR NOT recorded STREQUAL replayed)
  message(FATAL_ERROR "replay (${rc}): ${err}")
endif()

execute_process(COMMAND ${game} --replay ${WORK}/run.rec --until 120 RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "replay: 120 frames replayed, 2 digests matched")
  message(FATAL_ERROR "--until (${rc}): ${err}")
endif()

# A replay starts in a fresh folder: one that holds a save is left alone.
file(MAKE_DIRECTORY ${WORK}/played)
file(WRITE ${WORK}/played/data.plist "mine")
execute_process(COMMAND ${game} --replay ${WORK}/run.rec --data-dir ${WORK}/played RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${WORK}/played/data.plist mine)
if(rc EQUAL 0 OR NOT err MATCHES "already holds data.plist" OR NOT mine STREQUAL "mine")
  message(FATAL_ERROR "a used folder (${rc}): ${err}")
endif()

# A digest that differs is where the runs part; a damaged line and a foreign file are refused.
string(REGEX MATCH "\ndigest 120 tree=[0-9a-f]+" line120 "${rec}")
string(REPLACE "${line120}" "\ndigest 120 tree=00000000" parted "${rec}")
file(WRITE ${WORK}/parted.rec "${parted}")
string(REGEX REPLACE "\nframe 200 [^\n]+\n" "\nframe 200 0x1.1111111111111p-6 x\n" damaged "${rec}")
file(WRITE ${WORK}/damaged.rec "${damaged}")
file(WRITE ${WORK}/foreign.rec "{\"anchor\": [0, 0]}\n")
foreach(case "parted;1;replay: parted at frame 120: the scene tree differs \\(recorded 00000000"
              "damaged;2;damaged.rec line [0-9]+: frame takes N SECONDS"
              "foreign;2;foreign.rec line 1: not a beefbowl recording")
  list(GET case 0 name)
  list(GET case 1 status)
  list(GET case 2 message)
  execute_process(COMMAND ${game} --replay ${WORK}/${name}.rec RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL status OR NOT err MATCHES "${message}")
    message(FATAL_ERROR "${name} recording: status ${rc}, '${err}'")
  endif()
endforeach()

# The size limit: the file says so, and so does the log; what was kept still replays.
execute_process(COMMAND ${game} --script ${WORK}/play.txt --record ${WORK}/small.rec --record-limit 20000
  RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${WORK}/small.rec small)
file(SIZE ${WORK}/small.rec size)
if(NOT rc EQUAL 0 OR NOT small MATCHES "\nstopped size-limit 20000\n$" OR size GREATER 20000
   OR NOT err MATCHES "recording stopped: .*small.rec reached its size limit of 20000 bytes")
  message(FATAL_ERROR "size limit (${rc}, ${size} bytes): ${err}")
endif()
execute_process(COMMAND ${game} --replay ${WORK}/small.rec RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "stopped at its size limit after frame [0-9]+")
  message(FATAL_ERROR "replay of a stopped recording (${rc}): ${err}")
endif()

execute_process(COMMAND ${BIN}/beefbowl --replay ${WORK}/run.rec RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--replay runs headless")
  message(FATAL_ERROR "--replay without --headless (${rc}): ${err}")
endif()
