# Branch tables and answer matching, with the 80-character line strings they use.
add_library(shell_matching STATIC
  ${CMAKE_CURRENT_LIST_DIR}/line_string.cpp
  ${CMAKE_CURRENT_LIST_DIR}/answer_matching.cpp)
# The logical key codes come from toolkit/keys.h; only its constants are used.
target_include_directories(shell_matching PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})
target_link_libraries(shell_matching PUBLIC shell_case)
list(APPEND SHELL_LIBS shell_matching)
