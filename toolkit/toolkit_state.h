// The toolkit's own state, gathered in one place: the kernel block, the
// console's words and the mouse layer's flags.
#pragma once

#include <cstdint>

#include "kernel.h"
#include "keys.h"
#include "mouse.h"
#include "pictures.h"

namespace toolkit {

struct ToolkitState {
  KernelState kernel;
  ConsoleState console;
  MouseState mouse;
  PictureState pictures;
  std::uint8_t textFileCodePage = 0;  // SetTextFileCodePage
};

// The one state, set up before the program starts (it needs no code to
// start), so reaching it costs nothing.
extern constinit ToolkitState theToolkit;
inline ToolkitState& TheToolkit() { return theToolkit; }

}  // namespace toolkit
