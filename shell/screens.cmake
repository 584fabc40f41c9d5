# The screens that the lesson driver and registration open: the calculator,
# the function plotter, multiple-choice menus, the statistics section and
# the programs that frames start.
add_library(shell_screens STATIC
  ${CMAKE_CURRENT_LIST_DIR}/calculator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plotter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/statistics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/export.cpp
  ${CMAKE_CURRENT_LIST_DIR}/starting_programs.cpp)
target_include_directories(shell_screens PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})
target_link_libraries(shell_screens PUBLIC shell_frames shell_slots shell_formula shell_base toolkit)
list(APPEND SHELL_LIBS shell_screens)
