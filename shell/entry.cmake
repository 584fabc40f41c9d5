# The shell's entry (command line, start-up file, exits) with the small
# units it calls: the field editor's key wait and the shell utilities.
add_library(shell_entry STATIC
  ${CMAKE_CURRENT_LIST_DIR}/entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utilities.cpp
)
target_include_directories(shell_entry PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})
target_link_libraries(shell_entry PUBLIC toolkit pc cp866 shell_case shell_container shell_slots shell_lesson)
list(APPEND SHELL_LIBS shell_entry)
