# What `cmake --install` puts where (a Debian layout under the prefix), and the Debian package
# `cpack -G DEB` makes of it. The programs find their modules and data relative to bin/
# (TESSITYPE_BIN_TO_MODULES, TESSITYPE_BIN_TO_DATA in the top-level CMakeLists.txt).

install(TARGETS tessitype tessitype-convert tessitype-banner
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Private shared libraries and modules: no development files, a folder of their own.
install(TARGETS tessitype_core tessitype_pictures tessitype_magick tessitype_convert_render
        LIBRARY DESTINATION ${TESSITYPE_MODULE_DIR} NAMELINK_SKIP)

install(DIRECTORY ${CMAKE_SOURCE_DIR}/language/ DESTINATION ${TESSITYPE_DATA_DIR}/language
        FILES_MATCHING PATTERN "*.ini")
install(DIRECTORY ${CMAKE_BINARY_DIR}/images/ DESTINATION ${TESSITYPE_DATA_DIR}/images)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/ DESTINATION ${TESSITYPE_DATA_DIR})

# Manual pages, compressed as Debian keeps them.
find_program(TESSITYPE_GZIP gzip REQUIRED)
foreach(page tessitype-convert tessitype-banner)
  set(packed ${CMAKE_BINARY_DIR}/installed/man/${page}.1.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/installed/man
    COMMAND ${TESSITYPE_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/man/${page}.1 > ${packed}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}.1)
  list(APPEND tessitype_man_pages ${packed})
endforeach()
add_custom_target(tessitype_man_pages ALL DEPENDS ${tessitype_man_pages})
install(FILES ${tessitype_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The menu entry and the icon theme's icons, drawn from the SVG at the usual sizes.
set(TESSITYPE_EXE tessitype)
set(TESSITYPE_ICON tessitype)
configure_file(${CMAKE_SOURCE_DIR}/data/tessitype.desktop.in
               ${CMAKE_BINARY_DIR}/installed/tessitype.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/installed/tessitype.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
add_executable(tessitype-icon-render ${CMAKE_SOURCE_DIR}/src/app/icon_render.cpp)
target_link_libraries(tessitype-icon-render PRIVATE Qt6::Gui)
set_target_properties(tessitype-icon-render PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                       ${CMAKE_BINARY_DIR}/tools)
set(tessitype_icon_sizes 16 24 32 48 64 128 256)
set(tessitype_icon_pngs)
foreach(size ${tessitype_icon_sizes})
  list(APPEND tessitype_icon_pngs ${CMAKE_BINARY_DIR}/installed/icons/${size}x${size}/apps/tessitype.png)
endforeach()
add_custom_command(OUTPUT ${tessitype_icon_pngs}
  COMMAND tessitype-icon-render ${CMAKE_SOURCE_DIR}/data/tessitype.svg
          ${CMAKE_BINARY_DIR}/installed/icons ${tessitype_icon_sizes}
  DEPENDS tessitype-icon-render ${CMAKE_SOURCE_DIR}/data/tessitype.svg
  COMMENT "Icons from data/tessitype.svg"
  VERBATIM)
add_custom_target(tessitype_icons ALL DEPENDS ${tessitype_icon_pngs})
install(DIRECTORY ${CMAKE_BINARY_DIR}/installed/icons/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/data/tessitype.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The Debian package: dependencies of the programs and libraries from dpkg-shlibdeps, plus
# what they load at run time without linking it (Qt's plugins, the fonts, the browser opener).
# Liberation gives "Courier New" its Windows cell widths; DejaVu brings the Arabic and Cyrillic
# letters the interface and the art draw, which Liberation lacks.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessitype)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn pictures into coloured character art")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "turn pictures into coloured character art
 Tessitype turns a picture into character art, one character cell per pixel of
 a reduced copy, each cell in that pixel's colour, and saves it as coloured
 HTML, plain text, RTF or a picture. It also writes large-letter text banners
 and has a character canvas editor with an on-screen keyboard.
 .
 The command-line tools tessitype-convert and tessitype-banner bring the same
 engine to scripts.")
set(CPACK_PACKAGE_CONTACT "Tessitype developers <tessitype@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TESSITYPE_WEB_ADDRESS})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation2, fonts-dejavu-core, fontconfig, qt6-qpa-plugins, libqt6svg6, qt6-image-formats-plugins, qt6-translations-l10n, xdg-utils")
include(CPack)
