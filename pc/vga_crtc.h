// The CRT controller (6845 on the CGA, MDA and Hercules; its EGA/VGA
// descendant): the registers that say what the display scans out.
#pragma once

#include <cstdint>

#include "indexed_registers.h"

namespace pc {

enum CrtcRegister : std::uint8_t {
  kCrtcHorizontalTotal = 0x00,
  kCrtcHorizontalDisplayed = 0x01,  // characters per line - 1 on EGA/VGA, the count on a 6845
  kCrtcVerticalTotal = 0x04,
  kCrtcVerticalDisplayed = 0x06,  // character rows (6845)
  kCrtcOverflow = 0x07,           // EGA/VGA: bits 8 and 9 of the vertical display end
  kCrtcMaxScanLine = 0x09,
  kCrtcCursorStart = 0x0A,
  kCrtcCursorEnd = 0x0B,
  kCrtcStartHigh = 0x0C,
  kCrtcStartLow = 0x0D,
  kCrtcCursorHigh = 0x0E,
  kCrtcCursorLow = 0x0F,
  kCrtcVerticalDisplayEnd = 0x12,  // EGA/VGA: lines - 1, low 8 bits
  kCrtcOffset = 0x13,              // EGA/VGA: words per line
  kCrtcModeControl = 0x17,         // EGA/VGA: bit 0 clear = CGA row interleave
};

class Crtc : public IndexedRegisters<0x19> {
 public:
  void Reset() { Clear(); }

  // Display start and hardware cursor (in words on the text screens).
  std::uint16_t startAddress() const { return std::uint16_t(Get(kCrtcStartHigh) << 8 | Get(kCrtcStartLow)); }
  std::uint16_t cursorAddress() const {
    return std::uint16_t(Get(kCrtcCursorHigh) << 8 | Get(kCrtcCursorLow));
  }
  // EGA/VGA: the number of scan lines shown.
  int verticalDisplayLines() const {
    int end =
        Get(kCrtcVerticalDisplayEnd) | (Get(kCrtcOverflow) & 0x02) << 7 | (Get(kCrtcOverflow) & 0x40) << 3;
    return end + 1;
  }
};

}  // namespace pc
