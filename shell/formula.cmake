# The formula language over the variables A to Z and the number texts.
add_library(shell_formula STATIC
  ${CMAKE_CURRENT_LIST_DIR}/number_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formula.cpp)
target_include_directories(shell_formula PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})
# The error display writes through the toolkit console and waits with the
# field editor's WaitKey.
target_link_libraries(shell_formula PUBLIC shell_base toolkit)
list(APPEND SHELL_LIBS shell_formula)
