# The web version (scripts/web): Debian's emscripten, with the libraries scripts/web-libs
# built into BEEFBOWL_WEB_LIBS.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT BEEFBOWL_WEB_LIBS)
  set(BEEFBOWL_WEB_LIBS $ENV{BEEFBOWL_WEB_LIBS})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BEEFBOWL_WEB_LIBS)
if(NOT BEEFBOWL_WEB_LIBS)
  message(FATAL_ERROR "BEEFBOWL_WEB_LIBS names the library prefix scripts/web-libs prints")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${BEEFBOWL_WEB_LIBS})
# Only the prefix's packages, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} ${BEEFBOWL_WEB_LIBS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# emcc's optimiser needs acorn, which Debian's node-acorn keeps in /usr/share/nodejs. Its
# clang 14 rejects aggregates initialised with parentheses: clang 16 compiles.
foreach(step C_COMPILER CXX_COMPILER CXX_LINKER)
  set(CMAKE_${step}_LAUNCHER env NODE_PATH=/usr/share/nodejs EM_CLANG_ADD_VERSION=16)
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node --no-experimental-fetch)
