// The picture the graphics probe draws, shared by the probe and the tests
// that draw it again in their own process to know what a front end must show.
#pragma once

#include <cstdint>

#include "toolkit/draw_text.h"
#include "toolkit/drawing.h"
#include "toolkit/kernel.h"

namespace probe {

// Sets the mode and draws: a frame, filled and outlined ellipses, lines in
// each colour, and a line of text. In a text mode only the text.
inline int DrawPicture(std::uint8_t mode) {
  using namespace toolkit;
  if (SetVideoMode(mode) != 0) return -1;
  if (IsTextMode()) {
    SetColors(0x1E);
    SetTextPosition(3, 5);
    const std::uint8_t text[] = {'T', 'e', 'x', 't', ' ', 0x8F, 0xA8, 0xE1, 0, 0};
    WriteString(text);
    return 0;
  }
  const KernelState& k = Kernel();
  int w = k.width, h = k.height;
  SetForeground(1);
  FillRectangle(0, 0, w, h / 3);
  SetForeground(14);
  DrawRectangle(2, 2, w - 4, h - 4);
  SetForeground(4);
  FillEllipse(w / 4, h / 3, w / 3, h / 3);
  SetForeground(15);
  DrawEllipse(w / 2, h / 4, w / 3, h / 2);
  for (int c = 0; c < 16; ++c) {
    SetForeground(std::uint16_t(c));
    DrawLine(10 + c * 4, h - 10, w / 2 + c * 3, h / 2);
  }
  SetColors(0x2F);
  SetTextPosition(1, 2);
  const std::uint8_t text[] = {'P', 'i', 'c', 't', 'u', 'r', 'e', ' ', 0x80, 0xA1, 0};
  WriteString(text);
  return 0;
}

}  // namespace probe
