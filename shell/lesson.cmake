# The lesson driver, registration and the saved state of a run.
add_library(shell_lesson STATIC
  ${CMAKE_CURRENT_LIST_DIR}/saved_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lesson.cpp)
target_include_directories(shell_lesson PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})
# The units call each other in both directions with the entry and the slots.
target_link_libraries(shell_lesson PUBLIC shell_entry shell_slots shell_matching shell_formula shell_container
                                          toolkit pc cp866)
list(APPEND SHELL_LIBS shell_lesson)
