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
if(NOT rc EQUAL 0 OR NOT rec MATCHES "^beefbowl-recording 2\nstart 1767300000\nutc-offset [0-9-]+\nseed 9\nlanguage zh\n"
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

# A run in English replays in English, whatever the replay is asked for: the same screen at
# its end. Without its language line the same run replayed in Chinese shows another.
file(READ ${WORK}/play.txt play)
file(WRITE ${WORK}/english.txt "${play}shot ${WORK}/recorded.png\n")
file(WRITE ${WORK}/shot.txt "shot ${WORK}/replayed.png\n")
execute_process(COMMAND ${game} --lang en --time 1767300000 --seed 9 --script ${WORK}/english.txt --record ${WORK}/english.rec
  RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${WORK}/english.rec english)
if(NOT rc EQUAL 0 OR NOT english MATCHES "\nseed 9\nlanguage en\n")
  message(FATAL_ERROR "an English recording (${rc}): ${err}")
endif()
file(SHA256 ${WORK}/recorded.png recorded)
string(REPLACE "\nlanguage en\n" "\n" nameless "${english}")
file(WRITE ${WORK}/nameless.rec "${nameless}")
foreach(case "english;zh;same" "nameless;zh;other" "nameless;en;same")
  list(GET case 0 name)
  list(GET case 1 asked)
  list(GET case 2 expected)
  file(REMOVE ${WORK}/replayed.png)
  execute_process(COMMAND ${game} --lang ${asked} --replay ${WORK}/${name}.rec --script ${WORK}/shot.txt
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  set(shown none)
  if(EXISTS ${WORK}/replayed.png)
    file(SHA256 ${WORK}/replayed.png replayed)
    if(recorded STREQUAL replayed)
      set(shown same)
    else()
      set(shown other)
    endif()
  endif()
  if(NOT rc EQUAL 0 OR NOT shown STREQUAL expected)
    message(FATAL_ERROR "${name}.rec replayed with --lang ${asked} shows the ${shown} screen (${rc}): ${err}")
  endif()
endforeach()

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

# A recording restores the game's own files and nothing else, into a folder holding none of
# them: another name, or a recording that does not say what the save was, is refused by line.
string(REGEX REPLACE "\nbegin\n" "\nfile beefbowl.log 5 68656c6c6f\nbegin\n" extra "${rec}")
file(WRITE ${WORK}/extra.rec "${extra}")
string(REGEX REPLACE "\nfile data.plist [^\n]+\n" "\n" nosave "${rec}")
file(WRITE ${WORK}/nosave.rec "${nosave}")
file(MAKE_DIRECTORY ${WORK}/fresh)
foreach(case "extra;line [0-9]+: file beefbowl.log is not one of the game's files \\(data.plist, data.plist.bak, UserDefault.plist\\)"
              "nosave;line [0-9]+: begin before a file line for data.plist")
  list(GET case 0 name)
  list(GET case 1 message)
  execute_process(COMMAND ${game} --replay ${WORK}/${name}.rec --data-dir ${WORK}/fresh RESULT_VARIABLE rc ERROR_VARIABLE err)
  file(GLOB left ${WORK}/fresh/*)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "replay: ${WORK}/${name}.rec ${message}" OR left)
    message(FATAL_ERROR "${name} recording: status ${rc}, '${err}', left ${left}")
  endif()
endforeach()
foreach(held "data.plist.bak" "UserDefault.plist")
  file(REMOVE_RECURSE ${WORK}/held)
  file(MAKE_DIRECTORY ${WORK}/held)
  file(CREATE_LINK ${WORK}/nowhere ${WORK}/held/${held} SYMBOLIC)
  execute_process(COMMAND ${game} --replay ${WORK}/run.rec --data-dir ${WORK}/held RESULT_VARIABLE rc ERROR_VARIABLE err)
  file(GLOB left ${WORK}/held/*)
  if(rc EQUAL 0 OR NOT err MATCHES "already holds ${held}" OR NOT left STREQUAL "${WORK}/held/${held}")
    message(FATAL_ERROR "a folder holding ${held} (${rc}): ${err}")
  endif()
endforeach()

# Recording only into a regular file or a new name, never over the save; a recording that
# cannot be made, or whose first lines do not fit its limit, says so and the run exits 1.
file(MAKE_DIRECTORY ${WORK}/mine)
file(WRITE ${WORK}/mine/data.plist "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>_tutorialState</key><integer>48</integer><key>_coinNum</key><string>1234567</string></dict></plist>\n")
file(WRITE ${WORK}/short.txt "wait 1\n")
foreach(case "--record;/dev/full;2;cannot record into /dev/full: it is not a regular file"
              "--record;${WORK}/mine/data.plist;1;recording stopped: not made: .*data.plist is the game's own"
              "--record-limit;300;1;not made: its first lines take [0-9]+ bytes, more than the size limit of 300"
              "--record-limit;268435457;2;--record-limit takes at most 268435456 bytes")
  list(GET case 0 option)
  list(GET case 1 value)
  list(GET case 2 status)
  list(GET case 3 message)
  set(args --record ${WORK}/limited.rec)
  if(option STREQUAL "--record")
    set(args)
  endif()
  execute_process(COMMAND ${game} --script ${WORK}/short.txt --data-dir ${WORK}/mine ${args} ${option} ${value}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  file(READ ${WORK}/mine/data.plist mineNow)
  # The game may save over it; the recording never does.
  if(NOT rc EQUAL status OR NOT err MATCHES "${message}" OR EXISTS ${WORK}/limited.rec
     OR NOT mineNow MATCHES "<key>_coinNum</key><string>1234567</string>")
    message(FATAL_ERROR "${option} ${value}: status ${rc}, '${err}'")
  endif()
endforeach()

# The clock's range is 1970 to the end of 9999: --time outside it is refused, a run at its
# very end records and replays.
foreach(time "-1" "253402300800" "99999999999999999999")
  execute_process(COMMAND ${game} --time ${time} --script ${WORK}/short.txt RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "--time takes seconds since the epoch, from 0 to 253402300799")
    message(FATAL_ERROR "--time ${time} (${rc}): ${err}")
  endif()
endforeach()
execute_process(COMMAND ${game} --time 253402300790 --script ${WORK}/play.txt --record ${WORK}/last.rec
  RESULT_VARIABLE rc ERROR_VARIABLE err)
execute_process(COMMAND ${game} --replay ${WORK}/last.rec RESULT_VARIABLE rc2 ERROR_VARIABLE err2)
if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0 OR NOT err2 MATCHES "digests matched")
  message(FATAL_ERROR "a run at the end of 9999 (${rc}, ${rc2}): ${err} ${err2}")
endif()

# A full disk (here: a file size limit the recording reaches) stops the recording with a
# warning; the game plays on and saves, the run exits 1, and what was written replays.
find_program(BASH bash REQUIRED)
file(MAKE_DIRECTORY ${WORK}/fulldisk)
file(WRITE ${WORK}/fulldisk/data.plist "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>_tutorialState</key><integer>48</integer><key>_coinNum</key><string>1234567</string></dict></plist>\n")
file(WRITE ${WORK}/long.txt "wait 40\nbackground\nwait 1\nforeground\nwait 1\n")
execute_process(COMMAND ${BASH} -c "trap '' XFSZ; ulimit -f 48; exec \"$0\" \"$@\"" ${BIN}/beefbowl --headless
  --data-dir ${WORK}/fulldisk --script ${WORK}/long.txt --record ${WORK}/full.rec RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${WORK}/fulldisk/data.plist saved)
if(NOT rc EQUAL 1 OR NOT err MATCHES "recording stopped: cannot write .*full.rec: File too large; the game goes on without it"
   OR NOT saved MATCHES "<key>_deposit</key>" OR err MATCHES "write plist file failed")
  message(FATAL_ERROR "a recording on a full disk (${rc}): ${err}")
endif()
execute_process(COMMAND ${game} --replay ${WORK}/full.rec RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "was cut off; replayed up to its last complete frame")
  message(FATAL_ERROR "replay of a recording cut by a full disk (${rc}): ${err}")
endif()
