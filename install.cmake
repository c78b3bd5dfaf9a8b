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

# The package's maintainer address: mail to the web address's domain.
string(REGEX REPLACE "^https?://([^/]+).*$" "\\1" tessitype_web_host ${TESSITYPE_WEB_ADDRESS})
set(TESSITYPE_MAINTAINER_MAIL maintainers@${tessitype_web_host})

# The newest entry of data/changelog is this version's release: its date goes into the AppStream
# metadata, and a version without an entry stops the build, before a package says otherwise.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/changelog)
file(STRINGS ${CMAKE_SOURCE_DIR}/data/changelog tessitype_changelog_head LIMIT_COUNT 1)
file(STRINGS ${CMAKE_SOURCE_DIR}/data/changelog tessitype_changelog_trailers REGEX "^ -- ")
list(GET tessitype_changelog_trailers 0 tessitype_changelog_trailer)
if(NOT tessitype_changelog_head MATCHES "^tessitype \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/changelog: the newest entry is not version ${PROJECT_VERSION}: "
                      "\"${tessitype_changelog_head}\"; add an entry for this version")
endif()
if(NOT tessitype_changelog_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
  message(FATAL_ERROR "data/changelog: no date in \"${tessitype_changelog_trailer}\"")
endif()
set(tessitype_day ${CMAKE_MATCH_1})
set(tessitype_year ${CMAKE_MATCH_3})
set(tessitype_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND tessitype_months ${CMAKE_MATCH_2} tessitype_month)
math(EXPR tessitype_month "${tessitype_month} + 1")
foreach(part day month)
  string(LENGTH ${tessitype_${part}} length)
  if(length EQUAL 1)
    set(tessitype_${part} 0${tessitype_${part}})
  endif()
endforeach()
set(TESSITYPE_RELEASE_DATE ${tessitype_year}-${tessitype_month}-${tessitype_day})

# Manual pages and the changelog, compressed as Debian keeps them; the machine-readable copyright
# file beside the changelog.
find_program(TESSITYPE_GZIP gzip REQUIRED)
set(tessitype_packed)
foreach(page tessitype tessitype-convert tessitype-banner)
  list(APPEND tessitype_packed man/${page}.1:man/${page}.1.gz)
endforeach()
list(APPEND tessitype_packed data/changelog:doc/changelog.gz)
set(tessitype_packed_files)
foreach(pair ${tessitype_packed})
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 name)
  set(packed ${CMAKE_BINARY_DIR}/installed/${name})
  get_filename_component(folder ${packed} DIRECTORY)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${TESSITYPE_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${packed}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source})
  list(APPEND tessitype_packed_files ${packed})
endforeach()
add_custom_target(tessitype_packed_files ALL DEPENDS ${tessitype_packed_files})
install(DIRECTORY ${CMAKE_BINARY_DIR}/installed/man/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
configure_file(${CMAKE_SOURCE_DIR}/data/copyright.in ${CMAKE_BINARY_DIR}/installed/doc/copyright
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/installed/doc/copyright ${CMAKE_BINARY_DIR}/installed/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessitype)

# The menu entry, the AppStream metadata for software centres, and the icon theme's icons
# (drawn from the SVG at the usual sizes), all under the program's desktop name.
set(TESSITYPE_EXE tessitype)
set(TESSITYPE_EXEC tessitype)
set(TESSITYPE_ICON ${TESSITYPE_APP_ID})
configure_file(${CMAKE_SOURCE_DIR}/data/${TESSITYPE_APP_ID}.desktop.in
               ${CMAKE_BINARY_DIR}/installed/${TESSITYPE_APP_ID}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/installed/${TESSITYPE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/data/${TESSITYPE_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/installed/${TESSITYPE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/installed/${TESSITYPE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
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
foreach(size ${tessitype_icon_sizes})
  install(FILES ${CMAKE_BINARY_DIR}/installed/icons/${size}x${size}/apps/tessitype.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${TESSITYPE_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/tessitype.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TESSITYPE_APP_ID}.svg)

# The Debian package: dependencies of the programs and libraries from dpkg-shlibdeps, plus
# what they load at run time without linking it (Qt's plugins, the fonts, the browser opener).
# Liberation gives "Courier New" its Windows cell widths; DejaVu brings the Arabic and Cyrillic
# letters the interface and the art draw, which Liberation lacks.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessitype)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn pictures into coloured character art")
# The long description below the summary; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tessitype turns a picture into character art, one character cell per pixel of
a reduced copy, each cell in that pixel's colour, and saves it as coloured
HTML, plain text, RTF or a picture. It also writes large-letter text banners
and has a character canvas editor with an on-screen keyboard.

The command-line tools tessitype-convert and tessitype-banner bring the same
engine to scripts.")
set(CPACK_PACKAGE_CONTACT "Tessitype developers <${TESSITYPE_MAINTAINER_MAIL}>")
# The build keeps its debugging symbols; the package does not.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TESSITYPE_WEB_ADDRESS})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation2, fonts-dejavu-core, fontconfig, qt6-qpa-plugins, libqt6svg6, qt6-image-formats-plugins, qt6-translations-l10n, xdg-utils")
include(CPack)
