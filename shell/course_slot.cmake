# Course slots, the frame's video mode and picture, frame loading, and the
# saved state of a run in the lesson's course file.
add_library(shell_slots STATIC
  ${CMAKE_CURRENT_LIST_DIR}/course_slot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_loader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/saved_state.cpp)
target_include_directories(shell_slots PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})
target_link_libraries(shell_slots PUBLIC shell_base shell_matching shell_case shell_container toolkit)
list(APPEND SHELL_LIBS shell_slots)
