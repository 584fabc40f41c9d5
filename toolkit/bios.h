// The toolkit's narrow door to the PC: BIOS data area bytes and words,
// service calls and ports of the one machine. Every unit of the toolkit
// reaches the hardware only through these.
#pragma once

#include <cstdint>

#include "pc/bios_data.h"
#include "pc/machine.h"

namespace toolkit {

// The BIOS data area's offsets, as the stand-in PC keeps them.
namespace bda = pc::bda;

inline pc::Machine& Hardware() { return pc::TheMachine(); }

inline std::uint8_t BiosByte(std::uint16_t off) { return Hardware().ReadByte(pc::kBiosDataSeg, off); }
inline std::uint16_t BiosWord(std::uint16_t off) { return Hardware().ReadWord(pc::kBiosDataSeg, off); }
inline void SetBiosByte(std::uint16_t off, std::uint8_t v) { Hardware().WriteByte(pc::kBiosDataSeg, off, v); }
inline void SetBiosWord(std::uint16_t off, std::uint16_t v) {
  Hardware().WriteWord(pc::kBiosDataSeg, off, v);
}

inline void CallInterrupt(std::uint8_t number, pc::Regs& regs) { Hardware().Interrupt(number, regs); }

// BIOS video service with AX (and optionally BX, CX, DX) set; returns the registers.
inline pc::Regs VideoCall(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                          std::uint16_t dx = 0) {
  pc::Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  CallInterrupt(0x10, r);
  return r;
}

// The BIOS cursor of a page: row in the high byte, column in the low byte.
inline std::uint16_t BiosCursor(std::uint8_t page) { return BiosWord(bda::kCursorTable + 2 * (page & 7)); }

}  // namespace toolkit
