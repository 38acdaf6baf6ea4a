# Installation (cmake --install) and the Debian package (cpack, scripts/package), laid out as
# Debian lays out its games:
#   PREFIX/games/miravela, miravela-replay    the game and its headless driver
#   PREFIX/share/games/miravela/              manifests, rooms, built pictures and sounds
#   PREFIX/share/applications, metainfo, icons/hicolor, man/man6, doc/miravela
# The programs find their data relative to their own folder (see engine/assets.h), so an
# installed tree can be moved.
set(MV_APP_ID org.miravela.miravela)
set(MV_DATA_DESTINATION ${MV_INSTALL_DATADIR})
set(MV_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/miravela)
# The package's maintainer, as Debian writes one: a name and an address.
set(MV_MAINTAINER "The MiraVela developers <miravela@example.org>" CACHE STRING
    "Maintainer of the Debian package: NAME <ADDRESS>")

install(TARGETS miravela-replay RUNTIME DESTINATION ${MV_INSTALL_BINDIR})
if(TARGET miravela)
  install(TARGETS miravela RUNTIME DESTINATION ${MV_INSTALL_BINDIR})
endif()

# The data: the source manifests and rooms (not the routes the content tests walk), the
# overrides, and whatever pictures and sounds the build made.
file(GLOB MV_MANIFESTS ${CMAKE_SOURCE_DIR}/assets/*.json)
install(FILES ${MV_MANIFESTS} DESTINATION ${MV_DATA_DESTINATION})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/rooms DESTINATION ${MV_DATA_DESTINATION}
        PATTERN routes EXCLUDE)
if(EXISTS ${CMAKE_SOURCE_DIR}/assets/override)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/override DESTINATION ${MV_DATA_DESTINATION})
endif()
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/sprites ${CMAKE_BINARY_DIR}/assets/sprites2x ${CMAKE_BINARY_DIR}/assets/sounds
        DESTINATION ${MV_DATA_DESTINATION})
if(MV_ICON_OUTPUTS)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/icons DESTINATION ${MV_DATA_DESTINATION})  # the window's icon
endif()

# The desktop's menu entry, the software centre's description, the icons.
install(FILES ${CMAKE_SOURCE_DIR}/dist/${MV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${MV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(icon ${MV_ICON_OUTPUTS})
  string(REGEX MATCH "[0-9]+\\.png$" size ${icon})
  string(REPLACE ".png" "" size ${size})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME miravela.png)
endforeach()
# The man pages, the copyright and the Debian changelog (these two in share/doc/miravela); the
# man pages and the changelog go in compressed, without a time stamp (gzip -n).
set(MV_DEBIAN_REVISION 1)
set(MV_DEBIAN_VERSION ${PROJECT_VERSION}-${MV_DEBIAN_REVISION})
configure_file(${CMAKE_SOURCE_DIR}/dist/changelog.in ${CMAKE_BINARY_DIR}/dist/changelog @ONLY)
set(MV_GZIPPED "")
foreach(pair "${CMAKE_SOURCE_DIR}/dist/miravela.6|miravela.6.gz"
             "${CMAKE_SOURCE_DIR}/dist/miravela-replay.6|miravela-replay.6.gz"
             "${CMAKE_BINARY_DIR}/dist/changelog|changelog.Debian.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 name)
  set(to ${CMAKE_BINARY_DIR}/dist/${name})
  add_custom_command(OUTPUT ${to}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
    COMMAND sh -c "gzip -9n -c '${from}' > '${to}'"
    DEPENDS ${from}
    COMMENT "Compressing ${name}" VERBATIM)
  list(APPEND MV_GZIPPED ${to})
endforeach()
add_custom_target(gzipped_docs ALL DEPENDS ${MV_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/dist/miravela.6.gz ${CMAKE_BINARY_DIR}/dist/miravela-replay.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright ${CMAKE_BINARY_DIR}/dist/changelog.Debian.gz
        DESTINATION ${MV_DOC_DESTINATION})
# What the package's checker need not report (each with its reason).
install(FILES ${CMAKE_SOURCE_DIR}/dist/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME miravela)

# The Debian package: the libraries' packages come from dpkg-shlibdeps, the font by name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME miravela)
set(CPACK_PACKAGE_VENDOR "The MiraVela developers")
set(CPACK_PACKAGE_CONTACT "${MV_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MV_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view action platformer: rescue the cones and bring them home")
# Each line of the long description within Debian's 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "The heroine rescues cones, collects coins and beats waves of zombies, cats,
explorers and ninjas across the levels of a world map, spends skill points on
her character screens, and brings the rescued cones home to a city that grows
with them. The game is in Spanish.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${MV_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)

# The package installed into a temporary root and run there, out of reach of these trees.
if(TARGET miravela)
  add_test(NAME InstalledPackage.RunsFromItsOwnDataWithTheTreesOutOfReach
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/package_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                   $<$<BOOL:${MV_SANITIZE}>:sanitized>)
  set_tests_properties(InstalledPackage.RunsFromItsOwnDataWithTheTreesOutOfReach
                       PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 COST 100)
endif()
