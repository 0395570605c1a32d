# Installing for players: `cmake --install <build> --prefix P` puts the game in P/games and
# its resources in P/share/beefbowl/, where the game looks for them beside its binary, with
# a desktop entry, icons, an AppStream metainfo file, the manual page, the copyright and the
# changelog; the Debian package holds the same under /usr. The developer tools are in the "dev"
# component, left out unless asked for (`cmake --install <build> --component dev`).
set(BEEFBOWL_SHARE_DIR share/beefbowl)
# Debian keeps games in /usr/games; the game finds ../share/beefbowl from there as from bin/.
set(BEEFBOWL_GAME_DIR games CACHE STRING "Where under the prefix the game's binary goes")
set(BEEFBOWL_PACKAGE_MAINTAINER "Beef Bowl Days developers <developers@beefbowldays.org>"
    CACHE STRING "Maintainer of the Debian package, 'Name <address>'")

install(TARGETS beefbowl RUNTIME DESTINATION ${BEEFBOWL_GAME_DIR} COMPONENT game)
foreach(tool beefbowl-balance beefbowl-scenario)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION bin COMPONENT dev EXCLUDE_FROM_ALL)
  endif()
endforeach()

install(DIRECTORY ${BEEFBOWL_GENERATED_RESOURCES}/ DESTINATION ${BEEFBOWL_SHARE_DIR}/res COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Resources/ DESTINATION ${BEEFBOWL_SHARE_DIR}/Resources COMPONENT game)

# The desktop entry, the AppStream metainfo and the icons, named by the application's id.
# The entry's Exec names the installed binary by its full path, so the entry is written when
# installing, under the prefix of that install (the package's is /usr); the copy in the build
# directory, for checking, names the package's.
set(BEEFBOWL_APP_ID org.beefbowldays.BeefBowlDays)
set(desktop_in ${CMAKE_CURRENT_LIST_DIR}/desktop/beefbowl.desktop.in)
set(BEEFBOWL_EXEC /usr/${BEEFBOWL_GAME_DIR}/beefbowl)
configure_file(${desktop_in} ${CMAKE_BINARY_DIR}/${BEEFBOWL_APP_ID}.desktop @ONLY)
install(CODE "set(BEEFBOWL_APP_ID ${BEEFBOWL_APP_ID})
  set(BEEFBOWL_EXEC \"\${CMAKE_INSTALL_PREFIX}/${BEEFBOWL_GAME_DIR}/beefbowl\")
  configure_file(${desktop_in} ${CMAKE_BINARY_DIR}/installed/${BEEFBOWL_APP_ID}.desktop @ONLY)
  file(INSTALL ${CMAKE_BINARY_DIR}/installed/${BEEFBOWL_APP_ID}.desktop
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\")" COMPONENT game)
configure_file(${CMAKE_CURRENT_LIST_DIR}/desktop/beefbowl.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${BEEFBOWL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${BEEFBOWL_APP_ID}.metainfo.xml DESTINATION share/metainfo COMPONENT game)

# The manual page and the changelog, compressed as Debian wants them (best, no time stamp), and
# the machine-readable copyright of every file, ours and the third parties' we ship.
set(BEEFBOWL_DOCS ${CMAKE_BINARY_DIR}/package-docs)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/beefbowl.6.in ${BEEFBOWL_DOCS}/beefbowl.6 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${BEEFBOWL_DOCS}/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${BEEFBOWL_DOCS}/copyright @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${BEEFBOWL_DOCS}/beefbowl.6.gz ${BEEFBOWL_DOCS}/changelog.gz
  COMMAND ${GZIP} -n -9 -k -f ${BEEFBOWL_DOCS}/beefbowl.6 ${BEEFBOWL_DOCS}/changelog
  DEPENDS ${BEEFBOWL_DOCS}/beefbowl.6 ${BEEFBOWL_DOCS}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(package_docs ALL DEPENDS ${BEEFBOWL_DOCS}/beefbowl.6.gz ${BEEFBOWL_DOCS}/changelog.gz)
install(FILES ${BEEFBOWL_DOCS}/beefbowl.6.gz DESTINATION share/man/man6 COMPONENT game)
install(FILES ${BEEFBOWL_DOCS}/changelog.gz ${BEEFBOWL_DOCS}/copyright DESTINATION share/doc/beefbowl COMPONENT game)

# The bowl of the loading scene, as the pack draws it, at the usual icon sizes.
set(BEEFBOWL_ICONS ${CMAKE_BINARY_DIR}/icons)
set(BEEFBOWL_ICON_SIZES 16 24 32 48 64 128 256)
string(REPLACE ";" "," icon_sizes "${BEEFBOWL_ICON_SIZES}")
get_property(assetgen GLOBAL PROPERTY BEEFBOWL_ASSETGEN)
get_property(assetgen_depends GLOBAL PROPERTY BEEFBOWL_ASSETGEN_DEPENDS)
add_custom_command(OUTPUT ${BEEFBOWL_ICONS}/icons.stamp
  COMMAND ${assetgen} icons --picture ${BEEFBOWL_GENERATED_RESOURCES}/loading/main_loading_don.png
          --out ${BEEFBOWL_ICONS} --name ${BEEFBOWL_APP_ID} --sizes ${icon_sizes}
  COMMAND ${CMAKE_COMMAND} -E touch ${BEEFBOWL_ICONS}/icons.stamp
  DEPENDS ${assetgen_depends} ${CMAKE_BINARY_DIR}/tools/assetgen/pictures.stamp
  COMMENT "Drawing the desktop icons")
add_custom_target(desktop_icons ALL DEPENDS ${BEEFBOWL_ICONS}/icons.stamp)
add_dependencies(desktop_icons resource_pack)
install(DIRECTORY ${BEEFBOWL_ICONS}/ DESTINATION share/icons/hicolor COMPONENT game PATTERN icons.stamp EXCLUDE)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
