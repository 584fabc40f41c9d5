# The container file of the course files.
add_library(shell_container STATIC ${CMAKE_CURRENT_LIST_DIR}/container.cpp)
target_include_directories(shell_container PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(shell_container PUBLIC pc)
list(APPEND SHELL_LIBS shell_container)
