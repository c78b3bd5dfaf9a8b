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

# The libraries are built for executables (not position independent), so the module gets its
# own position-independent build of the engine's sources (base and convert); only the objects
# the drawing needs are linked in.
get_target_property(_core_sources tessitype_core SOURCES)
get_target_property(_media_sources tessitype_media SOURCES)
set(_engine_sources)
foreach(_source IN LISTS _core_sources _media_sources)
  if(_source MATCHES "/src/(base|convert)/[^/]+\\.cpp$")
    list(APPEND _engine_sources ${_source})
  endif()
endforeach()
add_library(tessitype_convert_engine_pic STATIC EXCLUDE_FROM_ALL ${_engine_sources})
set_target_properties(tessitype_convert_engine_pic PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(tessitype_convert_engine_pic PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tessitype_convert_engine_pic PUBLIC Qt6::Gui PkgConfig::MAGICKXX)

add_library(tessitype_convert_render MODULE ${CMAKE_CURRENT_LIST_DIR}/convert_render_module.cpp)
target_link_libraries(tessitype_convert_render PRIVATE tessitype_convert_engine_pic)
target_link_options(tessitype_convert_render PRIVATE -Wl,--no-undefined)
target_compile_options(tessitype_convert_render PRIVATE ${TESSITYPE_WARNINGS})
set_target_properties(tessitype_convert_render PROPERTIES
  PREFIX "" OUTPUT_NAME tessitype-convert-render
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(tessitype-convert tessitype_convert_render)
