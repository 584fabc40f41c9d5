// DOS services (interrupt 21h): the subset the programs use. The console
// calls are here; files and directories have their own units.
#include <cstdio>

#include "dos_calls.h"
#include "dos_state.h"
#include "host_paths.h"
#include "services.h"

namespace pc {

using namespace dos;

namespace {

// Console input through DOS: an extended key comes as 00h, then its scan code.
bool ConsoleChar(Machine& m, bool wait, std::uint8_t& ch) {
  DosState& dos = m.dos();
  // The second half of an extended key goes out before the keyboard is asked, so no other key can
  // come between the two bytes.
  if (dos.pendingScan >= 0) {
    ch = std::uint8_t(dos.pendingScan);
    dos.pendingScan = -1;
    return true;
  }
  std::uint16_t word = 0;
  if (!wait && !LookForKey(m, word)) return false;
  word = TakeKey(m);
  ch = std::uint8_t(word);
  if (ch == 0 || ch == 0xE0) {
    // E0h is also a Cyrillic letter in CP866. With a scan code up to 35h it is taken as that typed
    // letter: 23E0h gives E0h alone, while 48E0h gives 0 and then 48h.
    if (ch == 0xE0 && (word >> 8) <= 0x35) return true;
    ch = 0;
    dos.pendingScan = word >> 8;
  }
  return true;
}

void DirectConsole(Machine& m, Regs& r) {
  // DL = FFh asks for input, so that one character cannot be printed through this function.
  if (r.dl() != 0xFF) {
    TeletypeOutput(m, r.dl());
    r.set_al(r.dl());
    return;
  }
  std::uint8_t ch = 0;
  if (ConsoleChar(m, false, ch)) {
    r.set_al(ch);
    // The zero flag tells a key from no key; AL = 0 alone could also be the first byte of an
    // extended key.
    r.flags &= std::uint16_t(~Regs::kZero);
  } else {
    r.set_al(0);
    r.flags |= Regs::kZero;
  }
}

}  // namespace

// Functions below 3Bh leave the carry flag untouched; the file and directory handlers set or clear
// it themselves.
void DosService(Machine& m, Regs& r) {
  DosState& state = m.dos();
  switch (r.ah()) {
    case 0x02:
      TeletypeOutput(m, r.dl());
      r.set_al(r.dl());
      break;
    case 0x06:
      DirectConsole(m, r);
      break;
    case 0x07:
    // An extended key needs two of these calls, the second returning its scan code without
    // waiting.
    case 0x08: {
      std::uint8_t ch = 0;
      ConsoleChar(m, true, ch);
      r.set_al(ch);
      break;
    }
    case 0x0B: {
      std::uint16_t word;
      // A scan code still owed counts as input, or a program that polls first would miss the
      // second byte.
      r.set_al(state.pendingScan >= 0 || LookForKey(m, word) ? 0xFF : 0x00);
      break;
    }
    case 0x0E:
      // A number beyond Z is ignored, but the drive count is returned either way.
      if (ValidDrive(char('A' + r.dl()))) state.currentDrive = char('A' + r.dl());
      r.set_al(std::uint8_t(LogicalDriveCount()));
      break;
    case 0x19:
      r.set_al(std::uint8_t(state.currentDrive - 'A'));
      break;
    case 0x1A:
      // Just the address is kept. FindFirst and FindNext use whatever area is set when they are
      // called.
      state.dta = {r.ds, r.dx};
      break;
    case 0x2F:
      r.es = state.dta.seg;
      r.bx = state.dta.off;
      break;
    case 0x2A: {
      CivilTime t = m.clock().Now();
      r.cx = std::uint16_t(t.year);
      r.set_dh(std::uint8_t(t.month));
      r.set_dl(std::uint8_t(t.day));
      r.set_al(std::uint8_t(t.weekday));
      break;
    }
    case 0x2C: {
      m.NoteTimeOfDayRead();
      CivilTime t = m.clock().Now();
      r.set_ch(std::uint8_t(t.hour));
      r.set_cl(std::uint8_t(t.minute));
      r.set_dh(std::uint8_t(t.second));
      r.set_dl(std::uint8_t(t.hundredths));
      break;
    }
    case 0x36:
      FreeDiskSpace(m, r);
      break;
    case 0x3B:
      ChangeDirectory(m, r);
      break;
    case 0x3C:
      OpenFile(m, r, true);
      break;
    case 0x3D:
      OpenFile(m, r, false);
      break;
    case 0x3E:
      CloseHandle(m, r);
      break;
    case 0x3F:
      ReadHandle(m, r);
      break;
    case 0x40:
      WriteHandle(m, r);
      break;
    case 0x41:
      DeleteFile(m, r);
      break;
    case 0x42:
      SeekHandle(m, r);
      break;
    case 0x44:
      DeviceInformation(m, r);
      break;
    case 0x47:
      GetCurrentDirectory(m, r);
      break;
    case 0x4C:
      // No break follows, as control is not expected back; a return from Exit would run on into
      // FindFirst.
      Exit(r.al());
    case 0x4E:
      FindFirst(m, r);
      break;
    case 0x4F:
      FindNext(m, r);
      break;
    case 0x5C:
      LockRegion(m, r);
      break;
    case 0x68:
      CommitFile(m, r);
      break;
    // An unknown function is reported by number, such as "DOS function 57h", and the program gets
    // an ordinary DOS error and runs on.
    default: {
      char what[48];
      std::snprintf(what, sizeof what, "DOS function %02Xh", r.ah());
      m.Unemulated(what);
      Fail(r, kInvalidFunction);
    }
  }
}

}  // namespace pc
