# Course slots, frame loading and frame rendering, with the steps of a frame
# whose own units are not built yet.
add_library(shell_slots STATIC
  ${CMAKE_CURRENT_LIST_DIR}/course_slot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pending_steps.cpp)
target_include_directories(shell_slots PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})
# The entry opens the slots and the slots use the entry's start-up context
# and exits: the two libraries call each other.
target_link_libraries(shell_slots PUBLIC shell_entry shell_matching shell_case shell_container toolkit)
list(APPEND SHELL_LIBS shell_slots)
