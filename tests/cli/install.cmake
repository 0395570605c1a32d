# The Debian package, unpacked into a temporary root: the game in /usr/games, its resources,
# the desktop entry, the icons and the metainfo under /usr, both files valid, the copyright,
# changelog and manual page, lintian finding nothing to warn about, and the installed binary
# running headless from an empty writable directory.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty)
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()
run("cpack" cpack -G DEB --config ${BIN}/../CPackConfig.cmake -B ${WORK}/pkg)
file(GLOB deb ${WORK}/pkg/beefbowl_*.deb)
list(LENGTH deb debs)
if(NOT debs EQUAL 1)
  message(FATAL_ERROR "cpack made '${deb}'")
endif()
run("dpkg-deb -f" dpkg-deb -f ${deb} Package Version Section Depends)
if(NOT out MATCHES "Package: beefbowl\nVersion: [0-9.]+\nSection: games\nDepends: [^\n]*libsdl2-2.0-0")
  message(FATAL_ERROR "package fields:\n${out}")
endif()
run("dpkg-deb -x" dpkg-deb -x ${deb} ${WORK}/root)
set(PREFIX ${WORK}/root/usr)
set(APP_ID org.beefbowldays.BeefBowlDays)
foreach(f games/beefbowl share/beefbowl/res/base0.plist share/beefbowl/res/base0.pvr.ccz
          share/beefbowl/res/fonts/font_1_kokugl_1.15_rls.ttf share/beefbowl/Resources/customer.plist
          share/beefbowl/Resources/claimplist/_robber.plist share/applications/${APP_ID}.desktop
          share/metainfo/${APP_ID}.metainfo.xml share/man/man6/beefbowl.6.gz
          share/doc/beefbowl/changelog.gz share/doc/beefbowl/copyright)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "the package lacks ${f}")
  endif()
endforeach()
foreach(size 16 24 32 48 64 128 256)
  set(icon ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  file(READ ${icon} head LIMIT 24 HEX)
  # PNG signature, IHDR, then width and height as big-endian 32-bit numbers.
  math(EXPR hex_size "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" hex_size "${hex_size}")
  string(LENGTH "${hex_size}" n)
  math(EXPR pad "8 - ${n}")
  string(REPEAT "0" ${pad} zeros)
  if(NOT head MATCHES "^89504e470d0a1a0a0000000d49484452${zeros}${hex_size}${zeros}${hex_size}$")
    message(FATAL_ERROR "the ${size} icon is not a ${size} x ${size} PNG: ${head}")
  endif()
endforeach()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
run("desktop-file-validate" ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/${APP_ID}.desktop)
run("appstreamcli validate" ${APPSTREAMCLI} validate --no-net ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml)
if(EXISTS ${PREFIX}/bin)
  message(FATAL_ERROR "the package has /usr/bin: the game goes to /usr/games, the developer tools stay out")
endif()
foreach(tool beefbowl-balance beefbowl-scenario assetgen)
  if(EXISTS ${PREFIX}/games/${tool})
    message(FATAL_ERROR "${tool} is a developer tool; players get only the game")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/${APP_ID}.desktop entry)
if(NOT entry MATCHES "Exec=/usr/games/beefbowl\n" OR NOT entry MATCHES "Icon=${APP_ID}\n"
   OR NOT entry MATCHES "Name\\[zh_CN\\]=牛肉饭的日子\n" OR NOT entry MATCHES "Comment\\[zh_CN\\]=[^\n]+\n")
  message(FATAL_ERROR "desktop entry: ${entry}")
endif()

# The copyright names the third-party files by their shipped names: the font, and the music
# played with the General MIDI sound font.
file(READ ${PREFIX}/share/doc/beefbowl/copyright copyright)
foreach(shipped fonts/font_1_kokugl_1.15_rls.ttf bgm_se/main.mp3)
  if(NOT copyright MATCHES "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     OR NOT copyright MATCHES "Files: [^\n]*\n?( +[^\n]+\n)*[ ]*usr/share/beefbowl/res/${shipped}")
    message(FATAL_ERROR "the copyright does not name ${shipped}:\n${copyright}")
  endif()
endforeach()
if(EXISTS ${PREFIX}/share/beefbowl/res/fonts AND NOT copyright MATCHES "WenQuanYi")
  message(FATAL_ERROR "the copyright does not say whose the font is")
endif()

# Debian's own package checker: no error and no warning. The sanitizer build's binary is not
# hardened the way Debian builds are, which lintian only mentions at the info level.
find_program(LINTIAN lintian REQUIRED)
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --no-tag-display-limit ${deb}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian (${rc}):\n${out}\n${err}")
endif()

execute_process(COMMAND ${PREFIX}/games/beefbowl --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^beefbowl [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "--version: status ${rc}, '${out}${err}'")
endif()
execute_process(COMMAND ${PREFIX}/games/beefbowl --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" MATCHES "--headless" OR NOT "${out}${err}" MATCHES "--data-dir")
  message(FATAL_ERROR "--help: status ${rc}, '${out}${err}'")
endif()

file(WRITE ${WORK}/script.txt "wait 5\ndump ${WORK}/tree.json\nquit\n")
execute_process(COMMAND ${PREFIX}/games/beefbowl --headless --data-dir ${WORK}/empty/data --script ${WORK}/script.txt
  WORKING_DIRECTORY ${WORK}/empty RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installed game failed (${rc}): ${err}")
endif()
file(READ ${WORK}/tree.json json)
if(NOT json MATCHES "\"children\":")
  message(FATAL_ERROR "no scene tree dumped: ${json}")
endif()

# The installed game plays a simulated hour with the soak bot, from an empty directory.
execute_process(COMMAND ${PREFIX}/games/beefbowl --headless --bot 0.0416667 --seed 5 --data-dir ${WORK}/empty/bot
  WORKING_DIRECTORY ${WORK}/empty RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "soak bot: all invariants held")
  message(FATAL_ERROR "the installed game's simulated hour failed (${rc}):\n${out}\n${err}")
endif()
