// Text output of the graphics kernel at its text position: a repeated
// character, a run of characters and (character, attribute) pairs.
#pragma once

#include <cstdint>

namespace toolkit {

// Writes the character count times from the text position on, stopping at
// the last column; returns the number written.
int WriteCharRepeat(std::uint8_t character, int count);

// Writes `count` characters in the current text attribute from the text
// position on, stopping at the last column; returns the number written.
int WriteChars(const std::uint8_t* text, int count);

// Writes (character, attribute) pairs up to a pair whose character is 0,
// each cell in its own attribute, stopping at the last column; returns the
// number written.
int WriteCells(const std::uint8_t* pairs);

}  // namespace toolkit
