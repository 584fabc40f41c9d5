// Turns the bytes a terminal sends (xterm, VTE, tmux, the Linux console)
// into BIOS key words: escape sequences of the cursor, editing and function
// keys with their Shift, Ctrl and Alt forms, control characters, and UTF-8
// text (Cyrillic becomes CP866 with the scan code of its key).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "host/terminal_input.h"

namespace pc {

// A mouse report of the terminal (xterm's SGR form, "Esc [ < b ; x ; y M"
// or "... m"): the cell, counted from 0, and the buttons held after it.
struct TerminalMouseReport {
  int column = 0, row = 0;
  std::uint16_t buttons = 0;  // 1 left, 2 right, 4 middle
};

// Reads an item as an SGR mouse report; false when it is none (or a wheel
// turn, which has no button of the driver). `held` is the buttons held
// before the report: a release names only the button let go.
bool SgrMouseReport(const host::TerminalItem& item, std::uint16_t held, TerminalMouseReport& report);

// Switching the terminal's mouse reports (every button and every movement,
// in the SGR form) on and off.
constexpr char kMouseReportsOn[] = "\x1b[?1003h\x1b[?1006h";
constexpr char kMouseReportsOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";

class TerminalKeyDecoder {
 public:
  void Feed(std::string_view bytes) { input_.Feed(bytes); }
  // Reads what standard input holds into the decoder (see host::TerminalInput::Read).
  host::TerminalInput::Wait Read(int timeoutMs) { return input_.Read(timeoutMs, kReadChunk); }

  // The next key of the input, or nothing when the input holds no complete
  // key. A lone Esc (or an unfinished sequence) counts as the Esc key only
  // when `quiet` says no more bytes came for a while.
  std::optional<std::uint16_t> Next(bool quiet);

  // Bytes are waiting that may still become a key.
  bool HasPending() const { return input_.HasPending(); }

  // The mouse reports that came among the keys taken so far, oldest first.
  std::optional<TerminalMouseReport> NextMouse();

 private:
  std::deque<TerminalMouseReport> mouse_;
  std::uint16_t held_ = 0;
  static constexpr std::size_t kReadChunk = 256;
  host::TerminalInput input_;
};

}  // namespace pc
