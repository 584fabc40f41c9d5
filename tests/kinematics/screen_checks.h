// What a student sees of a calculation program run through a pipe: the
// screen (through the ANSI screen model) at chosen moments of the run, and
// texts expected at their places.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ansi_screen.h"
#include "program_run.h"

namespace kintest {

// The screen just before the program cleared it on its way out.
tests::AnsiScreen ScreenBeforeEnd(const ProgramRun& run);

// The screen right after the n-th output of `marker` (UTF-8 text).
tests::AnsiScreen ScreenAfter(const ProgramRun& run, std::string_view marker, int occurrence = 0);

// The whole output fed to the screen model.
tests::AnsiScreen FinalScreen(const ProgramRun& run);

// A text (UTF-8) at its row and column.
struct ShownText {
  int row, col;
  std::string text;
};

// Each text stands at its place on `screen`; `where` names the case.
void ExpectShown(const tests::AnsiScreen& screen, const std::vector<ShownText>& texts,
                 const std::string& where);

// How often a text (UTF-8) was written to the screen.
int TimesShown(const ProgramRun& run, std::string_view utf8);

// The program's end after the input ran out: colour 0 and the screen cleared.
inline constexpr std::string_view kEndOfRun = "\x1b[37;40;0m\x1b[1;1H\x1b[2J";

}  // namespace kintest
