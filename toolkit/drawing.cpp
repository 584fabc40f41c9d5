// Text output and clearing of the graphics kernel.
#include "drawing.h"

#include "bios.h"
#include "kernel.h"

namespace toolkit {

void ClearScreen(std::uint16_t colour) {
  KernelState& k = Kernel();
  if (k.tableIndex != kTextIndex) return;  // graphics pages are cleared by the drawing routines
  pc::Machine& m = Hardware();
  std::uint8_t attribute = std::uint8_t((colour << 4) | 7);
  for (std::uint32_t off = 0; off + 1 < k.pageSize; off += 2) {
    m.WriteByte(k.drawSegment, std::uint16_t(off), ' ');
    m.WriteByte(k.drawSegment, std::uint16_t(off + 1), attribute);
  }
}

}  // namespace toolkit
