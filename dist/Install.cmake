# Install rules and the Debian package. Included from the top-level CMakeLists.txt.
include(GNUInstallDirs)

install(TARGETS kelvane kelvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES dist/kelvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/kelvane.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES dist/org.kelvane.Kelvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES resources/icon${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kelvane.png)
endforeach()
install(FILES resources/kelvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Man pages go in compressed, as Debian keeps them.
find_program(KELVANE_GZIP gzip REQUIRED)
foreach(page kelvane.1 kelvane-cli.1 changelog)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz
                     COMMAND ${KELVANE_GZIP} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/dist/${page}
                             > ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz
                     DEPENDS dist/${page} VERBATIM)
  list(APPEND KELVANE_GZIPPED ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
endforeach()
add_custom_target(kelvane_gzipped ALL DEPENDS ${KELVANE_GZIPPED})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kelvane.1.gz ${CMAKE_CURRENT_BINARY_DIR}/kelvane-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES examples/sample-road.kvd DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The files a desktop reads pass their validators when these are installed.
find_program(KELVANE_DESKTOP_VALIDATE desktop-file-validate)
if(KELVANE_DESKTOP_VALIDATE)
  add_test(NAME dist.desktop-file COMMAND ${KELVANE_DESKTOP_VALIDATE}
           ${CMAKE_CURRENT_SOURCE_DIR}/dist/kelvane.desktop)
endif()
find_program(KELVANE_APPSTREAMCLI appstreamcli)
if(KELVANE_APPSTREAMCLI)
  add_test(NAME dist.metainfo COMMAND ${KELVANE_APPSTREAMCLI} validate --no-net
           ${CMAKE_CURRENT_SOURCE_DIR}/dist/org.kelvane.Kelvane.metainfo.xml)
endif()

# cpack -G DEB: the libraries' packages from dpkg-shlibdeps, plus the 2:1 Chinese face, Qt's
# own translations and the platform plugins that show the window.
set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VENDOR "The Kelvane developers")
set(KELVANE_MAINTAINER "The Kelvane developers <kelvane@example.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${KELVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "road centre and edge stakes from a horizontal alignment")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvane is a desktop program for road surveyors with a simplified-Chinese
interface. From the change points of a road's horizontal alignment
(straights, circular curves and transition curves) kept in a fixed-width GBK
control data file, it computes stakes at a fixed interval, on the centre line
or at an offset, as plane coordinates or as setting-out angles and distances,
and exports them as text tables, X,Y lines, DXF drawings or point lists.
It checks an alignment for mistyped change points, finds the chainage and
offset of any point (reverse computation), draws the plan (PNG, PDF), and
reads and writes LandXML 1.2 alignments. kelvane-cli does the same from the
command line: stakes, stake, check, reverse, import-landxml, export-landxml,
curve-table, import-jd, profile, profile-table, cross-section and station.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming, qt6-translations-l10n, qt6-qpa-plugins")
include(CPack)
