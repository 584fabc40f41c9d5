// Drawing and text output of the graphics kernel, at the kernel's text
// position and in its current colours.
#pragma once

#include <cstdint>

namespace toolkit {

// Fills the whole draw page: in text modes with blanks in colour * 16 + 7.
void ClearScreen(std::uint16_t colour);

// Writes the character count times from the text position on, stopping at
// the last column; returns the number written.
int WriteCharRepeat(std::uint8_t character, int count);

}  // namespace toolkit
