# The Windows build (a mingw-w64 cross build made by scripts/windows): the
# game as a window program and the level tool as a console program, each
# with its icon, version information and manifest; the portable zip and the
# NSIS installer in BUILD/dist/ (make-dist.sh); and the tests that play them
# under Wine against the desktop build in ZK_DESKTOP_BUILD.
set(zk_win ${PROJECT_SOURCE_DIR}/packaging/windows)

# The game starts at main() itself, with no SDL_main in between: SDL2main,
# sdl2.pc's -Dmain=SDL_main and its -mwindows go (each program chooses its
# own kind below).
target_compile_definitions(zk_platform_sdl PUBLIC SDL_MAIN_HANDLED)
foreach(property IN ITEMS INTERFACE_LINK_LIBRARIES INTERFACE_LINK_OPTIONS INTERFACE_COMPILE_OPTIONS
                          INTERFACE_COMPILE_DEFINITIONS)
  get_target_property(zk_sdl_items PkgConfig::SDL2 ${property})
  if(zk_sdl_items)
    list(FILTER zk_sdl_items EXCLUDE REGEX "(^-mwindows$|SDL2main|main=SDL_main)")
    set_target_properties(PkgConfig::SDL2 PROPERTIES ${property} "${zk_sdl_items}")
  endif()
endforeach()
# The game opens no console window; the level tool is a console program.
target_link_options(zugkraft PRIVATE -mwindows)
target_link_options(zugkraft-lvl PRIVATE -mconsole)

# The icon: the hicolor PNGs in one .ico.
set(zk_icon_sizes 16 24 32 48 64 128 256)
set(zk_icon_pngs)
foreach(size IN LISTS zk_icon_sizes)
  list(APPEND zk_icon_pngs ${PROJECT_SOURCE_DIR}/desktop/icons/hicolor/${size}x${size}/apps/de.zugkraft.Zugkraft.png)
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/zugkraft.ico
  COMMAND ${zk_win}/make-ico.sh ${CMAKE_BINARY_DIR}/zugkraft.ico ${zk_icon_pngs}
  DEPENDS ${zk_win}/make-ico.sh ${zk_icon_pngs}
  COMMENT "The Windows icon")
add_custom_target(win_icon DEPENDS ${CMAKE_BINARY_DIR}/zugkraft.ico)

# Version resources: the version's numbers, each program's name and role.
set(ZK_ICON ${CMAKE_BINARY_DIR}/zugkraft.ico)
set(ZK_MANIFEST ${zk_win}/zugkraft.manifest)
foreach(program IN ITEMS zugkraft zugkraft-lvl)
  if(program STREQUAL zugkraft)
    set(ZK_DESCRIPTION "Zugkraft")
  else()
    set(ZK_DESCRIPTION "Zugkraft level tool")
  endif()
  set(ZK_PROGRAM ${program})
  configure_file(${zk_win}/program.rc.in ${CMAKE_BINARY_DIR}/${program}.rc @ONLY)
  target_sources(${program} PRIVATE ${CMAKE_BINARY_DIR}/${program}.rc)
  add_dependencies(${program} win_icon)
  set_source_files_properties(${CMAKE_BINARY_DIR}/${program}.rc PROPERTIES
    OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/zugkraft.ico;${ZK_MANIFEST}")
endforeach()

# What a player downloads: BUILD/dist/zugkraft-VERSION-win64.zip and
# zugkraft-VERSION-win64-setup.exe, remade whenever a program or a file
# that goes in changes.
file(GLOB_RECURSE zk_dist_inputs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/* ${zk_win}/*)
set(zk_zip ${CMAKE_BINARY_DIR}/dist/zugkraft-${PROJECT_VERSION}-win64.zip)
set(zk_setup ${CMAKE_BINARY_DIR}/dist/zugkraft-${PROJECT_VERSION}-win64-setup.exe)
add_custom_command(OUTPUT ${zk_zip} ${zk_setup}
  COMMAND ${zk_win}/make-dist.sh ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${ZK_WIN_PREFIX} ${PROJECT_VERSION}
          $<TARGET_FILE:zugkraft> $<TARGET_FILE:zugkraft-lvl>
  DEPENDS zugkraft zugkraft-lvl ${zk_dist_inputs} ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "The Windows zip and installer")
add_custom_target(win_dist ALL DEPENDS ${zk_zip} ${zk_setup})

# The tests under Wine in Xvfb (tests/windows), against the desktop build.
enable_testing()
add_subdirectory(tests/windows)
