// Small operations that many parts of the training shell share.
#pragma once

#include <array>

#include "toolkit/windows.h"

namespace shell {

// A blank-padded 80-character shell text, positions 1 to 80.
using Text80 = std::array<char, 80>;

constexpr Text80 BlankText80() {
  Text80 text{};
  text.fill(' ');
  return text;
}

// The position of the last non-blank character, 0 when the text is blank.
int TrimmedLength(const Text80& text);

// A copy of the current window style with its screen fields up to date.
void GetWindowStyle(toolkit::WindowStyle& style);
// Installs the style as the current one and brings its screen fields up to date.
void SetWindowStyle(const toolkit::WindowStyle& style);

}  // namespace shell
