# The scenario checker passes every shipped scenario file and names the problems of broken ones.
set(tool ${BIN}/beefbowl-scenario)
set(manifest ${SRC}/Resources/manifest.txt)

file(GLOB shipped ${SRC}/Resources/claimplist/*.plist)
list(LENGTH shipped count)
if(NOT count EQUAL 25)
  message(FATAL_ERROR "expected the 25 scenario files of the story table, found ${count}")
endif()

execute_process(COMMAND ${tool} check --manifest ${manifest} ${shipped}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "shipped scenarios fail the check (${rc}):\n${out}${err}")
endif()

# The pictures are also really in the generated resource pack, when it has been built.
get_filename_component(generated ${BIN}/../res ABSOLUTE)
if(IS_DIRECTORY ${generated}/claim)
  execute_process(COMMAND ${tool} check --resources ${generated} ${shipped}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "shipped scenarios name pictures the generated pack lacks (${rc}):\n${out}${err}")
  endif()
endif()

# Each broken fixture fails and its output names every problem.
set(fixtures ${SRC}/tests/data/claimplist)
function(expect_problems file)
  execute_process(COMMAND ${tool} check --manifest ${manifest} ${fixtures}/${file}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${file} passed the check:\n${out}")
  endif()
  foreach(expected ${ARGN})
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${file}: the output does not say '${expected}':\n${out}${err}")
    endif()
  endforeach()
endfunction()

expect_problems(_broken_steps.plist
  "\"cutin\" is a string, not an integer"
  "missing key \"shutter\""
  "step 1: unknown key \"r_ballon\""
  "step 1: \"chara\": the resource pack has no picture \"claim/chara_nobody.png\""
  "step 1: \"r_text\" without a \"r_balloon\" is never shown"
  "step 2 has no known key"
  "step 3: \"emotion\" is an integer, not a string"
  "step 4 is a string, not a dictionary")
expect_problems(_no_scenario.plist "missing key \"scenario\"" "unknown key \"senario\"")
expect_problems(_not_a_plist.plist "is not a property list")
# Texts are measured as the game lays them out: too many lines, glyphs off the balloon.
expect_problems(_spills.plist
  "step 2: \"l_text\" takes 4 lines; balloon_l_0.png holds 3"
  "step 2: \"l_text\" spills out of balloon_l_0.png")
execute_process(COMMAND ${tool} check --manifest ${manifest} ${fixtures}/_fits.plist
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "short texts that fit their balloons are refused (${rc}):\n${out}${err}")
endif()

# A good file among bad ones does not hide them; usage errors are told apart.
list(GET shipped 0 good)
execute_process(COMMAND ${tool} check --manifest ${manifest} ${good} ${fixtures}/_no_scenario.plist
  RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a good and a bad file together should exit 1, got ${rc}:\n${out}")
endif()
execute_process(COMMAND ${tool} check RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "check without files should exit 2, got ${rc}")
endif()

# The runner opens the scenario test viewer on request; it lists and plays the writable
# directory's scenario files.
file(REMOVE_RECURSE ${WORK}/viewer)
file(MAKE_DIRECTORY ${WORK}/viewer)
file(COPY ${SRC}/Resources/claimplist/_event_03.plist DESTINATION ${WORK}/viewer)
file(WRITE ${WORK}/viewer.txt "frames 2\ndump ${WORK}/list.json\ntap 320 1036\nwait 2.1\ndump ${WORK}/play.json\nquit\n")
execute_process(COMMAND ${BIN}/beefbowl --headless --scene claimtest --data-dir ${WORK}/viewer --script ${WORK}/viewer.txt
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the viewer script failed (${rc}): ${err}")
endif()
file(READ ${WORK}/list.json list)
if(NOT list MATCHES "\"ClaimTest\"" OR NOT list MATCHES "_event_03.plist")
  message(FATAL_ERROR "--scene claimtest does not list the scenario file: ${list}")
endif()
file(READ ${WORK}/play.json play)
if(NOT play MATCHES "\"Claim\"" OR NOT play MATCHES "chara_mob03.png")
  message(FATAL_ERROR "a tapped entry does not play: ${play}")
endif()
execute_process(COMMAND ${BIN}/beefbowl --scene nowhere RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--scene takes claimtest")
  message(FATAL_ERROR "an unknown --scene should be refused: ${rc} ${err}")
endif()
