# An installed copy: the game, its resources, the desktop entry and the icon under a fresh
# prefix, and the installed binary running headless from an empty writable directory.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty)
set(PREFIX ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BIN}/.. --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed (${rc}): ${err}")
endif()
foreach(f bin/beefbowl share/beefbowl/res/base0.plist share/beefbowl/res/base0.pvr.ccz
          share/beefbowl/res/fonts/font_1_kokugl_1.15_rls.ttf share/beefbowl/Resources/customer.plist
          share/beefbowl/Resources/claimplist/_robber.plist share/applications/beefbowl.desktop
          share/icons/hicolor/256x256/apps/beefbowl.png)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
foreach(tool beefbowl-balance beefbowl-scenario assetgen)
  if(EXISTS ${PREFIX}/bin/${tool})
    message(FATAL_ERROR "${tool} is a developer tool; players get only the game")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/beefbowl.desktop entry)
if(NOT entry MATCHES "Exec=beefbowl" OR NOT entry MATCHES "Icon=beefbowl")
  message(FATAL_ERROR "desktop entry: ${entry}")
endif()

execute_process(COMMAND ${PREFIX}/bin/beefbowl --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" MATCHES "--headless" OR NOT "${out}${err}" MATCHES "--data-dir")
  message(FATAL_ERROR "--help: status ${rc}, '${out}${err}'")
endif()

file(WRITE ${WORK}/script.txt "wait 5\ndump ${WORK}/tree.json\nquit\n")
execute_process(COMMAND ${PREFIX}/bin/beefbowl --headless --data-dir ${WORK}/empty/data --script ${WORK}/script.txt
  WORKING_DIRECTORY ${WORK}/empty RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installed game failed (${rc}): ${err}")
endif()
file(READ ${WORK}/tree.json json)
if(NOT json MATCHES "\"children\":")
  message(FATAL_ERROR "no scene tree dumped: ${json}")
endif()

# The installed game plays a simulated hour with the soak bot, from an empty directory.
execute_process(COMMAND ${PREFIX}/bin/beefbowl --headless --bot 0.0416667 --seed 5 --data-dir ${WORK}/empty/bot
  WORKING_DIRECTORY ${WORK}/empty RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "soak bot: all invariants held")
  message(FATAL_ERROR "the installed game's simulated hour failed (${rc}):\n${out}\n${err}")
endif()
