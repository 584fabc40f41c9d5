// Opening the course slots through the real start-up, headless: which
// course files the lines and the command line name, the start frame, the
// system and start sections, and the ends of a run whose course file,
// section or frame is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "coursebuild.h"
#include "cp866/cp866.h"
#include "headless.h"

namespace fs = std::filesystem;

namespace {

// Items 1 to 20 of a start-up file; item 6 as given.
std::string StartupHead(char pages = '-') {
  return std::string("+\n3\n1\n0\n0\n") + pages +
         "\n1\n>\n07\n07\n00\n70\n17\n87\n20\n47\n\\\n@\"\n_\"\n\\\n~\n!\n%\n&\n";
}

class Folder {
 public:
  explicit Folder(const std::string& tag) {
    dir_ = fs::temp_directory_path() / ("slot_open_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Folder() { fs::remove_all(dir_); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  void Course(const std::string& file, const std::string& description) {
    std::vector<std::uint8_t> bytes = coursebuild::BuildCourse(coursebuild::ParseDescription(description));
    std::ofstream(dir_ / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void Startup(const std::string& text) { std::ofstream(dir_ / "VERANT.SYS", std::ios::binary) << text; }
  std::string Read(const std::string& file) const {
    std::ifstream in(dir_ / file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  const fs::path& Dir() const { return dir_; }

 private:
  fs::path dir_;
};

const char* kSystem =
    "section SYSTEM\nframe 1\n|system frame one\nframe 3\n|system frame three\nsection EMPTY\nframe "
    "2\n|two\n";

struct OpenCase {
  const char* name;
  std::string lines;              // the start-up file after item 20
  std::vector<std::string> args;  // command line
  char pages;
  std::string slots;  // the probe's slot report, made before the system section is read
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class OpenSlots : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenSlots, AsTheLinesAndTheCommandLineSay) {
  const OpenCase& c = GetParam();
  Folder folder(c.name);
  folder.Course("COURSE.VRX", kSystem);
  folder.Course("OTHER.DAT", kSystem);
  folder.Startup(StartupHead(c.pages) + c.lines);
  headless::Options o;
  o.workDir = folder.Dir().string();
  o.args = c.args;
  o.env["PROBE_SECTION"] = "SYSTEM";
  o.env["PROBE_FRAME"] = "1";
  o.env["PROBE_SLOTS"] = (folder.Dir() / "slots.txt").string();
  headless::Result r = headless::Run(FRAME_PROBE, o);
  ASSERT_TRUE(r.final.has_value()) << r.stderrText;
  EXPECT_EQ(folder.Read("slots.txt"), c.slots) << r.final->Text();
  EXPECT_TRUE(r.final->Contains("system frame one")) << r.final->Text();
}

INSTANTIATE_TEST_SUITE_P(
    StartupLines, OpenSlots,
    ::testing::Values(OpenCase{"NameWithoutDotGetsVrx",
                               "course\n-\nSYSTEM\n",
                               {},
                               '-',
                               "slots 1\nslot 1 1 -1 1 |        |        |SYSTEM  |\n"},
                      OpenCase{"NameWithDotAsItIs",
                               "OTHER.DAT\n-\nSYSTEM\n",
                               {},
                               '-',
                               "slots 1\nslot 1 1 -1 1 |        |        |SYSTEM  |\n"},
                      OpenCase{"QuoteEndsTheNames",
                               "COURSE.VRX\"  first slot\nOTHER.DAT\nSYSTEM\"  system section\n",
                               {},
                               '-',
                               "slots 2\nslot 1 1 -1 2 |        |        |SYSTEM  |\n"
                               "slot 2 1 -1 2 |        |        |SYSTEM  |\n"},
                      OpenCase{"CommandLineOpensSlotTwo",
                               "COURSE\n-\nSYSTEM\n",
                               {",,,OTHER.DAT"},
                               '-',
                               "slots 2\nslot 1 1 -1 2 |        |        |SYSTEM  |\n"
                               "slot 2 1 -1 2 |        |        |SYSTEM  |\n"},
                      OpenCase{"CommandLineReplacesSlotOne",
                               "NOSUCH\n-\nSYSTEM\n",
                               {",,COURSE"},
                               '-',
                               "slots 1\nslot 1 1 -1 1 |        |        |SYSTEM  |\n"},
                      OpenCase{"StartSectionAndFrame",
                               "COURSE\nOTHER.DAT\nSYSTEM\n",
                               {",LESSON(3)"},
                               '+',
                               "slots 2\nslot 1 3 0 2 |        |        |SYSTEM  |\n"
                               "slot 2 3 0 2 |LESSON  |LESSON  |SYSTEM  |\n"}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

struct EndCase {
  const char* name;
  std::string lines;
  std::string keys;
  int exitCode;
  std::string shown;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RunEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(RunEnds, WithItsMessageAndCode) {
  const EndCase& c = GetParam();
  Folder folder(c.name);
  folder.Course("COURSE.VRX", kSystem);
  folder.Startup(StartupHead() + c.lines);
  headless::Options o;
  o.workDir = folder.Dir().string();
  o.keys = c.keys;
  headless::Result r = headless::Run(VERANT, o);
  ASSERT_TRUE(r.final.has_value()) << r.stderrText;
  EXPECT_EQ(r.exitCode, c.exitCode) << r.final->Text();
  EXPECT_TRUE(r.final->Contains(c.shown)) << c.shown << "\n" << r.final->Text();
}

INSTANTIATE_TEST_SUITE_P(
    Missing, RunEnds,
    ::testing::Values(
        EndCase{"CourseFileEsc", "NOSUCH\n-\nSYSTEM\n", "Esc", 102, "NOSUCH.VRX ??? F1"},
        EndCase{"CourseFileCtrlC", "NOSUCH\n-\nSYSTEM\n", "Ctrl-C", 102, "NOSUCH.VRX ??? F1"},
        EndCase{"CourseFileNotChosen", "NOSUCH\n-\nSYSTEM\n", "F1\nEsc", 103, ""},
        EndCase{"SecondSlotFile", "COURSE\nNOSUCH.DAT\nSYSTEM\n", "Esc", 102, "NOSUCH.DAT ??? F1"},
        EndCase{"SystemSection", "COURSE\n-\nNOSUCH\n", "Enter", 100, "< A100 >  HELP: NOSUCH   ???"},
        EndCase{"SystemFrameOne", "COURSE\n-\nEMPTY\n", "Enter", 101, "< A101 >  HELP: 1 ???"},
        // Found: the start-up is done and the lesson asks for its registration frame.
        EndCase{"SystemSectionFound", "COURSE\n-\nSYSTEM\n", "Enter", 101, "< A101 >  HELP: 14 ???"}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// A course file cut short (a copy that ran out of disk) never shows a blank
// screen that waits: each cut either leaves the first blocks of the title
// and registration frames in the file or ends with the message of what is
// missing.
TEST(CutCourseFile, EndsWithAMessageOrShowsTheFrame) {
  Folder folder("cut");
  std::string longFrame = "section SYSTEM\nframe 1\n|title frame\n";
  for (int row = 0; row < 20; ++row) longFrame += "|row " + std::to_string(row) + std::string(60, '=') + "\n";
  longFrame += "frame 14\n|registration frame\n";
  folder.Course("FULL.VRX", longFrame);
  const std::string full = folder.Read("FULL.VRX");
  ASSERT_EQ(full.size() % 512, 0u);
  folder.Startup(StartupHead() + "COURSE\n-\nSYSTEM\n");
  for (std::size_t records = 1; records < full.size() / 512; ++records) {
    SCOPED_TRACE(records);
    std::ofstream(folder.Dir() / "COURSE.VRX", std::ios::binary) << full.substr(0, records * 512);
    headless::Options o;
    o.workDir = folder.Dir().string();
    o.keys = "snap\nEnter\n";
    headless::Result r = headless::Run(VERANT, o);
    ASSERT_TRUE(r.final.has_value()) << r.stderrText;
    ASSERT_EQ(r.snaps.size(), 1u) << r.final->Text();
    const headless::Screen& first = r.snaps[0];
    const bool shown = first.Contains("registration frame");
    const bool told = first.Contains("< A100 >  HELP: SYSTEM   ???") || first.Contains("< A101 >  HELP: 1 ???") ||
                      first.Contains("< A101 >  HELP: 14 ???");
    EXPECT_TRUE(shown || told) << first.Text();
    if (told) {
      EXPECT_TRUE(r.exitCode == 100 || r.exitCode == 101) << r.exitCode;
    }
  }
}

// F1 at a course file that cannot be opened lists the drives, the folders
// and the course files page by page; a file chosen in a subfolder is opened
// instead (here its system section lacks the registration frame, which the
// run reports as the next step). Links out of the drive's folder are not shown.
TEST(FileSelector, ChoosesACourseFileInASubfolder) {
  Folder folder("selector");
  folder.Startup(StartupHead() + "NOSUCH\n-\nSYSTEM\n");
  fs::create_directories(folder.Dir() / "Lessons");
  fs::create_directories(folder.Dir() / "ddrive");
  folder.Course("Lessons/COURSE.VRX", kSystem);
  for (int i = 0; i < 50; ++i) std::ofstream(folder.Dir() / ("F" + std::to_string(100 + i) + ".VRX")) << "x";
  std::ofstream(folder.Dir() / "NOTES.TXT") << "not a course file";
  fs::create_symlink("/", folder.Dir() / "OUTSIDE");
  headless::Options o;
  o.workDir = folder.Dir().string();
  o.env["PC_DRIVE_D"] = (folder.Dir() / "ddrive").string();
  o.keys = "F1\nsnap\nPgDn\nsnap\nPgDn\nPgUp\ntext:l\nEnter\nsnap\ntext:c\nEnter\nEnter\n";
  headless::Result r = headless::Run(VERANT, o);
  ASSERT_TRUE(r.final.has_value()) << r.stderrText;
  ASSERT_EQ(r.snaps.size(), 3u) << r.final->Text();
  const headless::Screen& first = r.snaps[0];
  EXPECT_TRUE(first.Contains("C:\\*.VRX")) << "the title names the mask path\n" << first.Text();
  for (const char* item : {"[ A:]", "[ B:]", "[ C:]", "[ D:]", "<LESSONS>", "<DDRIVE>"})
    EXPECT_TRUE(first.Contains(item)) << item << "\n" << first.Text();
  // Files are listed in the folder's order: 4 drives, 2 folders and 42 files
  // fill the first page of 12 x 4, the other 8 files the second.
  auto files = [](const headless::Screen& screen) {
    int n = 0;
    const std::string text = screen.Text();
    for (std::size_t at = text.find(".VRX"); at != std::string::npos; at = text.find(".VRX", at + 1)) ++n;
    return n - 1;  // the title's mask
  };
  EXPECT_EQ(files(first), 42);
  EXPECT_EQ(files(r.snaps[1]), 8) << r.snaps[1].Text();
  EXPECT_FALSE(first.Contains("[ E:]"));
  EXPECT_FALSE(first.Contains("OUTSIDE")) << first.Text();
  EXPECT_FALSE(first.Contains("NOTES.TXT"));
  const headless::Screen& lessons = r.snaps[2];
  EXPECT_TRUE(lessons.Contains("C:\\LESSONS\\*.VRX")) << lessons.Text();
  EXPECT_TRUE(lessons.Contains("<..>"));
  EXPECT_TRUE(lessons.Contains("<\\>"));
  EXPECT_TRUE(lessons.Contains("COURSE.VRX"));
  EXPECT_FALSE(lessons.Contains("F100.VRX"));
  EXPECT_EQ(r.exitCode, 101) << r.final->Text();
  EXPECT_TRUE(r.final->Contains("< A101 >  HELP: 14 ???")) << r.final->Text();
}

// Other keys leave the question standing; it is asked again.
TEST(RunEndsAfterIgnoredKeys, QuestionAskedAgain) {
  Folder folder("ignored");
  folder.Startup(StartupHead() + "NOSUCH\n-\nSYSTEM\n");
  headless::Options o;
  o.workDir = folder.Dir().string();
  o.keys = "Enter\ntext:x\nEsc";
  headless::Result r = headless::Run(VERANT, o);
  ASSERT_TRUE(r.final.has_value());
  EXPECT_EQ(r.exitCode, 102);
  int asked = 0;
  for (int row = 0; row < 25; ++row) asked += r.final->Trimmed(row) == "NOSUCH.VRX ??? F1";
  EXPECT_EQ(asked, 3) << r.final->Text();
}

}  // namespace
