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
};

// Runs the demo with `lines` on standard input, output to a file.
DemoRun RunPiped(const std::vector<std::string>& lines, const std::string& env = "") {
  const std::string in = TempPath("demo_in"), out = TempPath("demo_out");
  {
    std::ofstream file(in, std::ios::binary);
    for (const std::string& line : lines) file << line << "\n";
  }
  const std::string command =
      "env CALC_PAUSE=0 " + env + " " + CALC_DEMO_PATH + " < " + in + " > " + out;
  const int raw = std::system(command.c_str());
  DemoRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out)};
  std::remove(in.c_str());
  std::remove(out.c_str());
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

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
  }
  return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CalcDemo, TerminalRunShowsTheSameScreenAsThePipe) {
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const std::string tmux = "tmux -L calc_demo_" + std::to_string(getpid()) + " -f /dev/null ";
  ASSERT_EQ(std::system((tmux + "new-session -d -x 80 -y 24 -s demo 'env CALC_PAUSE=0 LANG=C.UTF-8 " +
                         CALC_DEMO_PATH + "' && " + tmux + "set -g status off > /dev/null")
                            .c_str()),
            0);
  for (const std::string& line : kLines) {
    std::system((tmux + "send-keys -t demo -l '" + line + "' && " + tmux + "send-keys -t demo Enter").c_str());
  }
  const tests::AnsiScreen piped = ScreenBeforeTheEnd(RunPiped(kLines).output);
  std::vector<std::string> pane;
  for (int attempt = 0; attempt < 100; ++attempt) {
    pane = SplitLines(Shell(tmux + "capture-pane -p -t demo"));
    if (pane.size() >= 22 && pane[21].find("(Y/N)") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::system((tmux + "send-keys -t demo n Enter").c_str());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::system((tmux + "kill-server > /dev/null 2>&1").c_str());
  pane.resize(24);
  for (int row = 1; row <= 24; ++row) {
    std::string line = pane[row - 1];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    EXPECT_EQ(line, piped.TrimmedRow(row)) << "row " << row;
  }
}

}  // namespace
