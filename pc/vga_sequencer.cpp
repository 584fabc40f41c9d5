#include "vga_sequencer.h"

namespace pc {

// Text addressing, as after the BIOS's mode 3.
void Sequencer::Reset() {
  Clear();
  regs_[kReset] = 0x03;
  regs_[kClockingMode] = 0x00;
  regs_[kMapMask] = 0x03;
  regs_[kMemoryMode] = kExtendedMemory;
}

}  // namespace pc
