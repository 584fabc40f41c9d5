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

ToolkitState& TheToolkit();

}  // namespace toolkit
