#include "terminal.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "cp866.h"
#include "host/raw_terminal.h"
#include "machine.h"
#include "renderer.h"

namespace pc {

namespace {

// Alternate screen, cursor hidden, keypad in application mode (so its keys
// can be told from the main block's); and back.
constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b=\x1b[0m\x1b[2J";
constexpr char kLeave[] = "\x1b[0m\x1b[?25h\x1b[0 q\x1b>\x1b[?1049l";
constexpr int kEscTimeoutMs = 40;
constexpr int kPollDrawIntervalMs = 50;

std::int64_t HostMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// PC colour numbers (blue = 1, red = 4) to the terminal's (red = 1, blue = 4).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendAttribute(std::string& out, std::uint8_t attr) {
  int fg = attr & 15, bg = attr >> 4;  // the blink bit shows as a bright background
  out += "\x1b[0;";
  out += std::to_string(fg < 8 ? 30 + kAnsiColour[fg] : 90 + kAnsiColour[fg - 8]);
  out += ';';
  out += std::to_string(bg < 8 ? 40 + kAnsiColour[bg] : 100 + kAnsiColour[bg - 8]);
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
  std::string line = "This terminal is " + std::to_string(terminal_columns_) + "x" + std::to_string(terminal_rows_) +
                     "; the screen needs " + std::to_string(TextScreen::kColumns) + "x" +
                     std::to_string(TextScreen::kRows) + " or more.";
  if (int(line.size()) > terminal_columns_) line.resize(std::size_t(std::max(terminal_columns_, 1)));
  std::string out = "\x1b[0m\x1b[2J\x1b[?25l\x1b[1;1H" + line;
  host::WriteToTerminal(out.data(), out.size());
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

void TerminalFrontend::Draw(Machine& m) {
  if (!host::TerminalTaken()) return;
  if (host::TakeTerminalSizeChange() || !placed_) {
    shown_.reset();
    shown_picture_.reset();
    if (!PlaceScreen()) {
      if (closing_) return;
      WaitForRoom();
    }
  }
  last_draw_ms_ = HostMs();
  std::string out;
  if (m.video().ShowsGraphics()) DrawGraphics(m, out);
  else DrawText(m, out);
  if (!out.empty()) host::WriteToTerminal(out.data(), out.size());
}

void TerminalFrontend::DrawText(Machine& m, std::string& out) {
  TextScreen now = ReadShownScreen(m);
  bool full = !shown_;
  shown_picture_.reset();
  if (full) out += "\x1b[0m\x1b[2J";
  int attr = -1, atRow = -1, atCol = -1;
  for (int row = 0; row < TextScreen::kRows; ++row)
    for (int col = 0; col < TextScreen::kColumns; ++col) {
      int i = row * TextScreen::kColumns + col;
      if (!full && shown_->chars[i] == now.chars[i] && shown_->attrs[i] == now.attrs[i]) continue;
      if (row != atRow || col != atCol) AppendMove(out, top_ + row, left_ + col);
      if (now.attrs[i] != attr) {
        attr = now.attrs[i];
        AppendAttribute(out, std::uint8_t(attr));
      }
      cp866::AppendUtf8(out, now.chars[i] ? cp866::GlyphToUnicode(now.chars[i]) : U' ');
      atRow = row;
      atCol = col + 1;
    }
  bool cursorChanged = full || shown_->cursorVisible != now.cursorVisible || shown_->cursorRow != now.cursorRow ||
                       shown_->cursorColumn != now.cursorColumn || IsBlockCursor(*shown_) != IsBlockCursor(now);
  if (cursorChanged || !out.empty()) {
    if (now.cursorVisible) {
      AppendMove(out, top_ + now.cursorRow, left_ + now.cursorColumn);
      out += IsBlockCursor(now) ? "\x1b[2 q" : "\x1b[4 q";
      out += "\x1b[?25h";
    } else {
      out += "\x1b[?25l";
    }
  }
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
        colours = pair;
        AppendAttribute(out, std::uint8_t(pair));
      }
      out += "\u2580";
      atRow = row;
      atCol = col + 1;
    }
  shown_picture_ = std::move(now);
}

void TerminalFrontend::DeliverKeys(Machine& m, bool quiet) {
  while (auto key = decoder_.Next(quiet)) typed_.push_back(*key);
  while (!typed_.empty() && m.PushKey(typed_.front())) typed_.pop_front();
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
  // for input, which is about how often a PC's keyboard could be asked.
  bool spinning = now - last_empty_poll_ms_ < 1;
  ReadInput(m, spinning ? 1 : 0);
  if (decoder_.HasPending() && !m.KeyWaiting()) ReadInput(m, kEscTimeoutMs);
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

void TerminalFrontend::Close(Machine& m, int code) {
  (void)code;
  closing_ = true;
  Draw(m);
  host::GiveBackTerminal();
  if (!reports_.empty()) std::fputs(reports_.c_str(), stderr);
  reports_.clear();
}

}  // namespace pc
