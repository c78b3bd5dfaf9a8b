# What sits beside the program in the build folder besides language/: sample pictures in
# images/ (made from ImageMagick's built-in pictures, so a new user has something to open), an
# empty saves/ for the save dialogs, the manual, the icon, and a desktop entry that starts this
# build.

find_program(TESSITYPE_MAGICK_CONVERT NAMES convert-im6.q16 convert)
set(tessitype_portable_files)
if(TESSITYPE_MAGICK_CONVERT)
  # built-in picture -> file name (its extension picks the format)
  set(tessitype_samples "logo:logo.png" "wizard:wizard.jpg" "rose:rose.gif" "granite:granite.bmp")
  foreach(sample ${tessitype_samples})
    string(REPLACE ":" ";" parts ${sample})
    list(GET parts 0 builtin)
    list(GET parts 1 name)
    set(output ${CMAKE_BINARY_DIR}/images/${name})
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/images
      COMMAND ${TESSITYPE_MAGICK_CONVERT} ${builtin}: ${output}
      COMMENT "Sample picture images/${name}"
      VERBATIM)
    list(APPEND tessitype_portable_files ${output})
  endforeach()
else()
  message(WARNING "ImageMagick's convert was not found: no sample pictures in images/")
endif()

set(tessitype_icon ${CMAKE_BINARY_DIR}/tessitype.svg)
add_custom_command(OUTPUT ${tessitype_icon}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/tessitype.svg ${tessitype_icon}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/tessitype.svg
  VERBATIM)
list(APPEND tessitype_portable_files ${tessitype_icon})

# The manual: "Help - XX.html" and its manual/ folder, as help/ holds them.
file(GLOB_RECURSE tessitype_help_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/help
     ${CMAKE_SOURCE_DIR}/help/*)
foreach(file ${tessitype_help_sources})
  set(copy ${CMAKE_BINARY_DIR}/${file})
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/help/${file} ${copy}
    DEPENDS ${CMAKE_SOURCE_DIR}/help/${file}
    VERBATIM)
  list(APPEND tessitype_portable_files ${copy})
endforeach()

# Named apart from the installed entry, which starts the installed program.
set(TESSITYPE_EXE ${CMAKE_BINARY_DIR}/tessitype)
set(TESSITYPE_EXEC "\"${TESSITYPE_EXE}\"")
set(TESSITYPE_ICON ${tessitype_icon})
configure_file(${CMAKE_SOURCE_DIR}/data/${TESSITYPE_APP_ID}.desktop.in
               ${CMAKE_BINARY_DIR}/tessitype.desktop @ONLY)

add_custom_target(tessitype_portable_files ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/saves
  DEPENDS ${tessitype_portable_files})
add_dependencies(tessitype tessitype_portable_files)
