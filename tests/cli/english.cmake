# The game in English: --lang en, BEEFBOWL_LANG and the system's language choose it (the option
# first, C and unknown languages give Chinese); the English gallery passes the layout check and
# the English scenarios pass the scenario checker.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The settings window's title, opened from the footer of the scenario viewer.
file(WRITE ${WORK}/settings.txt "wait 8\ntap 576 66\nwait 1\ndump ${WORK}/out.json\nquit\n")
set(n 0)
foreach(case "en|--lang;en" "zh|--lang;zh" "en|LANG=en_US.UTF-8" "zh|LANG=C" "zh|LANG=POSIX" "zh|LANG=zh_CN.UTF-8"
    "en|LANGUAGE=fr:en;LANG=zh_CN.UTF-8" "zh|LC_ALL=C;LANG=en_US.UTF-8" "en|BEEFBOWL_LANG=en;LANG=C"
    "zh|--lang;zh;BEEFBOWL_LANG=en;LANG=en_US.UTF-8")
  string(REPLACE "|" ";" parts "${case}")
  list(POP_FRONT parts expected)
  set(env LANGUAGE= LC_ALL= LC_MESSAGES= LANG= BEEFBOWL_LANG=)
  set(args)
  foreach(p ${parts})
    if(p MATCHES "=")
      list(APPEND env ${p})
    else()
      list(APPEND args ${p})
    endif()
  endforeach()
  math(EXPR n "${n} + 1")
  file(REMOVE ${WORK}/out.json)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${BIN}/beefbowl --headless ${args} --scene claimtest
      --data-dir ${WORK}/data${n} --script ${WORK}/settings.txt
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(READ ${WORK}/out.json json)
  if(expected STREQUAL "en")
    set(title "\"text\":\"Settings\"")
  else()
    set(title "\"text\":\"设定\"")
  endif()
  if(NOT rc EQUAL 0 OR NOT json MATCHES "${title}")
    message(FATAL_ERROR "${case}: expected the ${expected} settings title (status ${rc}): ${err}")
  endif()
endforeach()

execute_process(COMMAND ${BIN}/beefbowl --lang fr --help RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "--lang takes en or zh")
  message(FATAL_ERROR "--lang fr: status ${rc}, message '${err}'")
endif()

execute_process(COMMAND ${BIN}/beefbowl-gallery --check --lang en --allow ${SRC}/tools/gallery/allow.txt ${WORK}/gallery
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB shots ${WORK}/gallery/*.png)
list(LENGTH shots count)
if(NOT rc EQUAL 0 OR count LESS 40)
  message(FATAL_ERROR "the English gallery (${count} states) fails the layout check (${rc}):\n${out}${err}")
endif()

file(GLOB english ${SRC}/Resources/en/claimplist/*.plist)
list(LENGTH english count)
if(NOT count EQUAL 25)
  message(FATAL_ERROR "expected 25 English scenario files, found ${count}")
endif()
execute_process(COMMAND ${BIN}/beefbowl-scenario check --manifest ${SRC}/Resources/manifest.txt ${english}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the English scenarios fail the check (${rc}):\n${out}${err}")
endif()
