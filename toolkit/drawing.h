// Drawing of the graphics kernel, in its current colours; text output is in
// draw_text.h.
#pragma once

#include <cstdint>

namespace toolkit {

// Fills the whole draw page: in text modes with blanks in colour * 16 + 7.
void ClearScreen(std::uint16_t colour);

}  // namespace toolkit
