# Showing a frame: the markup parser's state and output, the frame's
# markers, the frame script, the text viewer, the markup commands and, on top of them, the
# renderer (ShowFrame).
add_library(shell_frames STATIC
  ${CMAKE_CURRENT_LIST_DIR}/markup_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_markers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_viewer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/markup_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_render.cpp)
target_include_directories(shell_frames PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})
target_link_libraries(shell_frames PUBLIC shell_slots shell_formula shell_case shell_base toolkit cp866)
list(APPEND SHELL_LIBS shell_frames)
