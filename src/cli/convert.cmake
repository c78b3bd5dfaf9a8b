# tessitype-convert: the command-line converter, in the build folder's root. The Qt drawing
# is a module loaded only for picture formats, so text conversions start without Qt.
add_executable(tessitype-convert
  ${CMAKE_CURRENT_LIST_DIR}/convert_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_run.cpp
)
target_link_libraries(tessitype-convert PRIVATE tessitype_media Threads::Threads ${CMAKE_DL_LIBS})
# Leaves out the Qt libraries, which only the module's objects need.
target_link_options(tessitype-convert PRIVATE -Wl,--as-needed)
target_compile_options(tessitype-convert PRIVATE ${TESSITYPE_WARNINGS})
set_target_properties(tessitype-convert PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The libraries are built for executables (not position independent), so the module compiles
# the few sources the drawing needs itself.
add_library(tessitype_convert_render MODULE
  ${CMAKE_CURRENT_LIST_DIR}/convert_render_module.cpp
  ${CMAKE_SOURCE_DIR}/src/convert/art_renderer.cpp
  ${CMAKE_SOURCE_DIR}/src/convert/glyph_masks.cpp
  ${CMAKE_SOURCE_DIR}/src/base/code_page.cpp
)
target_include_directories(tessitype_convert_render PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tessitype_convert_render PRIVATE Qt6::Gui)
target_link_options(tessitype_convert_render PRIVATE -Wl,--no-undefined)
target_compile_options(tessitype_convert_render PRIVATE ${TESSITYPE_WARNINGS})
set_target_properties(tessitype_convert_render PROPERTIES
  PREFIX "" OUTPUT_NAME tessitype-convert-render
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(tessitype-convert tessitype_convert_render)
