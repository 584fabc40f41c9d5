# Letter case of code page 866 characters and keyboard layouts.
add_library(shell_case STATIC ${CMAKE_CURRENT_LIST_DIR}/case_conversion.cpp)
target_include_directories(shell_case PUBLIC ${CMAKE_CURRENT_LIST_DIR})
list(APPEND SHELL_LIBS shell_case)
