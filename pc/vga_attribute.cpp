/*
 * Holds the two colour stages: palette registers written through a port that alternates index and
 * value, and a DAC table read and written byte by byte at separate positions.
 */
#include "vga_attribute.h"

namespace pc {

void AttributeController::Reset() {
  // Entry 6 is 0x14, which EgaColour turns into brown (AA, 55, 00) instead of dark yellow.
  static constexpr std::uint8_t kStandardPalette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                        0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  regs_ = {};
  for (int i = 0; i < 16; ++i) regs_[i] = kStandardPalette[i];
  regs_[kModeControl] = kModeBlink;
  regs_[kColourPlaneEnable] = 0x0F;
  index_ = 0;
  wants_data_ = false;
}

void AttributeController::Out(std::uint8_t value) {
  if (!wants_data_)
    index_ = value;
  else
    Set(index_ & 0x1F, value);
  wants_data_ = !wants_data_;
}

Rgb EgaColour(std::uint8_t c) {
  auto level = [&](int high, int low) {
    return std::uint8_t(((c >> high) & 1) * 0xAA + ((c >> low) & 1) * 0x55);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

void Dac::Reset() {
  table_ = {};
  for (int i = 0; i < 64; ++i) {
    Rgb c = EgaColour(std::uint8_t(i));
    table_[i * 3] = c.r >> 2;
    table_[i * 3 + 1] = c.g >> 2;
    table_[i * 3 + 2] = c.b >> 2;
  }
  read_ = write_ = 0;
}

std::uint8_t Dac::ReadData() {
  std::uint8_t v = table_[read_ % table_.size()];
  // Moves on through red, green and blue into the next entry, and from byte 767 back to 0.
  read_ = std::uint16_t((read_ + 1) % table_.size());
  return v;
}

void Dac::WriteData(std::uint8_t value) {
  table_[write_ % table_.size()] = value & 0x3F;
  write_ = std::uint16_t((write_ + 1) % table_.size());
}

Rgb Dac::Colour(std::uint8_t entry) const {
  auto c = [&](int k) {
    std::uint8_t v = table_[entry * 3 + k];
    // Repeats the top bits at the bottom, so 0x3F widens to 0xFF, not 0xFC.
    return std::uint8_t(v << 2 | v >> 4);
  };
  return {c(0), c(1), c(2)};
}

}  // namespace pc
