// graphics_probe MODE [ADAPTER-INDEPENDENT]: draws the probe picture in the
// BIOS mode MODE (hexadecimal), shows every key typed as its BIOS key word
// and the shift flags on the text row 0 until Esc, then ends with exit code 0.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/machine.h"
#include "probe_picture.h"
#include "toolkit/keys.h"

int main(int argc, char** argv) {
  pc::Boot(argc, argv);
  std::uint8_t mode = argc > 1 ? std::uint8_t(std::strtoul(argv[1], nullptr, 16)) : 0x12;
  if (probe::DrawPicture(mode) != 0) pc::Exit(3);
  for (;;) {
    std::uint16_t key = toolkit::ReadBiosKey();
    if ((key & 0xFF) == 0x1B) break;
    char line[40];
    std::snprintf(line, sizeof line, "key %04X flags %02X", key, pc::TheMachine().ReadByte(0x40, 0x17));
    toolkit::SetColors(0x0F);
    toolkit::SetTextPosition(0, 0);
    toolkit::WriteString(reinterpret_cast<const std::uint8_t*>(line));
    std::fprintf(stderr, "%s\n", line);
  }
  pc::Exit(0);
}
