// The EGA/VGA sequencer: which planes a CPU write reaches and how the CPU
// addresses them.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

class Sequencer {
 public:
  enum Register : std::uint8_t {
    kReset = 0x00,
    kClockingMode = 0x01,
    kMapMask = 0x02,
    kCharacterMapSelect = 0x03,
    kMemoryMode = 0x04,
  };
  // Memory mode bits.
  static constexpr std::uint8_t kExtendedMemory = 0x02;
  static constexpr std::uint8_t kOddEvenDisable = 0x04;
  static constexpr std::uint8_t kChain4 = 0x08;

  void Reset();
  std::uint8_t index() const { return index_; }
  void SelectIndex(std::uint8_t index) { index_ = index; }
  std::uint8_t Read() const { return Get(index_); }
  void Write(std::uint8_t value) { Set(index_, value); }

  std::uint8_t Get(std::uint8_t reg) const { return reg < regs_.size() ? regs_[reg] : 0xFF; }
  void Set(std::uint8_t reg, std::uint8_t value) {
    if (reg < regs_.size()) regs_[reg] = value;
  }

  std::uint8_t mapMask() const { return regs_[kMapMask] & 0x0F; }
  bool oddEven() const { return !(regs_[kMemoryMode] & kOddEvenDisable); }
  bool chain4() const { return regs_[kMemoryMode] & kChain4; }

 private:
  std::array<std::uint8_t, 5> regs_{};
  std::uint8_t index_ = 0;
};

}  // namespace pc
