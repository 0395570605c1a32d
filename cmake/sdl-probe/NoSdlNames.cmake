# Fails when a public header of the engine core names an SDL type or function, even one only
# declared (the poison catches includes, not `struct SDL_Surface;`).
file(GLOB_RECURSE headers ${HEADERS}/*.h)
set(found "")
foreach(h ${headers})
  file(STRINGS ${h} lines REGEX "(^|[^A-Za-z0-9_])(SDL_|TTF_|Mix_|IMG_)[A-Za-z]")
  foreach(line ${lines})
    string(APPEND found "${h}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "SDL names in the engine core's public headers:\n${found}")
endif()
