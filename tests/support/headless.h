// Runs a program of the stand-in PC headless, the way a person at the
// keyboard would, and reads back the screens it showed.
//
//   headless::Options o;
//   o.args = {"A,B(3),C"};
//   o.keys = "wait:1\nsnap\nEnter";        // the PC_KEYS script
//   headless::Result r = headless::Run("/path/to/verant", o);
//   r.exitCode;                         // 125: still waiting for keys when the script ran out
//   r.snaps[0].Row(0);                  // first line of the first snap, UTF-8, 80 characters
//   r.final->Attr(3, 10);               // attribute byte of row 3, column 10
//
// The screen file (PC_SCREEN) holds one block per screen: a title line
// ("--- snap N ---" for the script's snaps, "--- final ---" at exit), then
// 25 lines of 80 characters (UTF-8; control codes as the PC's glyphs), then
// 25 lines of 160 hex digits, two per cell: the attribute byte
// (background x 16 + foreground, bit 7 blink or bright background).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace headless {

struct Screen {
  std::string title;
  std::vector<std::string> rows;   // 25 lines, UTF-8
  std::vector<std::string> attrs;  // 25 lines of 160 hex digits

  const std::string& Row(int row) const { return rows.at(row); }
  // The row without its trailing blanks.
  std::string Trimmed(int row) const;
  std::uint8_t Attr(int row, int column) const;
  // The whole screen as text, one trimmed row a line.
  std::string Text() const;
  // Whether any row contains `text`.
  bool Contains(const std::string& text) const;
};

struct Options {
  std::vector<std::string> args;           // the command line after the program name
  std::string keys;                        // PC_KEYS
  std::map<std::string, std::string> env;  // more variables, e.g. PC_DRIVE_B, PC_CLOCK
  std::string workDir;                     // the program's current folder; "" = a fresh
                                           // temporary one, removed afterwards
};

// The screen file and the captured output are kept in hidden files of the
// work folder while the program runs and removed when it has ended.
struct Result {
  int exitCode = -1;  // 128 + signal number when a signal ended it
  std::vector<Screen> snaps;
  std::optional<Screen> final;
  std::string stdoutText, stderrText;
};

// Runs `program` with PC_FRONTEND=headless and PC_STRICT=1 (an access the
// stand-in does not emulate aborts the program, so a test sees it; set
// PC_STRICT to 0 in `env` to let it carry on) and waits for it to end.
// PC_CLOCK, PC_ADAPTER and PC_DRIVE_x of the test process do not reach the
// program: only those of `env` do.
Result Run(const std::string& program, const Options& options);

// Reads a screen file; false when it does not follow the format above.
bool ParseScreenFile(const std::string& text, std::vector<Screen>& screens);

}  // namespace headless
