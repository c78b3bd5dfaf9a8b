# tessitype-banner: the text banner on the command line.
add_executable(tessitype-banner ${CMAKE_CURRENT_SOURCE_DIR}/banner_main.cpp)
target_link_libraries(tessitype-banner PRIVATE tessitype_media)
target_compile_options(tessitype-banner PRIVATE ${TESSITYPE_WARNINGS})
