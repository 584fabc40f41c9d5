// The EGA/VGA attribute controller (palette, mode control, colour plane
// enable) and the VGA's colour table (DAC), from a pixel's plane bits to the
// colour on the screen.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

class AttributeController {
 public:
  enum Register : std::uint8_t {
    kPalette0 = 0x00,     // 16 palette registers
    kModeControl = 0x10,  // bit 0 graphics, bit 3 blink
    kOverscan = 0x11,
    kColourPlaneEnable = 0x12,
    kPixelPanning = 0x13,
    kColourSelect = 0x14,
  };
  static constexpr std::uint8_t kModeGraphics = 0x01;
  static constexpr std::uint8_t kModeBlink = 0x08;
  static constexpr std::uint8_t kIndexPaletteToDisplay = 0x20;

  void Reset();
  // Port 3C0h takes an index and a value by turns; reading the input status
  // port sets it back to the index.
  void Out(std::uint8_t value);
  void ResetFlipFlop() { wants_data_ = false; }
  std::uint8_t index() const { return index_; }
  std::uint8_t ReadData() const { return Get(index_ & 0x1F); }

  std::uint8_t Get(std::uint8_t reg) const { return reg < regs_.size() ? regs_[reg] : 0; }
  void Set(std::uint8_t reg, std::uint8_t value) {
    if (reg < regs_.size()) regs_[reg] = value;
  }
  bool graphics() const { return regs_[kModeControl] & kModeGraphics; }
  // The 6-bit colour of a 4-bit pixel value, masked by the colour plane enable.
  std::uint8_t ColourOf(std::uint8_t pixel) const {
    return regs_[(pixel & regs_[kColourPlaneEnable]) & 0x0F] & 0x3F;
  }

 private:
  std::array<std::uint8_t, 0x15> regs_{};
  std::uint8_t index_ = 0;
  bool wants_data_ = false;
};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The EGA's 64 colours: bits 0-2 blue, green, red at 2/3, bits 3-5 at 1/3.
Rgb EgaColour(std::uint8_t colour);

class Dac {
 public:
  void Reset();  // entries 0 to 63 as the EGA's colours
  void SetReadIndex(std::uint8_t entry) { read_ = std::uint16_t(entry * 3); }
  void SetWriteIndex(std::uint8_t entry) { write_ = std::uint16_t(entry * 3); }
  std::uint8_t ReadData();
  void WriteData(std::uint8_t value);
  Rgb Colour(std::uint8_t entry) const;

 private:
  std::array<std::uint8_t, 768> table_{};  // 6 bits per component
  std::uint16_t read_ = 0, write_ = 0;
};

}  // namespace pc
