// forces56 in a real terminal (tmux): the student types the run line by line
// and the program writes the same report as through a pipe, for No. 5 from
// a hand-over file and for No. 6 from typed data.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cases56.h"
#include "handover56.h"
#include "pipe_run.h"
#include "tmux_session.h"

namespace {

using Script = std::vector<std::string>;

std::string Typed(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
  return buffer;
}

// Types `lines` into forces56 running in tmux in `folder` (drive B:), each
// once the program waits for it, and waits for the program to end.
void RunInTerminal(const std::filesystem::path& folder, const Script& lines) {
  const std::filesystem::path ended = folder / "ended";
  tests::TmuxSession run(std::string("env CALC_PAUSE=0 LANG=C.UTF-8 ") + FORCES56_PATH + "; touch ended", 80,
                         24, folder.string());
  ASSERT_TRUE(run.started());
  // Type only once the program has drawn its first screen and waits.
  ASSERT_TRUE(tests::TmuxSession::WaitUntil([&] {
    for (const std::string& line : run.Pane())
      if (line.find_first_not_of(' ') != std::string::npos) return true;
    return false;
  }));
  for (const std::string& line : lines) {
    ASSERT_TRUE(tests::TmuxSession::WaitUntil([&] {
      return std::filesystem::exists(ended) || run.ReadyNow();
    })) << "forces56 did not come to wait for "
        << line << ":\n"
        << run.Describe();
    ASSERT_FALSE(std::filesystem::exists(ended)) << "forces56 ended before " << line;
    run.Line(line);
  }
  EXPECT_TRUE(tests::TmuxSession::WaitUntil([&] { return std::filesystem::exists(ended); }))
      << "forces56 did not end";
}

const Script kPairs5 = {"R16x,R16y", "R12x,R12y", "R23x,R23y", "R36x,R36y", "R24x,R24y", "R45y", "M56"};
const Script kPairs6 = {"R16x,R16y", "R12x,R12y", "R23x,R23y", "R36x,R36y", "R24x,R24y", "R45x,R45y", "R56x"};

Script Quiz(int number) {
  Script s = {std::to_string(number), "Y", "b:\\r.dat", "14", ""};
  const Script& pairs = number == 5 ? kPairs5 : kPairs6;
  s.insert(s.end(), pairs.begin(), pairs.end());
  s.push_back("");
  return s;
}

forces::ForceData Data(int number) {
  forces::ForceData d = number == 5 ? forces56_test::CaseNo5(-1) : forces56_test::CaseNo6(1);
  d.S = 2;
  forces56_test::SetPosition(d, 1, 30, 10, 5, 100);
  forces56_test::SetPosition(d, 2, 200, 12, -20, 0);
  return d;
}

Script FromFile() {
  Script s = Quiz(5);
  s.insert(s.end(), {"2", "b:\\d.fpd", "N", "N", "", "N"});
  return s;
}

Script Typing() {
  const forces::ForceData d = Data(6);
  Script s = Quiz(6);
  s.push_back("1");
  for (float v : d.dims) s.push_back(Typed(v));
  s.insert(s.end(), {"3", "N", Typed(d.T), "2", "N"});
  for (float v : d.G) s.push_back(Typed(v));
  s.push_back("N");
  for (int k = 0; k < 5; ++k) s.push_back(Typed(d.inertia[k]));
  s.insert(s.end(), {"N", "N", ""});
  for (const auto* list : {&d.law.FI, &d.law.OM, &d.law.EP, &d.law.PC}) {
    for (int i = 0; i < d.S; ++i) s.push_back(Typed((*list)[i]));
    s.push_back("N");
  }
  s.insert(s.end(), {"N", "N"});
  return s;
}

TEST(Terminal, RunsEndToEndAsThroughAPipe) {
  if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const std::string handover = forces56_test::EncodeHandOver(5, Data(5));
  for (const Script& lines : {FromFile(), Typing()}) {
    const calctest::TempFolder folder("forces56_terminal");
    std::ofstream(folder.Path() / "d.fpd", std::ios::binary) << handover;
    RunInTerminal(folder.Path(), lines);
    const std::string inTerminal = calctest::ReadBytes(folder.Path() / "r.dat");
    const calctest::ProgramRun piped =
        calctest::RunOnFreshDrive(FORCES56_PATH, lines, {}, [&handover](const std::filesystem::path& b) {
          std::ofstream(b / "d.fpd", std::ios::binary) << handover;
        });
    ASSERT_EQ(piped.exitStatus, 0);
    const std::string throughPipe = calctest::ReadBytes(piped.drive / "r.dat");
    EXPECT_GT(throughPipe.size(), 1000u);
    EXPECT_EQ(inTerminal, throughPipe) << lines.at(0);
  }
}

}  // namespace
