# tessitype-convert: the command-line converter, in the build folder's root.
#
# Start-up time counts for a tool that runs once per picture, and loading Qt costs more than a
# whole text conversion. So the executable is built without Qt: it links its own build of the
# engine's sources (base, convert, export) with unused functions dropped, reads pictures
# through ImageMagick, and draws art pictures in a module that is loaded only for the picture
# formats.
get_target_property(_core_sources tessitype_core SOURCES)
get_target_property(_media_sources tessitype_media SOURCES)
set(_engine_sources)
foreach(_source IN LISTS _core_sources _media_sources)
  if(_source MATCHES "/src/(base|convert|export)/[^/]+\\.cpp$")
    list(APPEND _engine_sources ${_source})
  endif()
endforeach()
add_library(tessitype_convert_engine STATIC EXCLUDE_FROM_ALL ${_engine_sources})
set_target_properties(tessitype_convert_engine PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_compile_options(tessitype_convert_engine PRIVATE -ffunction-sections -fdata-sections)
target_include_directories(tessitype_convert_engine PUBLIC ${CMAKE_SOURCE_DIR}/src)
# Qt's headers only: its libraries must stay off the executable's link line.
foreach(_qt Qt6::Gui Qt6::Core)
  target_include_directories(tessitype_convert_engine SYSTEM PRIVATE
    $<TARGET_PROPERTY:${_qt},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(tessitype_convert_engine PRIVATE
    $<TARGET_PROPERTY:${_qt},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()
target_link_libraries(tessitype_convert_engine PUBLIC PkgConfig::MAGICKXX)

add_executable(tessitype-convert
  ${CMAKE_CURRENT_LIST_DIR}/convert_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convert_run.cpp
)
target_link_libraries(tessitype-convert PRIVATE tessitype_convert_engine Threads::Threads
                                                ${CMAKE_DL_LIBS})
target_link_options(tessitype-convert PRIVATE -Wl,--gc-sections -Wl,--as-needed)
target_compile_options(tessitype-convert PRIVATE ${TESSITYPE_WARNINGS})
set_target_properties(tessitype-convert PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_library(tessitype_convert_render MODULE ${CMAKE_CURRENT_LIST_DIR}/convert_render_module.cpp)
target_link_libraries(tessitype_convert_render PRIVATE tessitype_convert_engine Qt6::Gui)
target_link_options(tessitype_convert_render PRIVATE -Wl,--no-undefined)
target_compile_options(tessitype_convert_render PRIVATE ${TESSITYPE_WARNINGS})
set_target_properties(tessitype_convert_render PROPERTIES
  PREFIX "" OUTPUT_NAME tessitype-convert-render
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(tessitype-convert tessitype_convert_render)
