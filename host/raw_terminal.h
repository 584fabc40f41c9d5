// The terminal on standard input and output, taken into raw mode and put
// back as it was found on every way out: a normal end with any exit code, a
// signal that ends the program (a run-time fault's and a broken pipe's
// included), an uncaught exception. A process takes one terminal.
#pragma once

#include <cstddef>
#include <string>

namespace host {

enum class RawMode {
  // Keys come one by one as typed, unechoed, Ctrl-Z among them; Ctrl-C still
  // interrupts and output is processed as usual (for a line editor).
  kKeys,
  // Everything raw: Ctrl-C is a key and output goes out unchanged (for a
  // full-screen program).
  kScreen,
};

// Takes the terminal on standard input into `mode`. `leave`, a text that
// lives as long as the program, is written to standard output before the
// settings are put back. False, with `error` set, when the settings cannot
// be read or set; the terminal is then left as it is.
bool TakeTerminal(RawMode mode, const char* leave, std::string& error);
bool TerminalTaken();
// Puts the terminal back at once (safe inside a signal handler); nothing
// when it is not taken.
void GiveBackTerminal();

// Writes all `size` bytes to standard output at once, past any buffer (safe
// inside a signal handler).
void WriteToTerminal(const char* data, std::size_t size);

// From now on a change of the terminal's size is noted, and interrupts a
// wait for input.
void WatchTerminalSize();
bool TerminalSizeChanged();
// Whether it changed, and forgets the change.
bool TakeTerminalSizeChange();

// The size of the terminal on standard output; false when it is not a
// terminal or does not say.
bool TerminalSize(int& rows, int& columns);

}  // namespace host
