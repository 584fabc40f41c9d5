// The real verant binary, headless, on start-up files written for each case:
// what the screen shows and how the run ends.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "coursebuild.h"
#include "cp866/cp866.h"
#include "headless.h"

namespace fs = std::filesystem;

namespace {

// A start-up file with every item: the given slot lines follow the
// attribute-switch characters.
std::vector<std::string> StartupLines(const std::vector<std::string>& tail) {
  std::vector<std::string> lines = {"+",  "3",  "1",  "0",  "0",  "-",   "1",   "?",  "07", "07", "00", "70",
                                    "17", "87", "20", "47", "\\", "@\"", "_\"", "\\", "~",  "!",  "%",  "&"};
  lines.insert(lines.end(), tail.begin(), tail.end());
  return lines;
}

struct RunCase {
  const char* name;
  std::vector<std::string> startup;  // empty: no start-up file at all
  std::string fileName;              // its name in the folder
  std::vector<std::string> args;
  std::string keys;
  int exitCode;
  std::vector<std::string> shown;     // texts the checked screen holds
  std::vector<std::string> notShown;  // texts it must not hold
};

// The checked screen: the last snap when the keys take one, else the final screen.
const headless::Screen& CheckedScreen(const headless::Result& r) {
  return r.snaps.empty() ? *r.final : r.snaps.back();
}

// What the registration frame shows: a run that gets there is past the start-up.
const char* kRegistration = "registration frame";

// COURSE.VRX: a course file whose system section SYSTEM has frame 1, so
// that a run gets past the start-up, and the registration frame 14 the
// lesson then shows (F8 there ends the run with exit code 0).
void WriteCourseFile(const fs::path& dir) {
  coursebuild::Course course = coursebuild::ParseDescription(
      "section SYSTEM\nframe 1\n|system frame\nframe 14\n|registration frame\n");
  std::vector<std::uint8_t> bytes = coursebuild::BuildCourse(course);
  std::ofstream(dir / "COURSE.VRX", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class VerantRun : public ::testing::TestWithParam<RunCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("verant_run_" + std::to_string(::getpid()) + "_" + GetParam().name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteCourseFile(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(VerantRun, ScreenAndExitCode) {
  const RunCase& c = GetParam();
  if (!c.startup.empty()) {
    std::ofstream out(dir_ / c.fileName, std::ios::binary);
    for (const std::string& line : c.startup) out << cp866::Text(line) << "\r\n";
  }
  headless::Options options;
  options.args = c.args;
  options.keys = c.keys;
  options.workDir = dir_.string();
  headless::Result r = headless::Run(VERANT, options);
  ASSERT_TRUE(r.final.has_value()) << r.stderrText;
  const headless::Screen& screen = CheckedScreen(r);
  EXPECT_EQ(r.exitCode, c.exitCode) << screen.Text();
  for (const std::string& text : c.shown) EXPECT_TRUE(screen.Contains(text)) << text << "\n" << screen.Text();
  for (const std::string& text : c.notShown)
    EXPECT_FALSE(screen.Contains(text)) << text << "\n" << screen.Text();
}

INSTANTIATE_TEST_SUITE_P(
    StartupFiles, VerantRun,
    ::testing::Values(
        RunCase{"MissingStartupFile", {}, "", {}, "Enter", 104, {"VERANT.SYS ???"}, {}},
        RunCase{"MissingFileWaitsForAKey", {}, "", {}, "", 125, {"VERANT.SYS ???"}, {}},
        RunCase{"MissingNamedStartupFile", {}, "", {"DEMO,INTRO"}, "Enter", 104, {"DEMO.SYS ???"}, {}},
        RunCase{"NameWithExtensionKeepsIt", {}, "", {"X.CFG"}, "Enter", 104, {"X.CFG ???"}, {"X.CFG.SYS"}},
        RunCase{"StartupNameFoundWithoutRegardToCase",
                StartupLines({"COURSE.VRX", "-", "SYSTEM"}),
                "verant.sys",
                {},
                "snap\nF8",
                0,
                {kRegistration},
                {"???"}},
        RunCase{"NamedBaseName",
                StartupLines({"COURSE.VRX", "-", "SYSTEM"}),
                "MY.SYS",
                {"my"},
                "snap\nF8",
                0,
                {kRegistration},
                {}},
        RunCase{"FileThatEndsEarly",
                {"+", "3"},
                "VERANT.SYS",
                {},
                "Enter",
                102,
                {".VRX ??? F1"},
                {kRegistration}},
        RunCase{"NoBackslashLines",
                {"+", "3", "1", "0", "0", "-", "1", "?", "free text"},
                "VERANT.SYS",
                {},
                "Enter",
                102,
                {".VRX ??? F1"},
                {}},
        RunCase{"DashForSlotOne",
                StartupLines({"-", "-", "SYSTEM"}),
                "VERANT.SYS",
                {},
                "Esc",
                102,
                {".VRX ??? F1"},
                {}},
        RunCase{"CommandLineNamesSlotOne",
                StartupLines({"-", "-", "SYSTEM"}),
                "VERANT.SYS",
                {",,COURSE"},
                "snap\nF8",
                0,
                {kRegistration},
                {"???"}},
        RunCase{
            "EchoLinesAndComments",
            StartupLines({"* a comment", " first echo", "^second echo, waits", "COURSE.VRX", "-", "SYSTEM"}),
            "VERANT.SYS",
            {},
            "snap\nEnter\nF8",
            0,
            {" first echo", " second echo, waits"},
            {"a comment", "^", kRegistration}},
        RunCase{"CaretLineWaitsForAKey",
                StartupLines({"^waits here", "COURSE.VRX", "-", "SYSTEM"}),
                "VERANT.SYS",
                {},
                "",
                125,
                {" waits here"},
                {kRegistration}},
        RunCase{"DisplayCodePageConvertsEchoLines",
                {"+",  "3",  "1",  "1",  "0",  "-",  "1", "?", "^А░", "07", "07",         "07", "07",
                 "07", "07", "07", "07", "\\", "\\", "~", "!", "%",   "&",  "COURSE.VRX", "-",  "SYSTEM"},
                "VERANT.SYS",
                {},
                "snap\nEnter\nF8",
                0,
                {" ░Э"},
                {}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST(VerantScreens, EchoLinesStayWhileTheCaretLineWaits) {
  fs::path dir = fs::temp_directory_path() / ("verant_snap_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  WriteCourseFile(dir);
  {
    std::ofstream out(dir / "VERANT.SYS", std::ios::binary);
    for (const std::string& line : StartupLines({" one", "^two", "COURSE.VRX", "-", "SYSTEM"}))
      out << line << "\r\n";
  }
  headless::Options options;
  options.keys = "snap\nEnter\nsnap\nF8";
  options.workDir = dir.string();
  headless::Result r = headless::Run(VERANT, options);
  fs::remove_all(dir);
  ASSERT_EQ(r.snaps.size(), 2u);
  EXPECT_EQ(r.snaps[0].Trimmed(0), " one");
  EXPECT_EQ(r.snaps[0].Trimmed(1), " two");
  EXPECT_FALSE(r.snaps[0].Contains(kRegistration));
  EXPECT_TRUE(r.snaps[1].Contains(kRegistration));
  EXPECT_EQ(r.exitCode, 0);
}

}  // namespace

namespace {

struct PlainRun {
  int exitCode;
  std::string errors;
};

// verant as a newcomer starts it, with its output into a file and only the
// given variables of ours set (PC_FRONTEND and PC_KEYS not at all).
PlainRun RunWithOutputToAFile(const std::string& env) {
  fs::path dir = fs::temp_directory_path() / ("verant_plain_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteCourseFile(dir);
  {
    std::ofstream out(dir / "VERANT.SYS", std::ios::binary);
    for (const std::string& line : StartupLines({"COURSE.VRX", "-", "SYSTEM"})) out << line << "\r\n";
  }
  const std::string command = "cd '" + dir.string() + "' && env -u PC_FRONTEND -u PC_KEYS -u PC_SCREEN " +
                              env + " timeout 20 '" + VERANT + "' > out.txt 2> err.txt < /dev/null";
  const int raw = std::system(command.c_str());
  std::ifstream in(dir / "err.txt", std::ios::binary);
  PlainRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(std::istreambuf_iterator<char>(in), {})};
  fs::remove_all(dir);
  return run;
}

TEST(VerantSettings, HeadlessWithoutAKeyScriptSaysSo) {
  const PlainRun run = RunWithOutputToAFile("");
  EXPECT_EQ(run.exitCode, 125);
  EXPECT_NE(run.errors.find("runs headless"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("PC_KEYS holds no key script"), std::string::npos) << run.errors;
}

// The password key is a number from 0 to 255 (decimal or 0x-hex): any other
// value is refused at once, as the other settings are.
TEST(VerantSettings, PasswordKeyOutsideZeroTo255IsRefused) {
  for (const char* value : {"300", "-1", "256", "abc", "12x", "0x100"}) {
    const PlainRun run = RunWithOutputToAFile(std::string("VERANT_PASSWORD_KEY=") + value + " PC_KEYS=F8");
    EXPECT_EQ(run.exitCode, 2) << value;
    EXPECT_NE(run.errors.find("VERANT_PASSWORD_KEY must be a number from 0 to 255"), std::string::npos)
        << value << ": " << run.errors;
  }
  for (const char* value : {"0", "75", "255", "0x4B"}) {
    const PlainRun run = RunWithOutputToAFile(std::string("VERANT_PASSWORD_KEY=") + value + " PC_KEYS=F8");
    EXPECT_EQ(run.exitCode, 0) << value << ": " << run.errors;
  }
}

}  // namespace
