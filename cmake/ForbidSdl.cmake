# Keeping SDL where it belongs. beefbowl_forbid_sdl(target) puts a folder of poison headers
# first on the target's include path: one for every header SDL2 and its image, ttf and
# mixer libraries install, reachable both as <SDL.h> and <SDL2/SDL.h>, each stopping the
# compile with a message saying where SDL may be used. The game and the engine core get it;
# only engine/backend/sdl (and the hosts, tests and tools that drive it) reach SDL.
pkg_check_modules(SDL_HEADERS QUIET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
set(BEEFBOWL_SDL_POISON ${CMAKE_BINARY_DIR}/sdl-poison)

set(sdl_poison_names SDL.h SDL_image.h SDL_ttf.h SDL_mixer.h)
foreach(dir ${SDL_HEADERS_INCLUDE_DIRS})
  file(GLOB found RELATIVE ${dir} ${dir}/SDL*.h)
  list(APPEND sdl_poison_names ${found})
endforeach()
list(REMOVE_DUPLICATES sdl_poison_names)
foreach(name ${sdl_poison_names})
  set(text "#error \"${name}: SDL is off limits here. The game and the engine core reach the platform \
only through the engine's own interfaces; SDL code lives in engine/backend/sdl.\"\n")
  file(CONFIGURE OUTPUT ${BEEFBOWL_SDL_POISON}/${name} CONTENT "${text}")
  file(CONFIGURE OUTPUT ${BEEFBOWL_SDL_POISON}/SDL2/${name} CONTENT "${text}")
endforeach()

function(beefbowl_forbid_sdl target)
  target_include_directories(${target} BEFORE PRIVATE ${BEEFBOWL_SDL_POISON})
endfunction()

# The proof that the check bites: probe sources compiled with exactly the game's include
# path, definitions and options (its poison included). Each probe that reaches SDL must fail
# with the poison's message; the clean one must build, so a failure means SDL, not broken flags.
function(beefbowl_add_sdl_probe_test game)
  set(probe_dir ${PROJECT_SOURCE_DIR}/cmake/sdl-probe)
  file(GLOB probes CONFIGURE_DEPENDS ${probe_dir}/*.cpp)
  set(names "")
  foreach(src ${probes})
    get_filename_component(name ${src} NAME_WE)
    add_library(sdl_probe_${name} OBJECT EXCLUDE_FROM_ALL ${src})
    target_include_directories(sdl_probe_${name} PRIVATE $<TARGET_PROPERTY:${game},INCLUDE_DIRECTORIES>)
    target_compile_definitions(sdl_probe_${name} PRIVATE $<TARGET_PROPERTY:${game},COMPILE_DEFINITIONS>)
    target_compile_options(sdl_probe_${name} PRIVATE $<TARGET_PROPERTY:${game},COMPILE_OPTIONS>)
    list(APPEND names ${name})
  endforeach()
  string(REPLACE ";" "," names "${names}")
  add_test(NAME game_cannot_reach_sdl COMMAND ${CMAKE_COMMAND}
    -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPROBES=${names} -P ${probe_dir}/RunProbes.cmake)
  # It runs the build tool in this build folder: never beside another test that does.
  set_tests_properties(game_cannot_reach_sdl PROPERTIES RESOURCE_LOCK build_folder)
  add_test(NAME engine_headers_name_no_sdl COMMAND ${CMAKE_COMMAND}
    -DHEADERS=${PROJECT_SOURCE_DIR}/engine/include -P ${probe_dir}/NoSdlNames.cmake)
endfunction()
