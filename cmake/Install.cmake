# Installing for players: `cmake --install <build> --prefix P` puts the game in P/bin and
# its resources in P/share/beefbowl/, where the game looks for them beside its binary, with
# a desktop entry, icons and an AppStream metainfo file; the Debian package holds the same
# under /usr. The developer tools are in the "dev" component, left out unless asked for
# (`cmake --install <build> --component dev`).
set(BEEFBOWL_SHARE_DIR share/beefbowl)

install(TARGETS beefbowl RUNTIME DESTINATION bin COMPONENT game)
foreach(tool beefbowl-balance beefbowl-scenario)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION bin COMPONENT dev EXCLUDE_FROM_ALL)
  endif()
endforeach()

install(DIRECTORY ${BEEFBOWL_GENERATED_RESOURCES}/ DESTINATION ${BEEFBOWL_SHARE_DIR}/res COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Resources/ DESTINATION ${BEEFBOWL_SHARE_DIR}/Resources COMPONENT game)

# The desktop entry, the AppStream metainfo and the icons, named by the application's id.
set(BEEFBOWL_APP_ID org.beefbowldays.BeefBowlDays)
configure_file(${CMAKE_CURRENT_LIST_DIR}/desktop/beefbowl.desktop.in ${CMAKE_BINARY_DIR}/${BEEFBOWL_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/desktop/beefbowl.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${BEEFBOWL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${BEEFBOWL_APP_ID}.desktop DESTINATION share/applications COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/${BEEFBOWL_APP_ID}.metainfo.xml DESTINATION share/metainfo COMPONENT game)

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
