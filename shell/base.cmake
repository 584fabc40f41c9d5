# The shell's base: the blank-padded texts and small utilities, the shell's
# own state, the exits and exit codes, the field editor, the record arrays
# and scrolling list of the list screens, and the start-up's
# input (command line, start-up file, remaining lines).
add_library(shell_base STATIC
  ${CMAKE_CURRENT_LIST_DIR}/utilities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_lists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup.cpp)
target_include_directories(shell_base PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})
target_link_libraries(shell_base PUBLIC toolkit pc cp866)
list(APPEND SHELL_LIBS shell_base)
