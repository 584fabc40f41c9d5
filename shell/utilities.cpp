// Shell utilities.
#include "utilities.h"

#include "shell_state.h"

namespace shell {

int TrimmedLength(const Text80& text) {
  for (int i = 80; i > 0; --i) {
    if (text[i - 1] != ' ') return i;
  }
  return 0;
}

void GetWindowStyle(toolkit::WindowStyle& style) {
  toolkit::WindowStyle& current = TheShell().windowStyle;
  toolkit::InitScreenInfo(current);
  style = current;
}

void SetWindowStyle(const toolkit::WindowStyle& style) {
  toolkit::WindowStyle& current = TheShell().windowStyle;
  current = style;
  toolkit::InitScreenInfo(current);
}

}  // namespace shell
