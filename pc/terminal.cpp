#include "terminal.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "cp866.h"
#include "host/raw_terminal.h"
#include "machine.h"
#include "mouse_driver.h"
#include "renderer.h"

namespace pc {

namespace {

// Alternate screen, cursor hidden, keypad in application mode (so its keys
// can be told from the main block's); and back, mouse reports off.
constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b=\x1b[0m\x1b[2J";
constexpr char kLeave[] =
    "\x1b[0m\x1b[?25h\x1b[0 q\x1b>\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?1049l";
constexpr int kEscTimeoutMs = 40;
constexpr int kPollDrawIntervalMs = 50;
// Polls in a row with only the time of day read between them before the
// program is taken to wait for the clock.
constexpr int kClockPollsToSleep = 3;

std::int64_t HostMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// PC colour numbers (blue = 1, red = 4) to the terminal's (red = 1, blue = 4).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int AnsiForeground(int fg) { return fg < 8 ? 30 + kAnsiColour[fg] : 90 + kAnsiColour[fg - 8]; }
int AnsiBackground(int bg) { return bg < 8 ? 40 + kAnsiColour[bg] : 100 + kAnsiColour[bg - 8]; }

// The colours of `attr` where the terminal's differ from them (`shown` -1:
// not known, the attributes are reset and both are sent); the blink bit
// shows as a bright background.
void AppendAttribute(std::string& out, std::uint8_t attr, int shown) {
  int fg = attr & 15, bg = attr >> 4;
  bool sendFg = shown < 0 || (shown & 15) != fg;
  bool sendBg = shown < 0 || (shown >> 4) != bg;
  out += shown < 0 ? "\x1b[0;" : "\x1b[";
  if (sendFg) out += std::to_string(AnsiForeground(fg));
  if (sendFg && sendBg) out += ';';
  if (sendBg) out += std::to_string(AnsiBackground(bg));
  out += 'm';
}

void AppendMove(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

// How often a wait for a larger terminal looks at its size again.
constexpr int kSizeRecheckMs = 250;

// Block or underline, from how many scan lines the cursor covers.
bool IsBlockCursor(const TextScreen& s) { return (s.cursorEnd & 0x1F) - (s.cursorStart & 0x1F) >= 3; }

}  // namespace

TerminalFrontend::~TerminalFrontend() { host::GiveBackTerminal(); }

bool TerminalFrontend::Open(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "PC_FRONTEND=terminal needs a terminal on standard input and output";
    return false;
  }
  host::WatchTerminalSize();
  if (!host::TakeTerminal(host::RawMode::kScreen, kLeave, error)) return false;
  host::WriteToTerminal(kEnter, sizeof kEnter - 1);
  cleared_ = true;
  if (mouse_) host::WriteToTerminal(kMouseReportsOn, sizeof kMouseReportsOn - 1);
  return true;
}

bool TerminalFrontend::PlaceScreen() {
  int rows = TextScreen::kRows, columns = TextScreen::kColumns;
  host::TerminalSize(rows, columns);  // a terminal that does not say is taken as 80x25
  terminal_rows_ = rows;
  terminal_columns_ = columns;
  top_ = std::max(0, (rows - TextScreen::kRows) / 2);
  left_ = std::max(0, (columns - TextScreen::kColumns) / 2);
  placed_ = true;
  return rows >= TextScreen::kRows && columns >= TextScreen::kColumns;
}

void TerminalFrontend::ShowSizeNeeded() {
  std::string line = "This terminal is " + std::to_string(terminal_columns_) + "x" +
                     std::to_string(terminal_rows_) + "; the screen needs " +
                     std::to_string(TextScreen::kColumns) + "x" + std::to_string(TextScreen::kRows) +
                     " or more.";
  if (int(line.size()) > terminal_columns_) line.resize(std::size_t(std::max(terminal_columns_, 1)));
  std::string out = "\x1b[0m\x1b[2J\x1b[?25l\x1b[1;1H" + line;
  host::WriteToTerminal(out.data(), out.size());
  cleared_ = false;
}

void TerminalFrontend::WaitForRoom() {
  while (!PlaceScreen()) {
    ShowSizeNeeded();
    host::TerminalInput::Wait wait = decoder_.Read(kSizeRecheckMs);
    if (wait == host::TerminalInput::Wait::kClosed || wait == host::TerminalInput::Wait::kFailed) {
      host::GiveBackTerminal();
      raise(SIGHUP);
      return;
    }
    // Keys typed at the message would land on a screen nobody sees.
    while (decoder_.Next(true)) {
    }
    host::TakeTerminalSizeChange();
  }
}

bool TerminalFrontend::Draw(Machine& m) {
  if (!host::TerminalTaken()) return false;
  if (host::TakeTerminalSizeChange() || !placed_) {
    shown_.reset();
    shown_picture_.reset();
    if (!PlaceScreen()) {
      if (closing_) return false;
      WaitForRoom();
    }
  }
  last_draw_ms_ = HostMs();
  std::string out;
  if (m.video().ShowsGraphics())
    DrawGraphics(m, out);
  else
    DrawText(m, out);
  if (out.empty()) return false;
  host::WriteToTerminal(out.data(), out.size());
  return true;
}

void TerminalFrontend::DrawText(Machine& m, std::string& out) {
  TextScreen now = ReadShownScreen(m);
  bool full = !shown_;
  shown_picture_.reset();
  if (full) {
    // The terminal's state is not known: clear it (unless it was cleared
    // just now) and send everything.
    if (!cleared_) out += "\x1b[0m\x1b[2J";
    cleared_ = false;
    term_attr_ = term_row_ = term_col_ = -1;
    cursor_known_ = false;
  }
  for (int row = 0; row < TextScreen::kRows; ++row)
    for (int col = 0; col < TextScreen::kColumns; ++col) {
      int i = row * TextScreen::kColumns + col;
      if (!full && shown_->chars[i] == now.chars[i] && shown_->attrs[i] == now.attrs[i]) continue;
      if (row != term_row_ || col != term_col_) AppendMove(out, top_ + row, left_ + col);
      if (now.attrs[i] != term_attr_) {
        AppendAttribute(out, now.attrs[i], term_attr_);
        term_attr_ = now.attrs[i];
      }
      cp866::AppendUtf8(out, now.chars[i] ? cp866::GlyphToUnicode(now.chars[i]) : U' ');
      // After the last column the terminal's cursor waits to wrap: not known.
      term_row_ = col + 1 < TextScreen::kColumns ? row : -1;
      term_col_ = col + 1;
    }
  bool block = IsBlockCursor(now);
  // A hidden cursor stands where the PC's does too, where the screen takes its input.
  if (term_row_ != now.cursorRow || term_col_ != now.cursorColumn) {
    AppendMove(out, top_ + now.cursorRow, left_ + now.cursorColumn);
    term_row_ = now.cursorRow;
    term_col_ = now.cursorColumn;
  }
  if (now.cursorVisible) {
    if (!cursor_known_ || !cursor_visible_ || cursor_block_ != block) out += block ? "\x1b[2 q" : "\x1b[4 q";
    if (!cursor_known_ || !cursor_visible_) out += "\x1b[?25h";
  } else if (!cursor_known_ || cursor_visible_) {
    out += "\x1b[?25l";
  }
  cursor_known_ = true;
  cursor_visible_ = now.cursorVisible;
  if (now.cursorVisible) cursor_block_ = block;
  shown_ = now;
}

// Each cell an upper half block: its colour the upper picture row's, the
// cell's background the lower one's.
void TerminalFrontend::DrawGraphics(Machine& m, std::string& out) {
  HalfBlockScreen now = ScaleToHalfBlocks(RenderScreen(m), TextScreen::kColumns, TextScreen::kRows);
  bool full = !shown_picture_;
  shown_.reset();
  if (full) out += "\x1b[0m\x1b[2J\x1b[?25l";
  int colours = -1, atRow = -1, atCol = -1;
  for (int row = 0; row < now.rows; ++row)
    for (int col = 0; col < now.columns; ++col) {
      const HalfBlockCell& cell = now.At(col, row);
      if (!full && shown_picture_->At(col, row) == cell) continue;
      if (row != atRow || col != atCol) AppendMove(out, top_ + row, left_ + col);
      int pair = cell.bottom * 16 + cell.top;
      if (pair != colours) {
        AppendAttribute(out, std::uint8_t(pair), colours);
        colours = pair;
      }
      out += "\u2580";
      atRow = row;
      atCol = col + 1;
    }
  shown_picture_ = std::move(now);
  // The text screen's bookkeeping of the terminal starts afresh.
  term_attr_ = term_row_ = term_col_ = -1;
  cursor_known_ = false;
  cleared_ = false;
}

void TerminalFrontend::DeliverKeys(Machine& m, bool quiet) {
  while (auto key = decoder_.Next(quiet)) typed_.push_back(*key);
  while (!typed_.empty() && m.PushKey(typed_.front())) typed_.pop_front();
  DeliverMouse(m);
}

// The driver counts 640 units across and, in text modes, 8 units a row
// (in graphics modes the mode's lines); the screen stands at top_, left_.
void TerminalFrontend::DeliverMouse(Machine& m) {
  while (auto report = decoder_.NextMouse()) {
    int column = std::clamp(report->column - left_, 0, TextScreen::kColumns - 1);
    int row = std::clamp(report->row - top_, 0, TextScreen::kRows - 1);
    int lines = 200;
    if (m.video().ShowsGraphics()) {
      std::uint8_t mode = m.ReadByte(kBiosDataSeg, 0x49);
      lines = mode == 0x0F || mode == 0x10 ? 350 : mode == 0x11 || mode == 0x12 ? 480 : 200;
    }
    FeedMousePosition(m, column * 8, lines == 200 ? row * 8 : row * lines / TextScreen::kRows);
    FeedMouseButtons(m, report->buttons);
  }
}

void TerminalFrontend::ReadInput(Machine& m, int timeoutMs) {
  switch (decoder_.Read(timeoutMs)) {
    case host::TerminalInput::Wait::kInterrupted:
      if (host::TerminalSizeChanged()) Draw(m);
      return;
    case host::TerminalInput::Wait::kQuiet:
      // Quiet long enough: a pending Esc is the Esc key, not the start of a sequence.
      DeliverKeys(m, timeoutMs >= kEscTimeoutMs);
      return;
    case host::TerminalInput::Wait::kClosed:
    case host::TerminalInput::Wait::kFailed:
      // The terminal has gone away: end as a hang-up would.
      host::GiveBackTerminal();
      raise(SIGHUP);
      return;
    case host::TerminalInput::Wait::kBytes:
      DeliverKeys(m, false);
      return;
  }
}

void TerminalFrontend::Poll(Machine& m) {
  std::int64_t now = HostMs();
  if (now - last_draw_ms_ >= kPollDrawIntervalMs) Draw(m);
  DeliverKeys(m, false);
  // A program that does nothing but poll would keep the host busy: such
  // polls (the previous one found nothing a moment ago) wait a millisecond
  // for input, which is about how often a PC's keyboard could be asked. A
  // program that, between such polls, again and again only read the time of
  // day and left its screen alone waits for the clock, whose seconds its
  // time limits count: it sleeps until a key comes or the next second begins.
  bool spinning = now - last_empty_poll_ms_ < 1;
  bool clockOnly = m.timeOfDayReads() != time_reads_at_poll_ && m.otherServiceCalls() == services_at_poll_;
  clock_polls_ = spinning && clockOnly ? clock_polls_ + 1 : 0;
  int wait = spinning ? 1 : 0;
  if (clock_polls_ >= kClockPollsToSleep && !decoder_.HasPending() && !Draw(m))
    wait = int(1000 - m.clock().NowMs() % 1000) + 1;
  ReadInput(m, wait);
  if (decoder_.HasPending() && !m.KeyWaiting()) ReadInput(m, kEscTimeoutMs);
  time_reads_at_poll_ = m.timeOfDayReads();
  services_at_poll_ = m.otherServiceCalls();
  if (!m.KeyWaiting()) last_empty_poll_ms_ = HostMs();
}

void TerminalFrontend::WaitKey(Machine& m) {
  Draw(m);
  DeliverKeys(m, false);
  while (!m.KeyWaiting()) ReadInput(m, decoder_.HasPending() ? kEscTimeoutMs : -1);
}

void TerminalFrontend::Sleep(Machine& m, std::uint32_t ms) {
  Draw(m);
  std::int64_t until = HostMs() + ms;
  for (std::int64_t left = ms; left > 0; left = until - HostMs())
    ReadInput(m, int(decoder_.HasPending() && left > kEscTimeoutMs ? kEscTimeoutMs : left));
}

void TerminalFrontend::Beep(Machine& m) {
  (void)m;
  if (host::TerminalTaken()) host::WriteToTerminal("\a", 1);
}

void TerminalFrontend::Report(Machine& m, const std::string& message) {
  (void)m;
  reports_ += message + "\n";
}

void TerminalFrontend::Suspend(Machine& m) {
  Draw(m);
  host::GiveBackTerminal();
}

void TerminalFrontend::Resume(Machine& m) {
  if (host::TerminalTaken()) return;
  std::string error;
  if (!host::TakeTerminal(host::RawMode::kScreen, kLeave, error)) {
    reports_ += error + "\n";
    return;
  }
  host::WriteToTerminal(kEnter, sizeof kEnter - 1);
  if (mouse_) host::WriteToTerminal(kMouseReportsOn, sizeof kMouseReportsOn - 1);
  // The child may have left anything on the terminal, and its size may have
  // changed: everything is drawn again where it now belongs.
  cleared_ = true;
  placed_ = false;
  shown_.reset();
  shown_picture_.reset();
  term_attr_ = term_row_ = term_col_ = -1;
  cursor_known_ = false;
  Draw(m);
}

void TerminalFrontend::Close(Machine& m, int code) {
  (void)code;
  closing_ = true;
  Draw(m);
  host::GiveBackTerminal();
  if (!reports_.empty()) std::fputs(reports_.c_str(), stderr);
  reports_.clear();
}

}  // namespace pc
