# The main window's tests: TForm1 on the offscreen platform with scripted dialogs.
find_package(Qt6 REQUIRED COMPONENTS Test)

# A wallpaper portal the tests start on a private session bus.
add_executable(stand_in_portal ${CMAKE_CURRENT_LIST_DIR}/stand_in_portal.cpp)
set_target_properties(stand_in_portal PROPERTIES AUTOMOC ON
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_link_libraries(stand_in_portal PRIVATE Qt6::DBus)
tessitype_add_test(window_tests
  ${CMAKE_CURRENT_LIST_DIR}/window_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_test_support.h
  ${CMAKE_CURRENT_LIST_DIR}/window_startup_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_language_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_image_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_zoom_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_clipboard_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_hints_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_accessibility_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_dialogs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_save_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_editor_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_desktop_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_cli_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_folders_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/process_runner.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/rtf_reader.cpp
  LIBS tessitype_window Qt6::Test)
set_target_properties(window_tests PROPERTIES AUTOMOC ON)
# The window's files are compared with the converter's and the banner tool's.
add_dependencies(window_tests tessitype-convert tessitype-banner stand_in_portal)
target_compile_definitions(window_tests
  PRIVATE TESSITYPE_STAND_IN_PORTAL="$<TARGET_FILE:stand_in_portal>")
target_include_directories(window_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
# Each test's program folder gets the shipped language files from the build folder.
add_dependencies(window_tests tessitype_language)
# The manuals, whose list of shortcuts is checked against the window's.
target_compile_definitions(window_tests PRIVATE TESSITYPE_HELP_DIR="${CMAKE_SOURCE_DIR}/help")

# The window on a screen of device pixel ratio 2: a program of its own, since the ratio is
# fixed when the application starts.
tessitype_add_test(window_hidpi_tests
  ${CMAKE_CURRENT_LIST_DIR}/window_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_test_support.h
  ${CMAKE_CURRENT_LIST_DIR}/window_hidpi_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/process_runner.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/rtf_reader.cpp
  LIBS tessitype_window Qt6::Test)
set_target_properties(window_hidpi_tests PROPERTIES AUTOMOC ON)
add_dependencies(window_hidpi_tests tessitype-convert tessitype-banner tessitype_language)
target_include_directories(window_hidpi_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
set_tests_properties(window_hidpi_tests PROPERTIES
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")
