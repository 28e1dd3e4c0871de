# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged install tree of the Debian package,
# before the package is made of it: adds what Debian asks of a package and `cmake --install`
# has no business doing.
#   - usr/share/doc/zugkraft/copyright in Debian's machine-readable form, with the licence
#     texts of LICENSE and LICENSES/DejaVu-fonts.txt, which then stay out of the package
#   - usr/share/doc/zugkraft/changelog.gz from packaging/changelog (a native package's
#     name), whose newest entry must be the package's version
#   - the manual pages compressed, gzip -9n (no name or time stamp inside)
#   - the programs without their .comment and .note sections (CPack has stripped them)
#   - a lintian override for the one data file that looks like documentation to it
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(src ${CPACK_ZK_SOURCE_DIR})
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/${CPACK_ZK_DOCDIR})

function(zk_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "deb_staging: ${ARGN} failed: ${status}")
  endif()
endfunction()
function(zk_readable path)
  file(CHMOD ${path} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# A licence file's text from its "Permission is hereby granted" on, as the body of a
# License paragraph: every line indented by one space, an empty line as " .".
function(zk_licence_body file out)
  file(READ ${file} text)
  string(FIND "${text}" "Permission is hereby granted" at)
  if(at LESS 0)
    message(FATAL_ERROR "deb_staging: no licence text in ${file}")
  endif()
  string(SUBSTRING "${text}" ${at} -1 text)
  string(STRIP "${text}" text)
  string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  set(${out} " ${text}" PARENT_SCOPE)
endfunction()

zk_licence_body(${src}/LICENSE ZK_EXPAT_TEXT)
zk_licence_body(${src}/LICENSES/DejaVu-fonts.txt ZK_VERA_TEXT)
configure_file(${src}/packaging/copyright.in ${doc}/copyright @ONLY)
zk_readable(${doc}/copyright)
file(REMOVE ${doc}/LICENSE ${doc}/DejaVu-fonts.txt)

file(STRINGS ${src}/packaging/changelog first LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern "${CPACK_DEBIAN_PACKAGE_VERSION}")
if(NOT first MATCHES "^zugkraft \\(${version_pattern}\\) ")
  message(FATAL_ERROR "deb_staging: packaging/changelog's newest entry is not version "
    "${CPACK_DEBIAN_PACKAGE_VERSION}: ${first}")
endif()
file(COPY_FILE ${src}/packaging/changelog ${doc}/changelog)
zk_readable(${doc}/changelog)
zk_run(gzip -9nf ${doc}/changelog)

file(GLOB pages ${root}/${CPACK_ZK_MANDIR}/man*/*)
list(FILTER pages EXCLUDE REGEX "\\.gz$")
foreach(page IN LISTS pages)
  zk_run(gzip -9nf ${page})
endforeach()

file(GLOB programs ${root}/${CPACK_ZK_BINDIR}/*)
foreach(program IN LISTS programs)
  zk_run(${CPACK_ZK_STRIP} --remove-section=.comment --remove-section=.note ${program})
endforeach()

# tasten.txt is the game's table of key names, read by the game, not a text for people.
set(overrides ${root}/share/lintian/overrides/zugkraft)
file(WRITE ${overrides}
  "# The game's table of key names (data, read by the game), not documentation.\n"
  "zugkraft: package-contains-documentation-outside-usr-share-doc [usr/${CPACK_ZK_DATA}/tasten.txt]\n")
zk_readable(${overrides})
