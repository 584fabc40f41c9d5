// A bank of registers behind an index port and a data port, as the CRTC,
// the sequencer and the graphics controller keep them.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

template <std::size_t N>
class IndexedRegisters {
 public:
  std::uint8_t index() const { return index_; }
  void SelectIndex(std::uint8_t index) { index_ = index; }
  // The data port: the selected register (an index past the bank reads FFh and keeps no write).
  std::uint8_t Read() const { return Get(index_); }
  void Write(std::uint8_t value) { Set(index_, value); }
  std::uint8_t Get(std::uint8_t reg) const { return reg < N ? regs_[reg] : 0xFF; }
  void Set(std::uint8_t reg, std::uint8_t value) {
    if (reg < N) regs_[reg] = value;
  }

 protected:
  void Clear() {
    regs_ = {};
    index_ = 0;
  }
  std::array<std::uint8_t, N> regs_{};

 private:
  std::uint8_t index_ = 0;
};

}  // namespace pc
