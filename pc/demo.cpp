// pc_demo: a small program for trying the stand-in PC and its front ends.
// It writes a few lines through the BIOS and DOS, waits for a key, shows
// the key word and ends. Arguments: an exit code to end with; "crash" to
// end by a fault after the key; "throw" to end by an uncaught exception; "port" to read
// a port the stand-in lacks; "poll" to look for the key by polling,
// showing the tick count meanwhile; "keys" to show every key with the DOS
// time it was read at, until Esc.
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "cp866.h"
#include "dos.h"
#include "machine.h"

namespace {

void Teletype(const std::string& cp866Text) {
  for (char c : cp866Text) {
    pc::Regs r;
    r.ax = std::uint16_t(0x0E00 | std::uint8_t(c));
    pc::TheMachine().Interrupt(0x10, r);
  }
}

void WriteStdout(const std::string& cp866Text) {
  std::uint16_t done = 0;
  pc::DosWrite(1, cp866Text.data(), std::uint16_t(cp866Text.size()), done);
}

void ColouredLine(int row, const std::string& cp866Text, std::uint8_t attr) {
  pc::Machine& m = pc::TheMachine();
  for (std::size_t i = 0; i < cp866Text.size(); ++i) {
    pc::Regs r;
    r.ax = 0x0200;
    r.dx = std::uint16_t(row << 8 | i);
    m.Interrupt(0x10, r);
    r.ax = std::uint16_t(0x0900 | std::uint8_t(cp866Text[i]));
    r.bx = attr;
    r.cx = 1;
    m.Interrupt(0x10, r);
  }
}

}  // namespace

int main(int argc, char** argv) {
  pc::Boot(argc, argv);
  pc::Machine& m = pc::TheMachine();
  WriteStdout(cp866::Text("pc_demo: line one through DOS\r\n"));
  Teletype(cp866::Text("pc_demo: строка два через BIOS\r\n"));
  ColouredLine(3, cp866::Text("pc_demo: yellow on blue"), 0x1E);
  pc::Regs r;
  r.ax = 0x0200;
  r.dx = 0x0500;
  m.Interrupt(0x10, r);
  WriteStdout(cp866::Text("Press a key..."));
  std::string arg = argc > 1 ? argv[1] : "";
  if (arg == "poll") {
    for (;;) {
      r.ax = 0x0100;
      m.Interrupt(0x16, r);
      if (!r.zero()) break;
      char ticks[32];
      std::snprintf(ticks, sizeof ticks, "ticks %u",
                    m.ReadWord(0x40, 0x6C) | unsigned(m.ReadWord(0x40, 0x6E)) << 16);
      ColouredLine(10, ticks, 0x07);
    }
  }
  if (arg == "keys") {
    do {
      r.ax = 0x0000;
      m.Interrupt(0x16, r);
      pc::DosTime t = pc::DosGetTime();
      char line[48];
      std::snprintf(line, sizeof line, "\r\nkey %04X at %02d:%02d:%02d.%02d", r.ax, t.hour, t.minute,
                    t.second, t.hundredths);
      WriteStdout(line);
    } while (r.ax != 0x011B);
    pc::Exit(0);
  }
  r.ax = 0x0000;
  m.Interrupt(0x16, r);
  char text[32];
  std::snprintf(text, sizeof text, "\r\nkey %04X\r\n", r.ax);
  WriteStdout(text);
  if (arg == "crash") std::raise(SIGSEGV);
  if (arg == "port") m.In(0x60);
  if (arg == "throw") throw std::runtime_error("pc_demo: thrown on purpose");
  pc::Exit(arg.empty() ? 0 : std::atoi(arg.c_str()));
}
