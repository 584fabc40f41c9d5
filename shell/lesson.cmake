# The lesson driver and registration.
add_library(shell_lesson STATIC
  ${CMAKE_CURRENT_LIST_DIR}/registration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lesson.cpp)
target_include_directories(shell_lesson PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})
target_link_libraries(shell_lesson PUBLIC shell_screens shell_frames shell_slots shell_matching shell_formula shell_container
                                          shell_base toolkit pc cp866)
list(APPEND SHELL_LIBS shell_lesson)
