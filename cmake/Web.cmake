# The web version (cmake/web.cmake is its toolchain, scripts/web builds it): the engine, the
# game and the web host; no tools, tests or desktop programs.

# Header-only packages of this machine, each on an include path of its own (never all of
# /usr/include, whose C library headers are not the web's): Boost, picojson, Highway (the
# software renderer's blending), and libcurl's headers, which the HTTP client compiles against
# though the web has no libcurl.
set(BEEFBOWL_WEB_HEADERS ${CMAKE_BINARY_DIR}/system-headers)
file(GLOB curl_dir LIST_DIRECTORIES true /usr/include/curl /usr/include/*-linux-gnu*/curl)
foreach(source /usr/include/boost /usr/include/picojson.h /usr/include/hwy ${curl_dir})
  get_filename_component(name ${source} NAME)
  if(EXISTS ${source} AND NOT EXISTS ${BEEFBOWL_WEB_HEADERS}/${name})
    file(MAKE_DIRECTORY ${BEEFBOWL_WEB_HEADERS})
    file(CREATE_LINK ${source} ${BEEFBOWL_WEB_HEADERS}/${name} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${BEEFBOWL_WEB_HEADERS})
set(CURL_INCLUDE_DIRS ${BEEFBOWL_WEB_HEADERS})
set(Boost_INCLUDE_DIR ${BEEFBOWL_WEB_HEADERS} CACHE PATH "Boost's headers for the web build" FORCE)
set(Boost_NO_BOOST_CMAKE ON)
# Highway's WebAssembly target (four lanes of v128) instead of its scalar emulation.
add_compile_options(-msimd128)

add_subdirectory(engine)
add_subdirectory(Classes)
beefbowl_forbid_sdl(game)
add_subdirectory(hosts/web)
add_subdirectory(web)
