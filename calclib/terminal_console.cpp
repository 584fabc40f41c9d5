// The standard console: output records to standard output, lines from
// standard input. In a terminal the lines are read through a small line
// editor of our own (raw mode), so Enter never scrolls the screen and
// Ctrl-Z / Ctrl-D end the input as Ctrl-Z did at the original's prompts.
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "console.h"
#include "cp866.h"
#include "typed_line.h"

namespace calclib {

namespace {

// The terminal's settings while the editor has it in raw mode; the signal
// handlers and the exit path put them back.
struct TerminalGuard {
  termios saved{};
  volatile sig_atomic_t raw = 0;
  bool handlersInstalled = false;
};

TerminalGuard& Guard() {
  static TerminalGuard guard;
  return guard;
}

void RestoreTerminal() {
  TerminalGuard& guard = Guard();
  if (guard.raw) {
    tcsetattr(STDIN_FILENO, TCSANOW, &guard.saved);
    guard.raw = 0;
  }
}

// The signals that end the program, including those of a run-time fault,
// after which the terminal must not be left in raw mode.
constexpr int kRestoredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
                                    SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

void OnSignal(int signo) {
  RestoreTerminal();
  signal(signo, SIG_DFL);
  raise(signo);
}

void InstallHandlers() {
  TerminalGuard& guard = Guard();
  if (guard.handlersInstalled) return;
  guard.handlersInstalled = true;
  for (int signo : kRestoredSignals) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signo, &action, nullptr);
  }
  std::atexit(RestoreTerminal);
}

// Raw mode lasts from the first line read to the end of the program, so keys
// typed ahead are neither echoed by the terminal nor lost: the editor takes
// and shows them at the next prompt.
bool EnterRawMode() {
  TerminalGuard& guard = Guard();
  if (guard.raw) return true;
  InstallHandlers();
  if (tcgetattr(STDIN_FILENO, &guard.saved) != 0) return false;
  termios raw = guard.saved;
  raw.c_lflag &= ~(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~(ICRNL | INLCR | IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;  // Ctrl-Z arrives as a key
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return false;
  guard.raw = 1;
  return true;
}

class StdioConsole final : public Console {
 public:
  StdioConsole() {
    const char* encoding = std::getenv("CALC_ENCODING");
    cp866Output_ = encoding && std::strcmp(encoding, "cp866") == 0;
    const char* pause = std::getenv("CALC_PAUSE");
    pauses_ = !(pause && std::strcmp(pause, "0") == 0);
  }

  void Write(std::string_view bytes) override {
    if (cp866Output_) {
      WriteRaw(bytes);
    } else {
      WriteRaw(cp866::ToUtf8(bytes));
    }
  }

  ReadStatus ReadLine(std::string& line) override {
    std::fflush(stdout);
    const ReadStatus status =
        isatty(STDIN_FILENO) && EnterRawMode() ? EditLine(line) : ReadPipedLine(line);
    if (status != ReadStatus::kError) {
      failedReads_ = 0;
      return status;
    }
    // A failed read is reported and the line asked again; an input that
    // keeps failing (closed, a directory, a terminal that is gone) would be
    // asked for ever, so the program ends with a failure instead.
    if (++failedReads_ < kFailedReadLimit) return status;
    const int error = errno;
    std::fprintf(stderr, "\nstandard input cannot be read: %s\n", std::strerror(error));
    End(1);
  }

  void Pause(std::int64_t milliseconds) override {
    if (pauses_ && milliseconds > 0) {
      std::fflush(stdout);
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
  }

  [[noreturn]] void End(int status) override {
    RestoreTerminal();
    // Leave a person's terminal in its normal colours on a fresh line.
    if (isatty(STDOUT_FILENO)) WriteRaw("\x1b[0m\r\n");
    std::fflush(stdout);
    std::exit(status);
  }

 private:
  void WriteRaw(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
  }

  // A plain line from a pipe or file, echoed as it would appear when typed.
  ReadStatus ReadPipedLine(std::string& line) {
    std::string raw;
    int ch = 0;
    bool any = false;
    while ((ch = std::getc(stdin)) != EOF) {
      any = true;
      if (ch == '\n') break;
      raw += static_cast<char>(ch);
    }
    if (ch == EOF && std::ferror(stdin)) {
      std::clearerr(stdin);  // so that the next line is really read again
      return ReadStatus::kError;
    }
    if (!any) return ReadStatus::kEndOfInput;
    std::optional<std::string> typed = AsTyped(cp866Output_ ? raw : cp866::FromUtf8(raw));
    if (!typed) return ReadStatus::kEndOfInput;
    line = *typed;
    Write(line);
    return ReadStatus::kLine;
  }

  // One key from the terminal: 0 and false at end of file or error.
  bool ReadByte(unsigned char& byte, bool& error) {
    for (;;) {
      ssize_t got = read(STDIN_FILENO, &byte, 1);
      if (got == 1) return true;
      if (got < 0 && errno == EINTR) continue;
      error = got < 0;
      return false;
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
  }

  ReadStatus EditLine(std::string& line) {
    std::vector<std::string> chars;  // shown form of each character
    std::size_t cursor = 0;
    bool error = false;
    unsigned char byte = 0;
    for (;;) {
      if (!ReadByte(byte, error)) return error ? ReadStatus::kError : ReadStatus::kEndOfInput;
      if (byte == '\r' || byte == '\n') break;
      if (byte == 0x04 || byte == 0x1A) return ReadStatus::kEndOfInput;
      if (byte == 0x7F || byte == 0x08) {
        if (cursor == 0) continue;
        --cursor;
        chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(cursor));
        WriteRaw("\x1b[D");
        ShowFrom(chars, cursor, true);
        continue;
      }
      if (byte == 0x1B) {
        HandleEscape(chars, cursor);
        continue;
      }
      if (byte < 0x20) continue;
      std::string shown(1, static_cast<char>(byte));
      if (!cp866Output_ && byte >= 0x80) {
        if (!ReadUtf8Tail(byte, shown)) continue;
        // Shown as it will be taken: a character outside code page 866 as '?'.
        shown = cp866::ToUtf8(cp866::FromUtf8(shown));
      }
      if (chars.size() >= kTypedLineLimit) continue;
      chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(cursor), shown);
      ++cursor;
      WriteRaw(shown);
      ShowFrom(chars, cursor, false);
    }
    std::string utf8OrBytes;
    for (const std::string& ch : chars) utf8OrBytes += ch;
    line = cp866Output_ ? utf8OrBytes : cp866::FromUtf8(utf8OrBytes);
    return ReadStatus::kLine;
  }

  // The continuation bytes of a UTF-8 character whose first byte is `lead`.
  bool ReadUtf8Tail(unsigned char lead, std::string& shown) {
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0) return false;
    bool error = false;
    unsigned char byte = 0;
    for (int i = 0; i < more; ++i) {
      if (!ReadByte(byte, error) || (byte & 0xC0) != 0x80) return false;
      shown += static_cast<char>(byte);
    }
    return true;
  }

  // Whether another byte arrives within `milliseconds`.
  static bool ByteFollows(int milliseconds) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = 0;
    while ((ready = poll(&input, 1, milliseconds)) < 0 && errno == EINTR) {
    }
    return ready > 0;
  }

  // Left and Right move within the line; other sequences are ignored. The
  // Esc key alone sends no more bytes: it is ignored without taking the key
  // typed after it.
  void HandleEscape(const std::vector<std::string>& chars, std::size_t& cursor) {
    constexpr int kSequenceGapMilliseconds = 50;
    if (!ByteFollows(kSequenceGapMilliseconds)) return;
    bool error = false;
    unsigned char byte = 0;
    if (!ReadByte(byte, error)) return;
    if (byte != '[' && byte != 'O') return;
    std::string params;
    while (ReadByte(byte, error)) {
      if (byte >= 0x40 && byte <= 0x7E) break;
      params += static_cast<char>(byte);
    }
    if (!params.empty()) return;
    if (byte == 'D' && cursor > 0) {
      --cursor;
      WriteRaw("\x1b[D");
    } else if (byte == 'C' && cursor < chars.size()) {
      ++cursor;
      WriteRaw("\x1b[C");
    }
  }

  // Reads in a row that may fail before the input counts as lost.
  static constexpr int kFailedReadLimit = 3;

  bool cp866Output_ = false;
  bool pauses_ = true;
  int failedReads_ = 0;
};

}  // namespace

Console& StandardConsole() {
  static StdioConsole console;
  return console;
}

}  // namespace calclib
