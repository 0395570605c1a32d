# beefbowl save check|export|import: the save between folders; a damaged or foreign file is
# refused with the folder untouched; a folder in use is left alone.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/other)
find_program(FLOCK flock REQUIRED)
# A finished tutorial, 3 of 10 dishes, girls 0 and 1 met, playing since 2026-01-01 09:00 JST.
set(save "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>_tutorialState</key><integer>48</integer><key>_coinNum</key><string>1234567</string><key>_deposit</key><string>900</string><key>_areaNums</key><array><integer>5</integer><integer>2</integer><integer>1</integer></array><key>_girlFlgs</key><array><true/><true/></array><key>_girlId</key><integer>1</integer><key>_showStoryDate</key><array><integer>1767225600</integer></array></dict></plist>\n")
file(WRITE ${WORK}/home/data.plist "${save}")

function(save_tool expect_rc)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=Asia/Tokyo ${BIN}/beefbowl save ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "save ${ARGN}: status ${rc} (not ${expect_rc})\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect what text)
  foreach(pattern ${ARGN})
    if(NOT text MATCHES "${pattern}")
      message(FATAL_ERROR "${what}: no '${pattern}' in\n${text}")
    endif()
  endforeach()
endfunction()

save_tool(0 check ${WORK}/home)
expect("check" "${out}" "data.plist: reads" "data.plist.bak: is missing" "money 1,234,567, deposit 900"
  "dishes developed 3 of 10" "girls met 2 of 15" "days played [0-9]+ \\(since 2026/01/01\\)")
if(NOT err STREQUAL "")
  message(FATAL_ERROR "check printed log lines: ${err}")
endif()

save_tool(0 export ${WORK}/moved.plist --data-dir ${WORK}/home)
file(READ ${WORK}/moved.plist moved)
if(NOT moved STREQUAL save)
  message(FATAL_ERROR "export is not the save: ${moved}")
endif()

# Import into a folder with a save of its own: that one becomes the backup.
set(older "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>_tutorialState</key><integer>48</integer><key>_coinNum</key><string>77</string></dict></plist>\n")
file(WRITE ${WORK}/other/data.plist "${older}")
save_tool(0 import ${WORK}/moved.plist --data-dir ${WORK}/other)
expect("import" "${out}" "money 1,234,567" "girls met 2 of 15")
file(READ ${WORK}/other/data.plist.bak backup)
if(NOT backup STREQUAL older)
  message(FATAL_ERROR "import did not keep the previous save as the backup: ${backup}")
endif()
save_tool(0 check --data-dir ${WORK}/other)
expect("check after import" "${out}" "data.plist: reads" "data.plist.bak: reads" "money 1,234,567"
  "dishes developed 3 of 10")

# Refused files: each leaves the save and its backup as they were.
file(WRITE ${WORK}/damaged.plist "<?xml version=\"1.0\"?><plist><dict><key>_coinNum</key><str")
file(WRITE ${WORK}/foreign.plist "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>volume</key><integer>3</integer></dict></plist>\n")
file(WRITE ${WORK}/badmoney.plist "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>_tutorialState</key><integer>48</integer><key>_coinNum</key><string>14O088</string></dict></plist>\n")
file(WRITE ${WORK}/tutorial.plist "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>_tutorialState</key><integer>3</integer><key>_coinNum</key><string>5</string></dict></plist>\n")
file(READ ${WORK}/other/data.plist current)
foreach(case "damaged.plist|is damaged" "badmoney.plist|is damaged: a field" "foreign.plist|is not a save of this game"
             "tutorial.plist|unfinished tutorial" "absent.plist|cannot be read")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 file)
  list(GET case 1 reason)
  save_tool(1 import ${WORK}/${file} --data-dir ${WORK}/other)
  expect("import ${file}" "${err}" "${reason}" "unchanged")
  file(READ ${WORK}/other/data.plist now)
  file(READ ${WORK}/other/data.plist.bak nowBackup)
  if(NOT now STREQUAL current OR NOT nowBackup STREQUAL older)
    message(FATAL_ERROR "a refused import of ${file} changed the folder")
  endif()
endforeach()

# A damaged save: check says so and names the backup the game would play from.
file(WRITE ${WORK}/other/data.plist "not a plist")
save_tool(1 check ${WORK}/other)
expect("check of a damaged save" "${out}" "data.plist: is damaged" "data.plist.bak: reads"
  "plays from ${WORK}/other/data.plist.bak" "money 77")
file(READ ${WORK}/other/data.plist still)
if(NOT still STREQUAL "not a plist")
  message(FATAL_ERROR "check changed the damaged save")
endif()

# A folder in use: the tool leaves it alone.
execute_process(COMMAND ${FLOCK} ${WORK}/home ${BIN}/beefbowl save import ${WORK}/moved.plist --data-dir ${WORK}/home
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 3 OR NOT err MATCHES "a game is using the data folder")
  message(FATAL_ERROR "import into a folder in use: status ${rc}, '${err}'")
endif()
if(EXISTS ${WORK}/home/data.plist.bak)
  message(FATAL_ERROR "import into a folder in use wrote there")
endif()

save_tool(1 check ${WORK}/nowhere)
expect("check of no folder" "${err}" "there is no data folder")

# Export writes only to a regular file or a new name: a link, a FIFO, a link to a device or a
# folder at FILE is refused and left as it is, and so is any of the game's own files.
find_program(MKFIFO mkfifo REQUIRED)
find_program(TRUNCATE truncate REQUIRED)
file(MAKE_DIRECTORY ${WORK}/targets/folder)
file(WRITE ${WORK}/targets/victim "someone else's")
file(CREATE_LINK ${WORK}/targets/victim ${WORK}/targets/link SYMBOLIC)
file(CREATE_LINK /dev/null ${WORK}/targets/devnull SYMBOLIC)
execute_process(COMMAND ${MKFIFO} ${WORK}/targets/fifo)
file(WRITE ${WORK}/targets/earlier "an earlier export")
file(READ ${WORK}/home/data.plist homeSave)
foreach(case "link|1|is a symbolic link, not a file; nothing exported, it is left as it is"
             "devnull|1|is a symbolic link" "fifo|1|is a FIFO" "folder|1|is a folder"
             "home/data.plist.bak|1|is one of the game's own files; nothing exported"
             "home/data.plist|1|is one of the game's own files"
             "earlier|0|to ${WORK}/targets/earlier; the file that was there is replaced"
             "new.plist|0|to ${WORK}/targets/new.plist\n")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 status)
  list(GET case 2 says)
  set(target ${WORK}/targets/${name})
  if(name MATCHES "^home/")
    set(target ${WORK}/${name})
  endif()
  save_tool(${status} export ${target} --data-dir ${WORK}/home)
  expect("export to ${name}" "${out}${err}" "${says}")
endforeach()
file(READ ${WORK}/targets/victim victim)
file(READ ${WORK}/home/data.plist homeNow)
if(NOT victim STREQUAL "someone else's" OR NOT IS_SYMLINK ${WORK}/targets/link OR NOT IS_SYMLINK ${WORK}/targets/devnull
   OR NOT IS_DIRECTORY ${WORK}/targets/folder OR EXISTS ${WORK}/home/data.plist.bak OR NOT homeNow STREQUAL homeSave)
  message(FATAL_ERROR "a refused export changed what stood at its target or in the data folder")
endif()
execute_process(COMMAND test -p ${WORK}/targets/fifo RESULT_VARIABLE notFifo)
file(READ ${WORK}/targets/earlier earlier)
file(READ ${WORK}/targets/new.plist fresh)
if(notFifo OR NOT earlier STREQUAL homeSave OR NOT fresh STREQUAL homeSave)
  message(FATAL_ERROR "export: the FIFO went, or a file was not written")
endif()

# Import reads a regular file no larger than a save can be: a save followed by NUL bytes is
# damaged, 2 GB (sparse) is refused unread, a FIFO without waiting on it.
file(COPY_FILE ${WORK}/home/data.plist ${WORK}/padded.plist)
execute_process(COMMAND ${TRUNCATE} -s +4096 ${WORK}/padded.plist)
file(WRITE ${WORK}/huge.plist "${save}")
execute_process(COMMAND ${TRUNCATE} -s 2G ${WORK}/huge.plist)
execute_process(COMMAND ${MKFIFO} ${WORK}/fifo.plist)
file(READ ${WORK}/other/data.plist current)
foreach(case "padded.plist|is damaged: it does not read" "huge.plist|is larger than any save can be"
             "fifo.plist|is not a regular file")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 reason)
  string(TIMESTAMP before "%s")
  save_tool(1 import ${WORK}/${name} --data-dir ${WORK}/other)
  string(TIMESTAMP after "%s")
  expect("import ${name}" "${err}" "${reason}" "unchanged")
  math(EXPR took "${after} - ${before}")
  file(READ ${WORK}/other/data.plist now)
  if(took GREATER 5 OR NOT now STREQUAL current)
    message(FATAL_ERROR "import of ${name} took ${took} s or changed the save")
  endif()
endforeach()
file(REMOVE ${WORK}/huge.plist)
