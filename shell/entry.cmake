# The shell's entry: the start-up and the main body.
add_library(shell_entry STATIC ${CMAKE_CURRENT_LIST_DIR}/entry.cpp)
target_include_directories(shell_entry PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})
target_link_libraries(shell_entry PUBLIC shell_lesson shell_frames shell_slots shell_base shell_case shell_container
                                         toolkit pc cp866)
list(APPEND SHELL_LIBS shell_entry)
