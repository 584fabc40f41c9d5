// The CRT controller (6845 on the CGA, MDA and Hercules; its EGA/VGA
// descendant): the registers that say what the display scans out.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

enum CrtcRegister : std::uint8_t {
  kCrtcHorizontalTotal = 0x00,
  kCrtcHorizontalDisplayed = 0x01,  // characters per line - 1 on EGA/VGA, the count on a 6845
  kCrtcVerticalTotal = 0x04,
  kCrtcVerticalDisplayed = 0x06,    // character rows (6845)
  kCrtcOverflow = 0x07,             // EGA/VGA: bits 8 and 9 of the vertical display end
  kCrtcMaxScanLine = 0x09,
  kCrtcCursorStart = 0x0A,
  kCrtcCursorEnd = 0x0B,
  kCrtcStartHigh = 0x0C,
  kCrtcStartLow = 0x0D,
  kCrtcCursorHigh = 0x0E,
  kCrtcCursorLow = 0x0F,
  kCrtcVerticalDisplayEnd = 0x12,   // EGA/VGA: lines - 1, low 8 bits
  kCrtcOffset = 0x13,               // EGA/VGA: words per line
  kCrtcModeControl = 0x17,          // EGA/VGA: bit 0 clear = CGA row interleave
};

class Crtc {
 public:
  void Reset() {
    regs_ = {};
    index_ = 0;
  }
  std::uint8_t index() const { return index_; }
  void SelectIndex(std::uint8_t index) { index_ = index; }
  std::uint8_t Read() const { return Get(index_); }
  void Write(std::uint8_t value) { Set(index_, value); }
  std::uint8_t Get(std::uint8_t reg) const { return regs_[reg % regs_.size()]; }
  void Set(std::uint8_t reg, std::uint8_t value) { regs_[reg % regs_.size()] = value; }

  // Display start and hardware cursor (in words on the text screens).
  std::uint16_t startAddress() const { return std::uint16_t(Get(kCrtcStartHigh) << 8 | Get(kCrtcStartLow)); }
  std::uint16_t cursorAddress() const { return std::uint16_t(Get(kCrtcCursorHigh) << 8 | Get(kCrtcCursorLow)); }
  // EGA/VGA: the number of scan lines shown.
  int verticalDisplayLines() const {
    int end = Get(kCrtcVerticalDisplayEnd) | (Get(kCrtcOverflow) & 0x02) << 7 | (Get(kCrtcOverflow) & 0x40) << 3;
    return end + 1;
  }

 private:
  std::array<std::uint8_t, 0x19> regs_{};
  std::uint8_t index_ = 0;
};

}  // namespace pc
