// The terminal front end: the text page drawn in a UTF-8 terminal (the
// alternate screen, 16 colours, only changed cells redrawn, the hardware
// cursor and its shape) and keys read from it in raw mode. A graphics screen
// is drawn scaled into the same 80x25 cells with half blocks, two picture
// rows a cell, again only where it changed. A terminal larger
// than 80x25 shows the screen in its middle; a smaller one shows a line with
// the size needed until it is made large enough (keys typed meanwhile are
// dropped). The terminal is
// put back as it was on every way out: a normal end, any exit code, a crash,
// SIGINT, SIGTERM or SIGHUP, and an uncaught exception.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "frontend.h"
#include "half_blocks.h"
#include "terminal_keys.h"
#include "text_screen.h"

namespace pc {

class TerminalFrontend : public Frontend {
 public:
  // With `mouse`, the terminal's mouse reports are switched on while the
  // program runs and fed to the mouse driver.
  explicit TerminalFrontend(bool mouse = false) : mouse_(mouse) {}
  ~TerminalFrontend() override;
  // Takes over the terminal on standard input and output; false with
  // `error` set when they are not a terminal.
  bool Open(std::string& error);

  void Poll(Machine& m) override;
  void WaitKey(Machine& m) override;
  void Sleep(Machine& m, std::uint32_t ms) override;
  void Beep(Machine& m) override;
  // Kept until the terminal is given back, so they are not lost on the
  // alternate screen.
  void Report(Machine& m, const std::string& message) override;
  void Close(Machine& m, int code) override;
  // Leaves raw mode, the alternate screen and the mouse reports for a child
  // program; Resume takes them back and redraws every cell.
  void Suspend(Machine& m) override;
  void Resume(Machine& m) override;

 private:
  // Brings the terminal up to the screen; false when nothing had to be sent.
  bool Draw(Machine& m);
  void DrawText(Machine& m, std::string& out);
  void DrawGraphics(Machine& m, std::string& out);
  // Where the screen stands in the terminal; false when the terminal is too small.
  bool PlaceScreen();
  void ShowSizeNeeded();
  // Waits, showing the size needed, until the terminal can hold the screen.
  void WaitForRoom();
  // Reads what the terminal sent within `timeoutMs` (-1: until something
  // comes) and puts the keys into the buffer.
  void ReadInput(Machine& m, int timeoutMs);
  void DeliverKeys(Machine& m, bool quiet);
  // The mouse reports among what came, as the driver's position and buttons.
  void DeliverMouse(Machine& m);

  TerminalKeyDecoder decoder_;
  std::deque<std::uint16_t> typed_;  // keys the full BIOS buffer could not take yet
  std::optional<TextScreen> shown_;
  std::optional<HalfBlockScreen> shown_picture_;
  std::int64_t last_draw_ms_ = 0;
  std::int64_t last_empty_poll_ms_ = 0;
  // The machine's counts at the last poll, and how many polls in a row had
  // only time-of-day reads between them.
  std::uint64_t time_reads_at_poll_ = 0, services_at_poll_ = 0;
  int clock_polls_ = 0;
  std::string reports_;
  // What the terminal shows besides the cells: its colours (-1 not known),
  // where its cursor stands (-1 not known), the cursor's shape and whether it
  // is shown; whether it has just been cleared.
  int term_attr_ = -1, term_row_ = -1, term_col_ = -1;
  bool cursor_known_ = false, cursor_visible_ = false, cursor_block_ = false;
  bool cleared_ = false;
  bool mouse_ = false;
  bool placed_ = false;
  bool closing_ = false;
  int top_ = 0, left_ = 0;
  int terminal_rows_ = 0, terminal_columns_ = 0;
};

}  // namespace pc
