// Runs library routines against a scripted console and shows their output
// on the ANSI screen model.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi_screen.h"
#include "calclib.h"
#include "console.h"
#include "cp866.h"

namespace calclib_test {

class CalcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calclib::UseConsole(&console);
    calclib::PliFirstOutput() = 0;
  }
  void TearDown() override { calclib::UseConsole(nullptr); }

  void Type(std::initializer_list<const char*> lines) {
    for (const char* line : lines) console.AddLine(line);
  }

  // The screen after everything written so far.
  tests::AnsiScreen Screen() const {
    tests::AnsiScreen screen;
    screen.FeedCp866(console.output());
    return screen;
  }

  // The screen as it stood when the bell rang for the `n`-th time (from 1):
  // messages on row 24 are cleared right after their bell.
  tests::AnsiScreen ScreenAtBell(int n) const {
    const std::string& out = console.output();
    std::size_t pos = 0;
    for (int seen = 0; seen < n; ++seen) {
      pos = out.find('\a', pos);
      if (pos == std::string::npos) {
        ADD_FAILURE() << "fewer than " << n << " bells";
        return Screen();
      }
      ++pos;
    }
    tests::AnsiScreen screen;
    screen.FeedCp866(out.substr(0, pos));
    return screen;
  }

  static std::string Cp(const char* utf8) { return cp866::Text(utf8); }

  calclib::ScriptedConsole console;
};

}  // namespace calclib_test
