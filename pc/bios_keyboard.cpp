// BIOS keyboard services (interrupt 16h): the standard and the enhanced
// functions over the 16-slot buffer in the BIOS data area.
#include <cstdio>

#include "bios_data.h"
#include "frontend.h"
#include "services.h"

namespace pc {

namespace {

// The key word as the standard functions give it. Grey cursor and editing
// keys of an enhanced keyboard carry E0h in the character byte; below scan
// code 36h, E0h is the Cyrillic letter. The keypad's Enter and '/' carry E0h
// as their scan code and read like the keys of the main block.
std::uint16_t StandardForm(std::uint16_t word) {
  std::uint8_t character = std::uint8_t(word), scan = std::uint8_t(word >> 8);
  if (character == 0xE0 && scan > 0x35) return word & 0xFF00;
  if (scan == 0xE0) return std::uint16_t((character == '/' ? 0x35 : 0x1C) << 8 | character);
  return word;
}

}  // namespace

std::uint16_t TakeKey(Machine& m) {
  while (!m.KeyWaiting()) {
    if (!m.frontend()) {
      m.Unemulated("a key wait with an empty keyboard buffer and no keyboard");
      return 0;
    }
    m.frontend()->WaitKey(m);
  }
  std::uint16_t word = 0;
  m.PopKey(word);
  if (m.frontend()) m.frontend()->KeyTaken(m);
  return word;
}

bool LookForKey(Machine& m, std::uint16_t& word) {
  if (m.frontend()) m.frontend()->Poll(m);
  return m.PeekKey(word);
}

namespace {

// Function 01h or 11h: whether a key waits, and its word in the function's form.
bool KeyStatusWord(Machine& m, std::uint8_t function, std::uint16_t& word) {
  if (!LookForKey(m, word)) return false;
  if (function == 0x01) word = StandardForm(word);
  return true;
}

}  // namespace

bool Machine::PolledKeyStatus(std::uint8_t function, std::uint16_t& word) {
  return KeyStatusWord(*this, function, word);
}

void KeyboardService(Machine& m, Regs& r) {
  switch (r.ah()) {
    case 0x00:
      r.ax = StandardForm(TakeKey(m));
      break;
    case 0x10:
      r.ax = TakeKey(m);
      break;
    case 0x01:
    case 0x11: {
      std::uint16_t word = 0;
      if (KeyStatusWord(m, r.ah(), word)) {
        r.ax = word;
        r.flags &= std::uint16_t(~Regs::kZero);
      } else {
        r.flags |= Regs::kZero;
      }
      break;
    }
    case 0x02:
      r.set_al(m.ReadByte(kBiosDataSeg, bda::kShiftFlags));
      break;
    case 0x12: {
      std::uint8_t flags2 = m.ReadByte(kBiosDataSeg, bda::kShiftFlags2);
      r.set_al(m.ReadByte(kBiosDataSeg, bda::kShiftFlags));
      r.set_ah(std::uint8_t((flags2 & 0x73) | ((flags2 & 0x04) ? 0x80 : 0)));
      break;
    }
    case 0x05:
      r.set_al(m.PushKey(r.cx) ? 0 : 1);
      break;
    default: {
      char what[48];
      std::snprintf(what, sizeof what, "keyboard service %02Xh", r.ah());
      m.Unemulated(what);
    }
  }
}

}  // namespace pc
