// Markup statements and a frame script in a lesson played headless: the
// demo's system section for registration, a start-up file whose vocabulary
// has the command words, and a lesson section whose frame computes, prints
// into its fields and jumps on what it computed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "coursebuild.h"
#include "headless.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty string and no error,
// so a wrong path shows up later, in what is built from the text.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Marker '@', input slot '_', then the command words at their positions 3 to 26.
const char* kStartup = R"(startup
-
3
1
0
0
-
1
>
07
07
00
70
17
87
20
47
\
@"
_"
CMD"
SLOTON"
SLOTOFF"
FON"
FOFF"
MON"
MOFF"
NAME"
ANSWER"
DATE"
TIME"
SECTION"
FRAME"
GROUP"
MARK"
QUEST"
RIGHT"
USED"
LAST"
STMT"
WORD"
RETURN"
VERSION"
SCRIPT"
\
~
!
%
&
COURSE
-
SYSTEM
endstartup
)";

// Both sections compute, print and test in the same way, but with A of opposite sign. In CALC 42
// gives B = 10.5, the script stops at ! before the neg label, and A>40 jumps to frame 2. In NEG
// -42 gives -10.5, the script jumps to neg, and the branch table leads to frame 3.
const char* kLesson = R"(
section CALC
  frame 1
    mode 0
    branch 0 3 : *
    |  @NAME@ @#A=6*7@ A=@#A@
    |  quarter: @O1      @
    |  @#Е A>40 ->,2@
    |@SCRIPT@ B=A/4; ^ 1; П B|1; E B<0 -> neg; ^ 4,2; П "positive"; !;
    |neg: ^ 4,2; П "negative";
  frame 2
    mode 0
    branch 0 3 : *
    |  SECOND B=@#B@
  frame 3
    mode 0
    nobranch
    |  THIRD
section NEG
  frame 1
    mode 0
    branch 0 3 : *
    |  @#A=-6*7@A=@#A@
    |  quarter: @O1      @
    |  @#Е A>40 ->,2@
    |@SCRIPT@ B=A/4; ^ 1; П B|1; E B<0 -> neg; ^ 4,2; П "positive"; !;
    |neg: ^ 4,2; П "negative";
  frame 3
    mode 0
    nobranch
    |  THIRD
)";

class LessonWithScript : public ::testing::Test {
 protected:
  // The demo, the lesson and the start-up text are parsed as one description, from which both the
  // course file and the start-up file are made. Each stream is a temporary that closes with its
  // statement, so the files are complete before the lesson program starts.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("script_lesson_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string demo = ReadFile(fs::path(SOURCE_DIR) / "courses/demo/demo.course");
    coursebuild::Course course = coursebuild::ParseDescription(demo + kLesson + kStartup);
    const std::vector<std::uint8_t> bytes = coursebuild::BuildCourse(course);
    std::ofstream(dir_ / "COURSE.VRX", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::ofstream(dir_ / "VERANT.SYS", std::ios::binary) << coursebuild::StartupFile(course);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the lesson program in the test's directory with the given key script. Each snap in the
  // script adds one screen to the result.
  headless::Result Play(const std::string& keys) {
    headless::Options options;
    options.keys = keys;
    options.workDir = dir_.string();
    return headless::Run(LESSON_HOST, options);
  }

  fs::path dir_;
};

// The keys that get from the start to the first frame of the given section. The name typed here is
// what the NAME field shows later.
std::string Registration(const std::string& section) {
  return "text:" + section + "\nEnter\nEnter\ntext:PETROV\nEnter\ntext:TM-21\nEnter\n";
}

// A statement field leaves blanks of its own width: 8 for the assignment, plus the blank on each
// side, put 10 between the name and A=42. Frame 2 still sees the B that the script of frame 1
// computed.
TEST_F(LessonWithScript, ComputesPrintsAndJumpsOnTheResult) {
  headless::Result r = Play(Registration("CALC") + "snap\nEnter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  const headless::Screen& first = r.snaps[0];
  EXPECT_EQ(first.Trimmed(0), "  PETROV          A=42") << first.Text();
  EXPECT_EQ(first.Trimmed(1), "  quarter: 10.5");
  EXPECT_EQ(first.Trimmed(4), "   positive");
  EXPECT_FALSE(first.Contains("negative"));
  EXPECT_FALSE(first.Contains("SCRIPT")) << "the script is not shown";
  // The statement's jump to frame 2 takes the place of the branch to frame 3.
  EXPECT_EQ(r.snaps[1].Trimmed(0), "  SECOND B=10.500000") << r.snaps[1].Text();
}

// The 11 blanks are the 2 of the margin and the 9 cells of the assignment field.
TEST_F(LessonWithScript, AFalseConditionLeavesTheBranchTable) {
  headless::Result r = Play(Registration("NEG") + "snap\nEnter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  const headless::Screen& first = r.snaps[0];
  EXPECT_EQ(first.Trimmed(0), std::string(11, ' ') + "A=-42") << first.Text();
  EXPECT_EQ(first.Trimmed(1), "  quarter: -10.5");
  EXPECT_EQ(first.Trimmed(4), "   negative");
  EXPECT_FALSE(first.Contains("positive"));
  EXPECT_EQ(r.snaps[1].Trimmed(0), "  THIRD") << r.snaps[1].Text();
}

}  // namespace
