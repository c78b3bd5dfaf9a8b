# The main window (a library, so tests and the benchmark use the very same window) and the
# desktop program `tessitype` in the build folder's root.
set(CMAKE_AUTOMOC ON)

add_library(tessitype_window STATIC
  ${CMAKE_CURRENT_LIST_DIR}/about_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/about_box.h
  ${CMAKE_CURRENT_LIST_DIR}/application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/application.h
  ${CMAKE_CURRENT_LIST_DIR}/canvas_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvas_grid.h
  ${CMAKE_CURRENT_LIST_DIR}/canvas_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvas_model.h
  ${CMAKE_CURRENT_LIST_DIR}/controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls.h
  ${CMAKE_CURRENT_LIST_DIR}/desktop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop.h
  ${CMAKE_CURRENT_LIST_DIR}/desktop_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_commands.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/editor_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_tools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_page.h
  ${CMAKE_CURRENT_LIST_DIR}/editor_page_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_page.h
  ${CMAKE_CURRENT_LIST_DIR}/image_page_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_view.h
  ${CMAKE_CURRENT_LIST_DIR}/main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window.h
  ${CMAKE_CURRENT_LIST_DIR}/page_context.h
  ${CMAKE_CURRENT_LIST_DIR}/program_folders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_folders.h
  ${CMAKE_CURRENT_LIST_DIR}/save_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/art_clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/symbol_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_fit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_fit.h
  ${CMAKE_CURRENT_LIST_DIR}/text_page.h
  ${CMAKE_CURRENT_LIST_DIR}/translators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/translators.h
  ${CMAKE_CURRENT_LIST_DIR}/wallpaper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wallpaper.h
  ${CMAKE_CURRENT_LIST_DIR}/language_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/widget_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widget_texts.h
)
target_link_libraries(tessitype_window PUBLIC tessitype_render Qt6::Widgets Qt6::PrintSupport Qt6::DBus)
target_compile_options(tessitype_window PRIVATE ${TESSITYPE_WARNINGS})

add_executable(tessitype ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${CMAKE_CURRENT_LIST_DIR}/tessitype.qrc)
set_target_properties(tessitype PROPERTIES AUTORCC ON)
target_link_libraries(tessitype PRIVATE tessitype_window)
target_compile_options(tessitype PRIVATE ${TESSITYPE_WARNINGS})
# It reads its language files beside itself.
add_dependencies(tessitype tessitype_language)
include(${CMAKE_CURRENT_LIST_DIR}/portable_files.cmake)
