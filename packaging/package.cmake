# The Debian package of the game, made by CPack from the install rules:
#   cpack --config BUILD/CPackConfig.cmake -B OUT   (scripts/package does it on a build of
#                                                   the source archive in Debian's games layout)
# The version is the project's. dpkg-shlibdeps works out the libraries' packages from the
# binaries, which are stripped. packaging/deb_staging.cmake then adds to the staged tree
# what Debian asks for and `cmake --install` has no business doing: the copyright file in
# Debian's machine-readable form (with the licence texts, so that the licence files
# themselves stay out), the changelog and the manual pages compressed.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zugkraft)
set(CPACK_PACKAGE_VENDOR "Zugkraft developers")
set(CPACK_PACKAGE_CONTACT "Zugkraft developers <developers@zugkraft.de>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics puzzle game: steer a ball with the pull of masses")
set(CPACK_PACKAGE_DESCRIPTION [=[
In each level a ball flies under the pull of fixed masses that you power
with two keys: one key powers every red mass, the other every blue one, for
as long as you hold it. The ball must touch every goal and never an
obstacle. A third key slows time down for a while, and the game keeps your
best time for every level.

30 levels, each one proven solvable, keys that can be bound freely, and a
level tool, zugkraft-lvl, to write, replay and solve levels of your own.
The game's texts are in German.]=])
set(CPACK_PACKAGE_HOMEPAGE_URL https://zugkraft.de/)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# A native package: the version has no Debian revision, and the changelog is changelog.gz.
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so invisible to dpkg-shlibdeps: libepoxy and SDL open libGL themselves,
# and the game needs an OpenGL 3.3 driver behind it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libgl1)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libgl1-mesa-dri)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# For deb_staging.cmake (cpack passes on every CPACK_ variable).
set(CPACK_ZK_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_ZK_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_ZK_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_ZK_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_ZK_DATA ${ZK_INSTALL_DATA})
set(CPACK_ZK_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/deb_staging.cmake)

# cpack --config BUILD/CPackSourceConfig.cmake: the sources without the build folders
# (scripts/package makes its source archive with git archive instead).
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME zugkraft-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/" "/build-[^/]*/" "/dist/")

include(CPack)
