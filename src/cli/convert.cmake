# tessitype-convert: the command-line converter, in the build folder's root.
#
# Start-up time counts for a tool that runs once per picture: loading shared libraries costs
# more than a small conversion. So the executable links no Qt and no ImageMagick (pictures are
# drawn in a Qt module, other formats read by an ImageMagick module, each loaded only when
# needed), and carries its own copy of the core and the C++ library (libpng and libjpeg are
# the system's, see src/pictures/CMakeLists.txt).
# The modules use the shared core; what passes between them is plain data and Error.
add_executable(tessitype-convert
  ${CMAKE_CURRENT_LIST_DIR}/convert_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_run.cpp
)
target_link_libraries(tessitype-convert PRIVATE tessitype_pictures_static Threads::Threads
                                                ${CMAKE_DL_LIBS})
target_link_options(tessitype-convert PRIVATE -Wl,--gc-sections -Wl,--as-needed)
# The unwinder stays the shared libgcc_s: errors thrown in a module pass through the
# executable's frames, and a second, static unwinder cannot walk them (it aborts).
if(NOT TESSITYPE_SANITIZE)
  target_link_options(tessitype-convert PRIVATE -static-libstdc++)
endif()
target_compile_options(tessitype-convert PRIVATE ${TESSITYPE_WARNINGS})
set_target_properties(tessitype-convert PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The module, from cli_render/.
add_dependencies(tessitype-convert tessitype_convert_render)
