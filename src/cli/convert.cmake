# tessitype-convert: the command-line converter, in the build folder's root.
#
# Start-up time counts for a tool that runs once per picture, and loading Qt costs more than a
# whole text conversion. So the executable links no Qt: it reads pictures through
# ImageMagick, and draws art pictures in a module that is loaded only for the picture formats.
add_executable(tessitype-convert
  ${CMAKE_CURRENT_LIST_DIR}/convert_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_run.cpp
)
target_link_libraries(tessitype-convert PRIVATE tessitype_core tessitype_pictures Threads::Threads
                                                ${CMAKE_DL_LIBS})
target_link_options(tessitype-convert PRIVATE -Wl,--gc-sections -Wl,--as-needed)
target_compile_options(tessitype-convert PRIVATE ${TESSITYPE_WARNINGS})
set_target_properties(tessitype-convert PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The module, from cli_render/.
add_dependencies(tessitype-convert tessitype_convert_render)
