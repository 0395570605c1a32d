# The screen gallery reaches every state, writes its pictures and index page, and the layout
# check passes on all of them with the allow-list (findings are printed with their numbers).
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${BIN}/beefbowl-gallery --check --allow ${SRC}/tools/gallery/allow.txt ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB shots ${WORK}/*.png)
list(LENGTH shots count)
if(count LESS 40 OR NOT EXISTS ${WORK}/index.html)
  message(FATAL_ERROR "the gallery wrote ${count} states (at least 40 expected) or no index page:\n${out}${err}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the layout check found what the allow-list does not excuse (${rc}):\n${out}${err}")
endif()
