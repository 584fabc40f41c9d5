// BIOS time-of-day services (interrupt 1Ah): the tick count and the
// real-time clock, both following the machine's one clock.
#include <cstdio>

#include "bios_data.h"
#include "services.h"

namespace pc {

void ClockService(Machine& m, Regs& r) {
  // Packs two decimal digits into one byte, 59 becoming 0x59. It holds for 0 to 99, which is why
  // the year is split into century and remainder: 1994 gives 0x19 and 0x94.
  auto bcd = [](int v) { return std::uint8_t((v / 10) << 4 | (v % 10)); };
  switch (r.ah()) {
    case 0x00: {
      std::uint32_t ticks = m.ReadWord(kBiosDataSeg, bda::kTicks) |
                            std::uint32_t(m.ReadWord(kBiosDataSeg, bda::kTicks + 2)) << 16;
      r.cx = std::uint16_t(ticks >> 16);
      r.dx = std::uint16_t(ticks);
      r.set_al(m.ReadByte(kBiosDataSeg, bda::kMidnight));
      // Reading the count consumes the midnight flag, so a day change is reported to one caller
      // and the next sees 0.
      m.WriteByte(kBiosDataSeg, bda::kMidnight, 0);
      break;
    }
    case 0x02: {
      CivilTime t = m.clock().Now();
      r.set_ch(bcd(t.hour));
      r.set_cl(bcd(t.minute));
      r.set_dh(bcd(t.second));
      r.set_dl(0);
      // Carry clear tells the caller that the clock was read successfully.
      r.flags &= std::uint16_t(~Regs::kCarry);
      break;
    }
    case 0x04: {
      CivilTime t = m.clock().Now();
      r.set_ch(bcd(t.year / 100));
      r.set_cl(bcd(t.year % 100));
      r.set_dh(bcd(t.month));
      r.set_dl(bcd(t.day));
      r.flags &= std::uint16_t(~Regs::kCarry);
      break;
    }
    default: {
      char what[48];
      std::snprintf(what, sizeof what, "clock service %02Xh", r.ah());
      m.Unemulated(what);
    }
  }
}

}  // namespace pc
