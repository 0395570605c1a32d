# A Debian package of what players get (the "game" component), installed under /usr:
# `cpack -G DEB` in a build directory, or scripts/package. Its library dependencies are
# worked out by dpkg-shlibdeps, plus the two it cannot see because the game loads them only when
# first needed: libcurl (the first fetch) and SDL_mixer (sound opened).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME beefbowl)
set(CPACK_PACKAGE_VENDOR "Beef Bowl Days")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual idle game: run a beef-bowl shop and develop its menu")
set(CPACK_PACKAGE_DESCRIPTION "A part-timer in a beef-bowl restaurant collects money from the customers,
develops ten dishes and spends his salary on presents for his phone wife.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL game)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BEEFBOWL_PACKAGE_MAINTAINER}")
# Players get the binary without its debugging symbols; the build's own keeps them.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libsdl2-mixer-2.0-0")
include(CPack)
