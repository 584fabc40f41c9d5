// A report file that cannot be created ends every calculation program the
// same way: its message once, on the screen only, on a row of its own, the
// host's reason readable on the row below, and the exit status 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi_screen.h"
#include "pipe_run.h"

namespace {

struct FailureCase {
  const char* program;
  std::vector<std::string> lines;  // up to the report file's name
  int row, col;
  std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.program; }

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class ReportFileFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ReportFileFailure, ShowsItsMessageOnceAndTheReasonOnTheRowBelow) {
  const FailureCase& c = GetParam();
  calctest::TempFolder folder("file_failure");
  calctest::PipeRun how;
  how.folder = folder.Path();
  const calctest::PipeResult run = calctest::RunThroughPipe(c.program, c.lines, how);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.errors, "") << "the message goes to the screen only";
  EXPECT_EQ(Count(run.screen, c.message), 1u) << run.screen;
  tests::AnsiScreen screen;
  screen.FeedUtf8(run.screen);
  EXPECT_EQ(screen.TrimmedRow(c.row), std::string(std::size_t(c.col - 1), ' ') + c.message);
  EXPECT_EQ(screen.TrimmedRow(c.row + 1),
            std::string(std::size_t(c.col - 1), ' ') + "(No such file or directory)");
  EXPECT_TRUE(screen.UniformAttr(c.row, c.col, 10, tests::kBrightWhiteOnRed));
}

INSTANTIATE_TEST_SUITE_P(
    EveryFamily, ReportFileFailure,
    testing::Values(
        FailureCase{KINEM14_PATH, {"3", "b:\\no\\k.dat"}, 14, 10, "НЕ УДАЕТСЯ СОЗДАТЬ ФАЙЛ b:\\no\\k.dat"},
        FailureCase{KINEM58_PATH, {"5", "b:\\no\\k.dat"}, 14, 10, "НЕ УДАЕТСЯ СОЗДАТЬ ФАЙЛ b:\\no\\k.dat"},
        FailureCase{
            DYNAM34_PATH, {"3", "Y", "b:\\no\\r.dat"}, 22, 2, "Не удается создать файл b:\\no\\r.dat"},
        FailureCase{
            DYNAM56_PATH, {"5", "Y", "b:\\no\\r.dat"}, 22, 2, "Не удается создать файл b:\\no\\r.dat"},
        FailureCase{DYNAM9_PATH, {"Y", "b:\\no\\r.dat"}, 22, 2, "Не удается создать файл b:\\no\\r.dat"}));

}  // namespace
