// The EGA/VGA graphics controller: the data path between a CPU byte and the
// four planes (set/reset, data rotate and function select, write modes 0 to
// 3, bit mask; read modes 0 and 1 with colour compare) and the memory map.
#pragma once

#include <array>
#include <cstdint>

#include "indexed_registers.h"

namespace pc {

using PlaneBytes = std::array<std::uint8_t, 4>;

class GraphicsController : public IndexedRegisters<9> {
 public:
  enum Register : std::uint8_t {
    kSetReset = 0x00,
    kEnableSetReset = 0x01,
    kColourCompare = 0x02,
    kDataRotate = 0x03,  // bits 0-2 rotate count, bits 3-4 function select
    kReadMapSelect = 0x04,
    kMode = 0x05,           // bits 0-1 write mode, bit 3 read mode, bit 4 odd/even, bit 5 CGA shift
    kMiscellaneous = 0x06,  // bit 0 graphics, bit 1 chain odd/even, bits 2-3 memory map
    kColourDontCare = 0x07,
    kBitMask = 0x08,
  };
  static constexpr std::uint8_t kModeOddEven = 0x10;
  static constexpr std::uint8_t kModeInterleavedShift = 0x20;

  void Reset();

  // The window of the CPU's address space the planes answer in.
  struct MemoryMap {
    std::uint32_t start, size;
  };
  MemoryMap memoryMap() const {
    switch ((regs_[kMiscellaneous] >> 2) & 3) {
      case 0:
        return {0xA0000, 0x20000};
      case 1:
        return {0xA0000, 0x10000};
      case 2:
        return {0xB0000, 0x8000};
      default:
        return {0xB8000, 0x8000};
    }
  }
  bool oddEven() const { return regs_[kMode] & kModeOddEven; }

  // What a CPU write of `cpu` puts into each plane, given the latches
  // (the planes the map mask does not enable are left alone by the caller).
  PlaneBytes WriteData(std::uint8_t cpu, const PlaneBytes& latches) const;
  // Whether a CPU write puts its byte unchanged into each of `planes` (write
  // mode 0, no rotation or function, no set/reset there, every bit enabled):
  // the latches then play no part.
  bool PassesCpuByte(std::uint8_t planes) const {
    return (regs_[kMode] & 3) == 0 && regs_[kDataRotate] == 0 && regs_[kBitMask] == 0xFF &&
           (regs_[kEnableSetReset] & planes) == 0;
  }
  // What a CPU read returns, the latches just loaded from the planes.
  std::uint8_t ReadData(const PlaneBytes& latches) const;
};

}  // namespace pc
