// Windows: a descriptor of buffers shown in a rectangle of character cells,
// drawn as the descriptor's control flags ask.
#pragma once

#include <cstdint>

#include "window_style.h"

namespace toolkit {

// Window control flags.
constexpr std::uint16_t kWindowRestoreBackground = 0x8000;
constexpr std::uint16_t kWindowDrawBorder = 0x4000;
constexpr std::uint16_t kWindowSaveBackground = 0x2000;
constexpr std::uint16_t kWindowContents = 0x1000;
constexpr std::uint16_t kWindowSparseContents = 0x0800;
constexpr std::uint16_t kWindowClear = 0x0008;
constexpr std::uint16_t kWindowTitle = 0x0002;

struct WindowDescriptor {
  const std::uint8_t* characters = nullptr;  // lines of lineLength characters
  const std::uint8_t* attributes = nullptr;  // same shape; null: the text colours
  std::uint16_t firstColumn = 0;             // first buffer column shown
  std::uint16_t firstLine = 0;               // first buffer line shown
  std::uint16_t lineLength = 0;
  std::uint16_t lineCount = 0;
  std::uint16_t controlFlags = 0;
  std::uint8_t* savedBackground = nullptr;
  std::uint16_t column = 0;
  std::uint16_t row = 0;
  std::uint16_t width = 0;   // of the contents, in cells
  std::uint16_t height = 0;
  const char* title = nullptr;
};

// Draws the window as its control flags ask. This build writes the
// contents (kWindowContents, kWindowSparseContents); returns 0.
int DrawWindow(const WindowStyle& style, WindowDescriptor& window);

}  // namespace toolkit
