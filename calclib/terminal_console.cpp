// The standard console: output records to standard output, lines from
// standard input. In a terminal the lines are read through a small line
// editor of our own (raw mode), so Enter never scrolls the screen and
// Ctrl-Z / Ctrl-D end the input as Ctrl-Z did at the original's prompts.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console.h"
#include "cp866.h"
#include "host/raw_terminal.h"
#include "host/terminal_input.h"
#include "programs/output_file.h"
#include "typed_line.h"

namespace calclib {

namespace {

// Raw mode lasts from the first line read to the end of the program, so keys
// typed ahead are neither echoed by the terminal nor lost: the editor takes
// and shows them at the next prompt.
// What is written when the terminal is given back, on every way out (an
// interrupt included): normal colours, and a fresh line below the
// program's 24 rows, or the next row when the screen was just cleared. Both
// texts are as long, as the terminal layer takes the length once.
constexpr char kLeaveBelowScreen[] = "\x1b[0m\x1b[24;1H\r\n";
constexpr char kLeaveOnClearedScreen[] = "\x1b[0m\x1b[0m\x1b[m\r\n";
static_assert(sizeof kLeaveBelowScreen == sizeof kLeaveOnClearedScreen);
char g_leave[sizeof kLeaveBelowScreen];

void LeaveBelowTheScreen(bool screenBlank) {
  std::memcpy(g_leave, screenBlank ? kLeaveOnClearedScreen : kLeaveBelowScreen, sizeof g_leave);
}

bool EnterRawMode() {
  if (host::TerminalTaken()) return true;
  std::string error;
  return host::TakeTerminal(host::RawMode::kKeys, g_leave, error);
}

class StdioConsole final : public Console {
 public:
  StdioConsole() : cp866Output_(Cp866Output()), input_(cp866Output_ ? Text::kSingleBytes : Text::kUtf8) {
    LeaveBelowTheScreen(screenBlank_);
    const char* pause = std::getenv("CALC_PAUSE");
    pauses_ = !(pause && std::strcmp(pause, "0") == 0);
  }
  // A program that returns from main without End still shows all it wrote.
  ~StdioConsole() override { FlushOutput(); }

  void Write(std::string_view bytes) override {
    if (!sizeChecked_) {
      sizeChecked_ = true;
      WaitForScreenSize();
    }
    NoteBlankScreen(bytes);
    if (cp866Output_) {
      WriteRaw(bytes);
    } else {
      cp866::AppendToUtf8(pending_, bytes);
    }
  }

  ReadStatus ReadLine(std::string& line) override {
    const bool terminal = inputIsTerminal_ && EnterRawMode();
    // A line from a pipe or file shows the screen first only when the
    // program has to wait for it (see NextPipedByte).
    if (terminal) FlushOutput();
    const ReadStatus status = terminal ? EditLine(line) : ReadPipedLine(line);
    if (status != ReadStatus::kError) {
      failedReads_ = 0;
      return status;
    }
    // A failed read is reported and the line asked again; an input that
    // keeps failing (closed, a directory, a terminal that is gone) would be
    // asked for ever, so the program ends with a failure instead.
    if (++failedReads_ < kFailedReadLimit) return status;
    const int error = errno;
    FlushOutput();
    std::fprintf(stderr, "\nstandard input cannot be read: %s\n", std::strerror(error));
    End(1);
  }

  void Pause(std::int64_t milliseconds) override {
    if (pauses_ && milliseconds > 0) {
      FlushOutput();
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
  }

  [[noreturn]] void End(int status) override {
    // The screen is complete before anything goes to standard error; the
    // files written are put in place (or, after a failure, removed) before
    // the program goes.
    FlushOutput();
    status = calcprog::EndOutputFiles(status);
    if (host::TerminalTaken()) {
      host::GiveBackTerminal();  // writes g_leave
    } else if (isatty(STDOUT_FILENO)) {
      WriteRaw(g_leave);
    }
    FlushOutput();
    std::exit(status);
  }

 private:
  // A terminal smaller than the program's 80x24 screen wraps its texts mid-word:
  // the program says what it needs and waits until the terminal is made large
  // enough, or Enter says to go on as it is.
  void WaitForScreenSize() {
    constexpr int kRows = 24, kColumns = 80, kRecheckMilliseconds = 250;
    int rows = 0, columns = 0;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || !host::TerminalSize(rows, columns)) return;
    if (rows >= kRows && columns >= kColumns) return;
    if (!EnterRawMode()) return;
    host::WatchTerminalSize();
    const std::string sizeNeeded = std::to_string(kColumns) + "x" + std::to_string(kRows);
    const std::string sizeNow = std::to_string(columns) + "x" + std::to_string(rows);
    const std::string message =
        cp866::Text("Программе нужен терминал не меньше " + sizeNeeded + " знаков, а этот - " + sizeNow +
                    ".\r\n" + "Увеличьте окно или нажмите Enter, чтобы продолжить так.");
    WriteRaw("\r\n");
    WriteRaw(cp866Output_ ? message : cp866::ToUtf8(message));
    FlushOutput();
    for (;;) {
      const host::TerminalInput::Wait wait = input_.Read(kRecheckMilliseconds, 1);
      if (wait == host::TerminalInput::Wait::kClosed || wait == host::TerminalInput::Wait::kFailed) return;
      while (std::optional<host::TerminalItem> item = input_.Next(false)) {
        if (item->kind == host::TerminalItem::Kind::kControl &&
            (item->character == '\r' || item->character == '\n'))
          return;
      }
      if (host::TerminalSize(rows, columns) && rows >= kRows && columns >= kColumns) return;
    }
  }

  // Where the last "clear the screen" sequence of a record starts (npos when
  // it has none), found by its escape characters, which are few.
  static std::size_t LastClear(std::string_view bytes) {
    constexpr std::string_view kClearScreen = "\x1b[2J";
    std::size_t end = bytes.size();
    while (const void* found = end == 0 ? nullptr : memrchr(bytes.data(), '\x1b', end)) {
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
      if (bytes.substr(at, kClearScreen.size()) == kClearScreen) return at;
      end = at;
    }
    return std::string_view::npos;
  }

  // Whether nothing but blanks was written since the screen was last cleared.
  void NoteBlankScreen(std::string_view bytes) {
    constexpr std::string_view kClearScreen = "\x1b[2J";
    const std::size_t clear = LastClear(bytes);
    const std::size_t after = clear == std::string_view::npos ? 0 : clear + kClearScreen.size();
    const bool onlyBlanksAfter = bytes.find_first_not_of(' ', after) == std::string_view::npos;
    const bool wasBlank = screenBlank_;
    if (clear != std::string_view::npos) {
      screenBlank_ = onlyBlanksAfter;
    } else if (!onlyBlanksAfter) {
      screenBlank_ = false;
    }
    if (screenBlank_ != wasBlank) LeaveBelowTheScreen(screenBlank_);
  }

  // Output is gathered and sent in one write when the program waits (a line
  // read, a pause) or ends, so a screen goes out whole rather than record by
  // record; the line editor sends each change as it is made.
  void WriteRaw(std::string_view bytes) { pending_.append(bytes); }

  void FlushOutput() {
    if (!pending_.empty()) {
      std::fwrite(pending_.data(), 1, pending_.size(), stdout);
      pending_.clear();
    }
    std::fflush(stdout);
  }

  // A plain line from a pipe or file, echoed as it would appear when typed.
  // The next byte from a pipe or file, kPipeEnd at its end (which stays), or
  // kPipeFailed when reading failed (errno says why; the next call reads
  // again). The input is read in blocks; what was written goes out before
  // the program waits for the next block, so a screen is complete whenever
  // the program waits for input, and lines typed ahead take no write each.
  static constexpr int kPipeEnd = -1, kPipeFailed = -2;
  int NextPipedByte() {
    if (pipedNext_ == pipedEnd_) {
      if (pipeEnded_) return kPipeEnd;
      FlushOutput();
      const ssize_t got = read(STDIN_FILENO, piped_, sizeof piped_);
      if (got < 0) return kPipeFailed;
      if (got == 0) {
        pipeEnded_ = true;
        return kPipeEnd;
      }
      pipedNext_ = 0;
      pipedEnd_ = static_cast<std::size_t>(got);
    }
    return static_cast<unsigned char>(piped_[pipedNext_++]);
  }

  ReadStatus ReadPipedLine(std::string& line) {
    std::string raw;
    int ch = 0;
    bool any = false;
    while ((ch = NextPipedByte()) >= 0) {
      any = true;
      if (ch == '\n') break;
      raw += static_cast<char>(ch);
    }
    if (ch == kPipeFailed) return ReadStatus::kError;
    if (!any) return ReadStatus::kEndOfInput;
    std::optional<std::string> typed = AsTyped(cp866Output_ ? raw : cp866::FromUtf8(raw));
    if (!typed) return ReadStatus::kEndOfInput;
    line = *typed;
    Write(line);
    return ReadStatus::kLine;
  }

  // The next key group from the terminal; kLine when one came.
  ReadStatus ReadItem(host::TerminalItem& item) {
    // The gap after which an Esc with nothing behind it is the Esc key.
    constexpr int kSequenceGapMilliseconds = 50;
    bool quiet = false;
    for (;;) {
      if (std::optional<host::TerminalItem> next = input_.Next(quiet)) {
        item = std::move(*next);
        return ReadStatus::kLine;
      }
      // Keys are taken one byte at a time, so what follows the line stays
      // with the terminal until it is asked for.
      const host::TerminalInput::Wait wait =
          input_.Read(input_.HasPending() ? kSequenceGapMilliseconds : -1, 1);
      quiet = wait == host::TerminalInput::Wait::kQuiet;
      if (wait == host::TerminalInput::Wait::kClosed) return ReadStatus::kEndOfInput;
      if (wait == host::TerminalInput::Wait::kFailed) return ReadStatus::kError;
    }
  }

  // The characters of the line being edited, each as the bytes it is shown
  // with (one CP866 byte, or its UTF-8 form).
  void ShowFrom(const std::vector<std::string>& chars, std::size_t from, bool eraseOneMore) {
    std::string out;
    for (std::size_t i = from; i < chars.size(); ++i) out += chars[i];
    std::size_t back = chars.size() - from;
    if (eraseOneMore) {
      out += ' ';
      ++back;
    }
    if (back > 0) out += "\x1b[" + std::to_string(back) + "D";
    WriteRaw(out);
    FlushOutput();
  }

  ReadStatus EditLine(std::string& line) {
    std::vector<std::string> chars;  // shown form of each character
    std::size_t cursor = 0;
    host::TerminalItem item;
    for (;;) {
      if (const ReadStatus status = ReadItem(item); status != ReadStatus::kLine) return status;
      if (item.alt) continue;  // a key typed with Alt, or right after Esc
      switch (item.kind) {
        case host::TerminalItem::Kind::kControl:
          if (item.character == '\r' || item.character == '\n') return TakeLine(chars, line);
          if (item.character == 0x04 || item.character == 0x1A) return ReadStatus::kEndOfInput;
          if (item.character == 0x7F || item.character == 0x08) Erase(chars, cursor);
          break;
        case host::TerminalItem::Kind::kCharacter:
          Insert(item.bytes, chars, cursor);
          break;
        case host::TerminalItem::Kind::kCsi:
        case host::TerminalItem::Kind::kSs3:
          if (item.parameters.empty()) Move(item.final, chars, cursor);
          break;
        default:  // the Esc key and other keys do nothing
          break;
      }
    }
  }

  ReadStatus TakeLine(const std::vector<std::string>& chars, std::string& line) const {
    std::string utf8OrBytes;
    for (const std::string& ch : chars) utf8OrBytes += ch;
    line = cp866Output_ ? utf8OrBytes : cp866::FromUtf8(utf8OrBytes);
    return ReadStatus::kLine;
  }

  // Backspace: the character before the cursor goes.
  void Erase(std::vector<std::string>& chars, std::size_t& cursor) {
    if (cursor == 0) return;
    --cursor;
    chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(cursor));
    WriteRaw("\x1b[D");
    ShowFrom(chars, cursor, true);
  }

  void Insert(const std::string& bytes, std::vector<std::string>& chars, std::size_t& cursor) {
    std::string shown = bytes;
    // Shown as it will be taken: a character outside code page 866 as '?'.
    if (!cp866Output_ && static_cast<unsigned char>(bytes[0]) >= 0x80)
      shown = cp866::ToUtf8(cp866::FromUtf8(shown));
    if (chars.size() >= kTypedLineLimit) return;
    chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(cursor), shown);
    ++cursor;
    WriteRaw(shown);
    ShowFrom(chars, cursor, false);
  }

  // Left and Right move within the line.
  void Move(char final, const std::vector<std::string>& chars, std::size_t& cursor) {
    if (final == 'D' && cursor > 0) {
      --cursor;
      WriteRaw("\x1b[D");
    } else if (final == 'C' && cursor < chars.size()) {
      ++cursor;
      WriteRaw("\x1b[C");
    }
    FlushOutput();
  }

  // Reads in a row that may fail before the input counts as lost.
  static constexpr int kFailedReadLimit = 3;

  using Text = host::TerminalInput::Text;

  static bool Cp866Output() {
    const char* encoding = std::getenv("CALC_ENCODING");
    return encoding && std::strcmp(encoding, "cp866") == 0;
  }

  bool cp866Output_ = false;
  bool inputIsTerminal_ = isatty(STDIN_FILENO) != 0;
  host::TerminalInput input_;
  bool pauses_ = true;
  int failedReads_ = 0;
  bool screenBlank_ = true;
  bool sizeChecked_ = false;
  std::string pending_;  // output not yet sent
  char piped_[4096];     // input from a pipe or file not yet taken
  std::size_t pipedNext_ = 0, pipedEnd_ = 0;
  bool pipeEnded_ = false;
};

}  // namespace

Console& StandardConsole() {
  static StdioConsole console;
  return console;
}

}  // namespace calclib
