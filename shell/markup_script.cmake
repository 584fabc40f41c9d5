# The markup commands and the frame script, the two steps of showing a frame
# that compute, print values and set what the lesson driver reads.
add_library(shell_script STATIC
  ${CMAKE_CURRENT_LIST_DIR}/markup_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_script.cpp)
target_include_directories(shell_script PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})
target_link_libraries(shell_script PUBLIC shell_slots shell_formula shell_entry toolkit cp866)
# The renderer calls both steps for every frame: whatever links the course
# slots links them too.
target_link_libraries(shell_slots PUBLIC shell_script)
list(APPEND SHELL_LIBS shell_script)
