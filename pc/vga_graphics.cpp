/*
 * Works out what each plane receives on a CPU write and what a CPU read returns, from the
 * registers and the latches passed in. Neither changes any state; loading the latches and storing
 * the result are left to the caller.
 */
#include "vga_graphics.h"

namespace pc {

namespace {

std::uint8_t RotateRight(std::uint8_t v, int n) {
  n &= 7;
  return n == 0 ? v : std::uint8_t((v >> n) | (v << (8 - n)));
}

std::uint8_t Combine(int function, std::uint8_t data, std::uint8_t latch) {
  switch (function) {
    case 1:
      return data & latch;
    case 2:
      return data | latch;
    case 3:
      return data ^ latch;
    default:
      return data;
  }
}

}  // namespace

// Text addressing at B8000h with odd/even, as after the BIOS's mode 3.
void GraphicsController::Reset() {
  Clear();
  regs_[kMode] = kModeOddEven;
  regs_[kMiscellaneous] = 0x0E;
  regs_[kColourDontCare] = 0x0F;
  regs_[kBitMask] = 0xFF;
}

PlaneBytes GraphicsController::WriteData(std::uint8_t cpu, const PlaneBytes& latches) const {
  const int writeMode = regs_[kMode] & 3;
  if (writeMode == 1) return latches;  // the latches go back unchanged
  const int function = (regs_[kDataRotate] >> 3) & 3;
  const std::uint8_t rotated = RotateRight(cpu, regs_[kDataRotate] & 7);
  std::uint8_t mask = regs_[kBitMask];
  PlaneBytes out{};
  for (int p = 0; p < 4; ++p) {
    const std::uint8_t setReset = (regs_[kSetReset] >> p) & 1 ? 0xFF : 0x00;
    std::uint8_t data = rotated;
    switch (writeMode) {
      case 0:
        data = (regs_[kEnableSetReset] >> p) & 1 ? setReset : rotated;
        break;
      case 2:
        // The CPU byte is a colour here: 0x05 fills planes 0 and 2 with ones.
        data = (cpu >> p) & 1 ? 0xFF : 0x00;
        break;
      case 3:
        data = setReset;
        break;
    }
    // In mode 3 the rotated byte narrows the mask: 0xF0 with 0x3C leaves 0x30.
    std::uint8_t m = writeMode == 3 ? std::uint8_t(mask & rotated) : mask;
    std::uint8_t combined = Combine(function, data, latches[p]);
    // Bits outside the mask come from the latches, not from memory, so they keep their value only
    // if this address was read just before.
    out[p] = std::uint8_t((combined & m) | (latches[p] & ~m));
  }
  return out;
}

std::uint8_t GraphicsController::ReadData(const PlaneBytes& latches) const {
  if (!(regs_[kMode] & 0x08)) return latches[regs_[kReadMapSelect] & 3];
  // Colour compare: a bit is 1 where every plane that counts matches.
  std::uint8_t result = 0xFF;
  for (int p = 0; p < 4; ++p) {
    // With all four planes left out, the result stays 0xFF.
    if (!((regs_[kColourDontCare] >> p) & 1)) continue;
    std::uint8_t want = (regs_[kColourCompare] >> p) & 1 ? 0xFF : 0x00;
    result &= std::uint8_t(~(latches[p] ^ want));
  }
  return result;
}

}  // namespace pc
