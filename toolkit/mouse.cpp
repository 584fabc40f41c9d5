// The mouse layer.
#include "mouse.h"

#include "bios.h"
#include "toolkit_state.h"

namespace toolkit {

namespace {

// The default graphics pointer: screen mask, then cursor mask.
constexpr std::uint16_t kDefaultPointer[32] = {
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0x1800, 0x7F00, 0x9800, 0x9800, 0x7C00, 0x1800, 0x1800, 0x1800,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
};

// The driver reads the pointer masks from the program's memory: they are
// kept in the toolkit's data area just above the program prefix.
constexpr pc::FarPtr kPointerData{pc::kPspSeg + 0x10, 0x0000};

void InstallDefaultPointer() {
  for (int i = 0; i < 32; ++i) Hardware().WriteWord(kPointerData.seg, std::uint16_t(kPointerData.off + 2 * i), kDefaultPointer[i]);
  pc::Regs r;
  r.ax = 9;
  r.bx = 0;
  r.cx = 0;
  r.es = kPointerData.seg;
  r.dx = kPointerData.off;
  CallInterrupt(0x33, r);
}

}  // namespace

std::uint16_t MouseReset(std::uint16_t& buttons) {
  MouseState& mouse = TheToolkit().mouse;
  pc::Regs r;
  r.ax = 0;
  CallInterrupt(0x33, r);
  mouse.present = r.ax == 0xFFFF ? 0xFFFF : 0;
  mouse.halveX = 0;
  if (mouse.present) {
    mouse.buttons = r.bx;
    buttons = r.bx;
    InstallDefaultPointer();
  }
  return mouse.present;
}

}  // namespace toolkit
