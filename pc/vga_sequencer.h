// The EGA/VGA sequencer: which planes a CPU write reaches and how the CPU
// addresses them.
#pragma once

#include <cstdint>

#include "indexed_registers.h"

namespace pc {

class Sequencer : public IndexedRegisters<5> {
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

  std::uint8_t mapMask() const { return regs_[kMapMask] & 0x0F; }
  bool oddEven() const { return !(regs_[kMemoryMode] & kOddEvenDisable); }
  bool chain4() const { return regs_[kMemoryMode] & kChain4; }
};

}  // namespace pc
