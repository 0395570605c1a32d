# Installing for players: `cmake --install <build> --prefix P` puts the game in P/bin and
# its resources in P/share/beefbowl/, where the game looks for them beside its binary, with
# a desktop entry and an icon. The developer tools are in the "dev" component, left out
# unless asked for (`cmake --install <build> --component dev`).
set(BEEFBOWL_SHARE_DIR share/beefbowl)

install(TARGETS beefbowl RUNTIME DESTINATION bin COMPONENT game)
foreach(tool beefbowl-balance beefbowl-scenario)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION bin COMPONENT dev EXCLUDE_FROM_ALL)
  endif()
endforeach()

install(DIRECTORY ${BEEFBOWL_GENERATED_RESOURCES}/ DESTINATION ${BEEFBOWL_SHARE_DIR}/res COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Resources/ DESTINATION ${BEEFBOWL_SHARE_DIR}/Resources COMPONENT game)

set(BEEFBOWL_DESKTOP_ENTRY ${CMAKE_BINARY_DIR}/beefbowl.desktop)
file(WRITE ${BEEFBOWL_DESKTOP_ENTRY} "[Desktop Entry]
Type=Application
Name=Beef Bowl Days
Comment=Run the beef-bowl shop, serve the customers, develop the menu
Exec=beefbowl
Icon=beefbowl
Terminal=false
Categories=Game;Simulation;
")
install(FILES ${BEEFBOWL_DESKTOP_ENTRY} DESTINATION share/applications COMPONENT game)
# The bowl of the loading scene, as the pack draws it.
install(FILES ${BEEFBOWL_GENERATED_RESOURCES}/loading/main_loading_don.png
        DESTINATION share/icons/hicolor/256x256/apps RENAME beefbowl.png COMPONENT game)
