/*
 * Switches the terminal on standard input to raw mode and puts it back however the program ends.
 * Taking it saves the old settings and installs handlers for signals, std::terminate and normal
 * exit; all of these lead to one give-back routine, which a flag keeps from acting twice. Window
 * size changes are only flagged by their handler and picked up later by polling.
 */
#include "raw_terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>

#include "ending_signals.h"

namespace host {

namespace {

// What the handlers need to put the terminal back: the only process-wide
// state of the host terminal.
struct TakenTerminal {
  volatile sig_atomic_t taken = 0;
  volatile sig_atomic_t resized = 0;
  termios saved{};
  // Borrowed, not copied: the text must stay valid until the terminal is given back.
  const char* leave = "";
  // Measured in advance, so a signal handler has only to write.
  std::size_t leaveSize = 0;
  bool handlersInstalled = false;
  std::terminate_handler previousTerminate = nullptr;
};
TakenTerminal g_terminal;

// The ending signals and a broken pipe: output that can no longer be
// written ends the program too.
constexpr int kRestoringSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                     SIGABRT, SIGFPE,  SIGBUS, SIGILL,  SIGPIPE};
// Fails the build when a signal is added to one list and not the other.
static_assert(std::size(kRestoringSignals) == std::size(kEndingSignals) + 1);

void OnRestoringSignal(int signal) {
  GiveBackTerminal();
  EndBySignal(signal);
}

// If the earlier handler returns, abort raises SIGABRT, whose handler then finds the terminal
// already given back.
void OnTerminate() {
  GiveBackTerminal();
  if (g_terminal.previousTerminate) g_terminal.previousTerminate();
  std::abort();
}

void GiveBackAtExit() { GiveBackTerminal(); }

void InstallHandlers() {
  if (g_terminal.handlersInstalled) return;
  g_terminal.handlersInstalled = true;
  OnSignals(kRestoringSignals, OnRestoringSignal);
  g_terminal.previousTerminate = std::set_terminate(OnTerminate);
  std::atexit(GiveBackAtExit);
}

void OnResize(int) { g_terminal.resized = 1; }

// Only kScreen clears ISIG and OPOST; in the other mode Ctrl-C still raises SIGINT and output is
// still processed.
termios RawSettings(RawMode mode, const termios& saved) {
  termios raw = saved;
  if (mode == RawMode::kScreen) {
    raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~tcflag_t(OPOST);
    raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag |= CS8;
  } else {
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO | IEXTEN);
    raw.c_iflag &= ~tcflag_t(ICRNL | INLCR | IXON);
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;  // Ctrl-Z arrives as a key
  }
  // A read waits without time limit for at least one byte.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

// Call it only while the terminal is not taken, or the raw settings would be saved as the ones to
// restore.
bool TakeTerminal(RawMode mode, const char* leave, std::string& error) {
  if (tcgetattr(STDIN_FILENO, &g_terminal.saved) != 0) {
    error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
    return false;
  }
  const termios raw = RawSettings(mode, g_terminal.saved);
  g_terminal.leave = leave;
  g_terminal.leaveSize = std::strlen(leave);
  InstallHandlers();
  g_terminal.taken = 1;  // from here on every way out puts the terminal back
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
    // Nothing was changed, so the leave text must not be written at exit.
    g_terminal.taken = 0;
    error = std::string("cannot set the terminal to raw mode: ") + std::strerror(errno);
    return false;
  }
  return true;
}

bool TerminalTaken() { return g_terminal.taken; }

void GiveBackTerminal() {
  if (!g_terminal.taken) return;
  // Cleared first, so a signal arriving during the steps below does not repeat them.
  g_terminal.taken = 0;
  WriteToTerminal(g_terminal.leave, g_terminal.leaveSize);
  tcsetattr(STDIN_FILENO, TCSANOW, &g_terminal.saved);
}

void WriteToTerminal(const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(STDOUT_FILENO, data, size);
    // Interrupted writes are retried and short ones continued; any other failure drops the rest
    // silently.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= std::size_t(n);
  }
}

// Without SA_RESTART a blocked terminal read can return with EINTR on a resize, letting its caller
// notice the flag.
void WatchTerminalSize() {
  struct sigaction action {};
  action.sa_handler = OnResize;
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, nullptr);
}

bool TerminalSizeChanged() { return g_terminal.resized; }

bool TakeTerminalSizeChange() {
  if (!g_terminal.resized) return false;
  // Cleared before the caller asks for the size, so a later resize is flagged anew.
  g_terminal.resized = 0;
  return true;
}

bool TerminalSize(int& rows, int& columns) {
  winsize size{};
  // A reported size of zero counts as unknown, and the outputs stay untouched.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
  rows = size.ws_row;
  columns = size.ws_col;
  return true;
}

}  // namespace host
