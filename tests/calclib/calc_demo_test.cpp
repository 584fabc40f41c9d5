// The demo program run as a student would run it: through a pipe, and in a
// real terminal (tmux), which must show the same screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ansi_screen.h"
#include "tmux_session.h"

namespace {

const std::vector<std::string> kLines = {"0,1", "0,35", "0,3", "0,4", "abc", "3", "30"};

std::string TempPath(const char* name) {
  return (testing::TempDir().empty() ? std::string("/tmp/") : testing::TempDir()) + name + "_" +
         std::to_string(getpid());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct DemoRun {
  int status;
  std::string output;
  std::string errors;
};

// Runs the demo with standard input redirected by `input` (a shell
// redirection), output and errors to files; a run that hangs is stopped.
DemoRun RunWithInput(const std::string& input, const std::string& env = "") {
  const std::string out = TempPath("demo_out"), err = TempPath("demo_err");
  const std::string command =
      "env CALC_PAUSE=0 " + env + " timeout 20 " + CALC_DEMO_PATH + " " + input + " > " + out + " 2> " + err;
  const int raw = std::system(command.c_str());
  DemoRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
  std::remove(out.c_str());
  std::remove(err.c_str());
  return run;
}

// Runs the demo with `lines` on standard input.
DemoRun RunPiped(const std::vector<std::string>& lines, const std::string& env = "") {
  const std::string in = TempPath("demo_in");
  {
    std::ofstream file(in, std::ios::binary);
    for (const std::string& line : lines) file << line << "\n";
  }
  DemoRun run = RunWithInput("< " + in, env);
  std::remove(in.c_str());
  return run;
}

// The screen while the program waited at its last question: the output
// before the end of input cleared the screen (its switch to colour 0).
tests::AnsiScreen ScreenBeforeTheEnd(const std::string& output) {
  tests::AnsiScreen screen;
  screen.FeedUtf8(output.substr(0, output.rfind("\x1b[37;40;0m")));
  return screen;
}

TEST(CalcDemo, PipedRunShowsTheCalculation) {
  const DemoRun run = RunPiped(kLines);
  EXPECT_EQ(run.status, 0);  // end of input ends the program normally
  const tests::AnsiScreen screen = ScreenBeforeTheEnd(run.output);
  EXPECT_EQ(screen.TrimmedRow(2), std::string(25, ' ') + "ПРОВЕРКА БИБЛИОТЕКИ РАСЧЕТОВ");
  EXPECT_EQ(screen.TrimmedRow(7), "         Длина кривошипа OA, м:      OA = 0,1");
  EXPECT_EQ(screen.TrimmedRow(11), "         Число положений (1 - 6):     N = 3");  // "abc" was refused
  EXPECT_TRUE(screen.UniformAttr(11, 42, 1, tests::kBrightWhiteOnGreen));  // asked again with its prompt
  EXPECT_TRUE(screen.UniformAttr(7, 42, 3, tests::kBrightWhiteOnGreen));
  EXPECT_EQ(screen.TrimmedRow(17).substr(0, 14), "      60.00000");
  EXPECT_EQ(screen.TrimmedRow(18), "");
  EXPECT_EQ(screen.TrimmedRow(22), std::string(19, ' ') + "Будете считать еще? (Y/N)");
  EXPECT_EQ(screen.TrimmedRow(24), "");
  EXPECT_EQ(screen.BellCount(), 2);

  tests::AnsiScreen last;
  last.FeedUtf8(run.output);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(last.TrimmedRow(row), "") << row;
  EXPECT_EQ(last.AttrAt(12, 12), tests::kWhiteOnBlack);
}

TEST(CalcDemo, Cp866OutputOnRequest) {
  const DemoRun run = RunPiped(kLines, "CALC_ENCODING=cp866");
  EXPECT_NE(run.output.find("\x8F\x90\x8E\x82\x85\x90\x8A\x80"), std::string::npos);  // ПРОВЕРКА
  tests::AnsiScreen screen;
  screen.FeedCp866(run.output.substr(0, run.output.rfind("\x1b[37;40;0m")));
  EXPECT_EQ(screen.TrimmedRow(22), std::string(19, ' ') + "Будете считать еще? (Y/N)");
}

TEST(CalcDemo, AGroupThatCannotBeAssembledEndsWithStatusOne) {
  const DemoRun run = RunPiped({"0,1", "0,1", "0,1", "0,9", "1", "0"});
  EXPECT_EQ(run.status, 1);
  tests::AnsiScreen screen;
  screen.FeedUtf8(run.output);
  EXPECT_EQ(screen.TrimmedRow(20), "     MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE BCD.");
  EXPECT_EQ(screen.TrimmedRow(22), "     PAЗMEPЫ ЗAДAHЫ HEBEPHO");
}

TEST(CalcDemo, InputThatCannotBeReadEndsTheRunWithStatusOne) {
  // A failed read shows the input-error line and asks again; an input that
  // keeps failing ends the program instead of asking for ever.
  for (const char* input : {"<&-", "< /"}) {
    const DemoRun run = RunWithInput(input);
    EXPECT_EQ(run.status, 1) << input;
    std::size_t errorLines = 0;
    for (std::size_t pos = 0; (pos = run.output.find("OШИБKA BBOДA", pos)) != std::string::npos; ++pos) {
      ++errorLines;
    }
    EXPECT_GE(errorLines, 1u) << input;
    EXPECT_LE(errorLines, 5u) << input;
    EXPECT_NE(run.errors.find("standard input cannot be read"), std::string::npos) << input;
  }
}

TEST(CalcDemo, TerminalRunShowsTheSameScreenAsThePipe) {
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  tests::TmuxSession demo(std::string("env CALC_PAUSE=0 LANG=C.UTF-8 ") + CALC_DEMO_PATH, 80, 24);
  ASSERT_TRUE(demo.started());
  // Type only once the program has drawn its first screen and waits: keys
  // typed before it takes the terminal would be echoed by the terminal
  // itself. Then every line at once, ahead of the questions.
  ASSERT_TRUE(tests::TmuxSession::WaitUntil([&] {
    for (const std::string& line : demo.Pane())
      if (line.find_first_not_of(' ') != std::string::npos) return true;
    return false;
  }));
  ASSERT_TRUE(demo.WaitReady()) << demo.Describe();
  for (const std::string& line : kLines) demo.Line(line);
  const tests::AnsiScreen piped = ScreenBeforeTheEnd(RunPiped(kLines).output);
  std::vector<std::string> pane = demo.WaitFor(22, "(Y/N)");
  for (int row = 1; row <= 24; ++row) {
    std::string line = pane[row - 1];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    EXPECT_EQ(line, piped.TrimmedRow(row)) << "row " << row;
  }
  demo.Line("n");
}

// The demo in a tmux session, for driving the line editor by keys. After
// the program: its status and whether the terminal is in its normal
// (canonical, echoing) mode again. The shell keeps running after an
// interrupt (a handler, not an ignored signal, so the program still gets
// the default action).
class TmuxDemo : public tests::TmuxSession {
 public:
  TmuxDemo()
      : tests::TmuxSession(std::string("trap : INT\n") + "env CALC_PAUSE=0 LANG=C.UTF-8 " + CALC_DEMO_PATH +
                               "\n" + "echo STATUS=$?\n" +
                               "stty -a | grep -o -- '-icanon\\|-echo ' | tr -d '\\n'\n" + "echo END\n" +
                               "sleep 30\n",
                           80, 24) {}

  // Sends `signal` to the demo program (the child of the pane's shell).
  void Signal(const std::string& signal) {
    std::system(("kill -" + signal + " $(ps -o pid= --ppid " + std::to_string(PanePid()) + ")").c_str());
  }

  // The screen after the run, all rows.
  std::string End() {
    std::string all;
    for (const std::string& line : WaitForText(0, "END")) all += line + "\n";
    return all;
  }
};

TEST(CalcDemo, LineEditorInATerminal) {
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  TmuxDemo demo;
  ASSERT_TRUE(demo.started());
  demo.WaitFor(7, "OA =");
  // Backspace, Left and Right; a Cyrillic letter is one character.
  demo.Text("0,x");
  demo.Keys("BSpace");
  demo.Text("1");
  demo.Keys("Enter");
  demo.WaitFor(8, "AB =");
  demo.Text("035");
  demo.Keys("Left Left");
  demo.Text(",");
  demo.Keys("Right Right Enter");
  demo.WaitFor(9, "BC =");
  demo.Text("жж0,3");
  demo.Keys("Left Left Left BSpace BSpace Enter");
  std::vector<std::string> pane = demo.WaitFor(10, "XC =");
  EXPECT_EQ(pane[6], "         Длина кривошипа OA, м:      OA = 0,1");
  EXPECT_EQ(pane[7], "         Длина шатуна AB, м:         AB = 0,35");
  EXPECT_EQ(pane[8], "         Длина коромысла BC, м:      BC = 0,3");
  EXPECT_EQ(pane[10], "");  // Enter never moved to the next row
  // Ctrl-D ends the input: the screen cleared, a normal end, the terminal back.
  demo.Keys("C-d");
  const std::string all = demo.End();
  EXPECT_EQ(all.find("STATUS=0"), 1u) << all;  // after the cleared row 1
  EXPECT_EQ(all.find("-icanon"), std::string::npos) << all;
  EXPECT_EQ(all.find("-echo "), std::string::npos) << all;
}

TEST(CalcDemo, EscAloneTakesNoKeyInTheLineEditor) {
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  TmuxDemo demo;
  ASSERT_TRUE(demo.started());
  demo.WaitFor(7, "OA =");
  // Each Esc is typed alone, once the keys before it are taken, and the
  // next key once the program has given up waiting for the rest of a
  // sequence and waits again.
  demo.Text("0,");
  ASSERT_TRUE(demo.WaitReady()) << demo.Describe();
  demo.Keys("Escape");
  ASSERT_TRUE(demo.WaitReady()) << demo.Describe();
  demo.Text("1");
  demo.Keys("Enter");
  demo.WaitFor(8, "AB =");
  demo.Text("0,35");
  ASSERT_TRUE(demo.WaitReady()) << demo.Describe();
  demo.Keys("Escape");
  ASSERT_TRUE(demo.WaitReady()) << demo.Describe();
  demo.Keys("Enter");
  const std::vector<std::string> pane = demo.WaitFor(9, "BC =");
  EXPECT_EQ(pane[6], "         Длина кривошипа OA, м:      OA = 0,1");
  EXPECT_EQ(pane[7], "         Длина шатуна AB, м:         AB = 0,35");
}

TEST(CalcDemo, TerminalIsRestoredAfterAnInterrupt) {
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  TmuxDemo demo;
  ASSERT_TRUE(demo.started());
  demo.WaitFor(7, "OA =");
  demo.Text("0,1");
  demo.Keys("Enter");
  demo.WaitFor(8, "AB =");
  demo.Keys("C-c");
  const std::string all = demo.End();
  EXPECT_NE(all.find("STATUS=130"), std::string::npos) << all;
  EXPECT_EQ(all.find("-icanon"), std::string::npos) << all;
}

TEST(CalcDemo, TerminalIsRestoredAfterARunTimeFault) {
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  for (const char* signal : {"ABRT", "SEGV"}) {
    TmuxDemo demo;
    ASSERT_TRUE(demo.started());
    demo.WaitFor(7, "OA =");
    demo.Text("0,1");
    demo.Keys("Enter");
    demo.WaitFor(8, "AB =");
    demo.Signal(signal);
    const std::string all = demo.End();
    EXPECT_NE(all.find("STATUS=13"), std::string::npos) << signal << "\n" << all;  // 134 or 139
    EXPECT_EQ(all.find("-icanon"), std::string::npos) << signal << "\n" << all;
    EXPECT_EQ(all.find("-echo "), std::string::npos) << signal << "\n" << all;
  }
}

}  // namespace
