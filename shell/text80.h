// The shell's 80-character text: a line of code page 866 characters padded
// with blanks, positions 1 to 80. Screen lines, start-up lines, answers,
// statements and file names are all of this type.
#pragma once

#include <array>

namespace shell {

using Text80 = std::array<char, 80>;

constexpr Text80 BlankText80() {
  Text80 text{};
  text.fill(' ');
  return text;
}

// The position of the last non-blank character, 0 when the text is blank.
constexpr int TrimmedLength(const Text80& text) {
  for (int i = int(text.size()); i > 0; --i) {
    if (text[std::size_t(i - 1)] != ' ') return i;
  }
  return 0;
}

}  // namespace shell
