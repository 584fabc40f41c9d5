// verant itself on two course files (the system section in the first, the
// lesson in the second): frames composed in memory (start-up item 1 '+')
// and frames written row by row give the same screens, every row at its
// own columns.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "coursebuild.h"
#include "cp866/cp866.h"
#include "headless.h"

namespace fs = std::filesystem;

namespace {

// The system section: frame 1 and the registration frame 14 with its fields.
const char* kSystemFile = R"(
section SYSTEM
  frame 1
    nobranch
    |system
  frame 14
    nobranch
    colour 0x1E
    attr 1 1 12 0x4F
    |REGISTRATION
    |  Section: @U1      @
    |  @HQ Frame: _                @
    |  @HF Surname: _              @
    |  @HG Group: _                @
)";

// The lesson: a coloured frame with an answer field and a wrong-answer area.
const char* kLessonFile = R"(
section ONE
  limit 2
  frame 1
    mode 1
    colour 0x1E
    attr 2 5 8 0x2F
    branch 0 2 : right
    branch 1 1 : *
    |  QUESTION-ONE
    |    COLOURED   right margin text
    |  Answer: @I1          @
    |  @H- WRONG-AGAIN @
  frame 2
    mode 0
    nobranch
    |  LAST-FRAME
)";

void WriteCourse(const fs::path& path, const std::string& description) {
  std::vector<std::uint8_t> bytes = coursebuild::BuildCourse(coursebuild::ParseDescription(description));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A start-up file naming COURSE.VRX for slot 1 and LESSON.VRX for slot 2.
void WriteStartup(const fs::path& path, bool compose) {
  const std::vector<std::string> lines = {compose ? "+" : "-",
                                          "3",
                                          "1",
                                          "0",
                                          "0",
                                          "-",
                                          "1",
                                          "?",
                                          "07",
                                          "07",
                                          "00",
                                          "70",
                                          "17",
                                          "87",
                                          "20",
                                          "47",
                                          "\\",
                                          "@\"",
                                          "_\"",
                                          "\\",
                                          "~",
                                          "!",
                                          "%",
                                          "&",
                                          "COURSE.VRX",
                                          "LESSON.VRX",
                                          "SYSTEM"};
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

// Registration, the lesson frame, a wrong answer.
const char* kKeys =
    "snap\ntext:ONE\nEnter\nEnter\ntext:PETROV\nEnter\ntext:TM-21\nEnter\nsnap\ntext:x\nEnter\nsnap\n";

headless::Result Play(bool compose) {
  fs::path dir =
      fs::temp_directory_path() / ("two_files_" + std::to_string(::getpid()) + (compose ? "_c" : "_r"));
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteCourse(dir / "COURSE.VRX", kSystemFile);
  WriteCourse(dir / "LESSON.VRX", kLessonFile);
  WriteStartup(dir / "VERANT.SYS", compose);
  headless::Options options;
  options.keys = kKeys;
  options.workDir = dir.string();
  headless::Result r = headless::Run(VERANT, options);
  fs::remove_all(dir);
  return r;
}

TEST(TwoCourseFiles, ComposedAndRowByRowFramesGiveTheSameScreens) {
  const headless::Result rows = Play(false);
  const headless::Result composed = Play(true);
  ASSERT_EQ(rows.snaps.size(), 3u) << rows.stderrText;
  ASSERT_EQ(composed.snaps.size(), 3u) << composed.stderrText;
  for (std::size_t i = 0; i < rows.snaps.size(); ++i) {
    EXPECT_EQ(composed.snaps[i].rows, rows.snaps[i].rows) << "snap " << i << "\n" << composed.snaps[i].Text();
    EXPECT_EQ(composed.snaps[i].attrs, rows.snaps[i].attrs) << "snap " << i;
  }
}

// Each way on its own: the rows start where the frame's text does, in the
// frame's colours, and the answer goes to the field.
TEST(TwoCourseFiles, FramesStandAtTheirColumns) {
  for (bool compose : {false, true}) {
    const headless::Result r = Play(compose);
    ASSERT_EQ(r.snaps.size(), 3u) << r.stderrText;
    const headless::Screen& registration = r.snaps[0];
    EXPECT_EQ(registration.Trimmed(0), "REGISTRATION") << "compose " << compose << "\n"
                                                       << registration.Text();
    EXPECT_EQ(int(registration.Attr(0, 0)), 0x4F) << "compose " << compose;
    EXPECT_EQ(registration.Trimmed(1), "  Section:") << "compose " << compose;

    const headless::Screen& lesson = r.snaps[1];
    EXPECT_EQ(lesson.Trimmed(0), "  QUESTION-ONE") << "compose " << compose << "\n" << lesson.Text();
    EXPECT_EQ(lesson.Trimmed(1), "    COLOURED   right margin text") << "compose " << compose;
    EXPECT_EQ(int(lesson.Attr(1, 4)), 0x2F) << "compose " << compose;
    EXPECT_EQ(int(lesson.Attr(1, 12)), 0x1E) << "compose " << compose;
    EXPECT_EQ(lesson.Trimmed(2), "  Answer:") << "compose " << compose;

    const headless::Screen& wrong = r.snaps[2];
    EXPECT_EQ(wrong.Trimmed(2), "  Answer: x") << "compose " << compose << "\n" << wrong.Text();
    EXPECT_TRUE(wrong.Contains("WRONG-AGAIN")) << "compose " << compose << "\n" << wrong.Text();
  }
}

}  // namespace
