// A scripted console that keeps the screen the student sees at each line
// read: screens()[n] is the screen while line n (from 0) is being typed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi_screen.h"
#include "console.h"

namespace forces_test {

class SnapshotConsole : public calclib::ScriptedConsole {
 public:
  explicit SnapshotConsole(std::vector<std::string> utf8Lines)
      : calclib::ScriptedConsole(std::move(utf8Lines)) {}

  calclib::ReadStatus ReadLine(std::string& line) override {
    screen_.FeedCp866(output().substr(fed_));
    fed_ = output().size();
    screens_.push_back(screen_);
    return calclib::ScriptedConsole::ReadLine(line);
  }

  // The screen now (after everything written so far).
  tests::AnsiScreen Now() {
    screen_.FeedCp866(output().substr(fed_));
    fed_ = output().size();
    return screen_;
  }

  const std::vector<tests::AnsiScreen>& screens() const { return screens_; }

 private:
  tests::AnsiScreen screen_;
  std::size_t fed_ = 0;
  std::vector<tests::AnsiScreen> screens_;
};

// The text of the screen at ROW, COL as long as `utf8` (in characters).
inline std::string TextAt(const tests::AnsiScreen& screen, int row, int col, const std::string& utf8) {
  int count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return screen.Text(row, col, count);
}

// Whether the screen shows `utf8` at ROW, COL (with what it shows instead).
inline ::testing::AssertionResult ShowsAt(const tests::AnsiScreen& screen, int row, int col,
                                          const std::string& utf8) {
  const std::string shown = TextAt(screen, row, col, utf8);
  if (shown == utf8) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "row " << row << ", column " << col << " shows \"" << shown << "\", expected \"" << utf8 << "\"";
}

}  // namespace forces_test
