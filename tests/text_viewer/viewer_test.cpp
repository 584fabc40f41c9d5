// The text viewer played headless through verant: a frame of the fixture
// course opens it on a file of the test's own folder (the demo course's
// system section supplies the viewer frame), and the screens show what a
// student sees: pages, sideways scrolling, search, the automatic
// scrolling on the virtual clock, the page handed back to the frame.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cp866/cp866.h"
#include "headless.h"
#include "lesson_fixture.h"

namespace {

using namespace lesson_fixture;

// Builds a small course, writes one text file T.TXT into the test folder, plays a list of keys
// over a chosen section and checks the screens saved at each "snap". The course is rebuilt for
// every test, but the file must be written before View runs, since the frame opens it as soon as
// it is shown. Screens are numbered from 0 in the order of the "snap" keys, and all checks go by
// that number. Text rows are 0 to 23 and row 24 is the status line, so a page is 24 lines and most
// expected line numbers follow from that.
const char* kViewerSections = R"(
section VIEW
  frame 1
    mode 0
    branch 255 2 : *
    |  VIEW-FRAME
    |@+T.TXT@
  frame 2
    mode 0
    nobranch
    |  AFTER-VIEW
section BACK
  frame 1
    mode 1
    branch 0 1 : *
    |@FLAG6+@ BACK-FRAME
    |  @I1                                                  @
    |@+T.TXT@
    |
    |
    |
    |
    |
    |
    |
    |
    |
    |
    |
    |
    |
    |
    |
    |
    |
    |
    |
    |
    |KEEP
section MISSING
  frame 1
    mode 0
    branch 255 2 : *
    |  MISSING-FRAME
    |@+..\..\..\etc\passwd@
  frame 2
    mode 0
    nobranch
    |  AFTER-MISSING
)";

// Pads the number to six digits, so Numbered("L", 48) is "L000048". The number may have six digits
// at most: the padding length is unsigned and would wrap below zero with a seventh.
std::string Numbered(const std::string& prefix, int n) {
  std::string digits = std::to_string(n);
  return prefix + std::string(6 - digits.size(), '0') + digits;
}

// Lines "L000001" to "L<count>", each padded to `width` characters.
std::string NumberedLines(int count, int width = 0) {
  // Width counts the visible characters without the CR LF. With the default of 0 nothing is added
  // and each line keeps its seven characters.
  std::string text;
  for (int k = 1; k <= count; ++k) {
    std::string line = Numbered("L", k);
    if (int(line.size()) < width) line += std::string(std::size_t(width) - line.size(), '.');
    text += line + "\r\n";
  }
  return text;
}

class Viewer : public LessonFolder {
 protected:
  void SetUp() override {
    // The base class comes first, as the course is built in the folder it prepares.
    LessonFolder::SetUp();
    BuildCourse(kViewerSections);
  }
  void WriteText(const std::string& bytes) {
    // Binary mode stores CR, LF and FFh exactly as the test gives them. The stream closes when the
    // function returns, so the bytes are in the file before the viewer is started.
    std::ofstream out(dir_ / "T.TXT", std::ios::binary);
    out << bytes;
  }
  headless::Result View(const std::string& keys, const std::string& section = "VIEW",
                        const std::map<std::string, std::string>& env = {}) {
    // The section's registration keys go first, so the keys of the test itself begin at that
    // section's first frame.
    return Play({}, Register(section) + keys, env);
  }
  static std::string Row(const headless::Result& r, int snap, int row) {
    // A run that ended early yields the text "<no snap>", which makes a comparison fail with a
    // readable value where a null screen would crash the test.
    const headless::Screen* s = ScreenOf(r, snap);
    return s != nullptr ? s->Trimmed(row) : "<no snap>";
  }
};

TEST_F(Viewer, LinesAsTheSlotsHoldThem) {
  // The tab fills up to column 8: "a" stands in cell 0, seven blanks follow and "b" lands in cell
  // 8.
  std::string text = "a\tb\r\n";
  text += std::string(119, 'x') + "\r\n";
  text += std::string(120, 'y') + "\n";
  // These 303 characters take up a single row. The next line of the file is expected in row 4
  // directly below, so the excess is dropped and not carried over.
  text += std::string(300, 'z') + "END\r\n";
  text +=
      "\xFF"
      "nbsp-line\r\n";
  // The literal is split because \x takes every hex digit after it, and "c" and "d" are hex
  // digits. The CR here has no LF behind it: it ends no line and leaves no cell, so the row reads
  // "abcd".
  text +=
      "ab\x0D"
      "cd\n";
  text += "last-no-newline";
  WriteText(text);
  headless::Result r =
      View("snap\nEnd\nsnap\nHome\n" + std::string(41 * 6, ' ').replace(0, 0, "") + "snap\n");
  // Row by row at offsets 0 and 39.
  EXPECT_EQ(Row(r, 0, 0), "a       b");
  EXPECT_EQ(Row(r, 0, 1), std::string(80, 'x'));
  EXPECT_EQ(Row(r, 0, 2), std::string(80, 'y'));
  EXPECT_EQ(Row(r, 0, 3), std::string(80, 'z'));
  EXPECT_EQ(Row(r, 0, 4), "\u00A0nbsp-line") << "a line that begins with FFh is shown";
  EXPECT_EQ(Row(r, 0, 5), "abcd");
  EXPECT_EQ(Row(r, 0, 6), "last-no-newline");
  EXPECT_EQ(Row(r, 0, 7), "");
  // The line has 119 characters, cells 0 to 118, so at offset 39 it still fills all 80 columns.
  // One column further the last would be blank.
  EXPECT_EQ(Row(r, 1, 1), std::string(80, 'x'));  // cells 39 to 118
  EXPECT_EQ(Row(r, 1, 2), std::string(80, 'y'));
  EXPECT_EQ(Row(r, 1, 3), std::string(80, 'z')) << "cells past 120 are never shown";
  EXPECT_EQ(Row(r, 1, 6), "");
}

TEST_F(Viewer, RightStopsAtOffsetFortyAndLeftAtZero) {
  // The line is exactly 120 cells long. At offset 40 the screen shows cells 40 to 119, which are
  // 78 of the "a" and then "BC". Both key loops press more often than the 40 steps needed, to show
  // that the offset stays at its limits.
  WriteText(std::string(118, 'a') + "BC\r\nshort\r\n");
  std::string keys;
  for (int k = 0; k < 45; ++k) keys += "Right\n";
  keys += "snap\n";
  for (int k = 0; k < 50; ++k) keys += "Left\n";
  keys += "snap\n";
  headless::Result r = View(keys);
  EXPECT_EQ(Row(r, 0, 0), std::string(78, 'a') + "BC");
  EXPECT_EQ(Row(r, 0, 1), "");
  EXPECT_EQ(Row(r, 1, 1), "short");
}

TEST_F(Viewer, EmptyFileShowsABlankPageAndTheEndAtOnce) {
  WriteText("");
  headless::Result r = View("snap\nDown\nsnap\nCtrl-PgDn\nsnap\nF5\nsnap\n");
  const headless::Screen* first = ScreenOf(r, 0);
  ASSERT_NE(first, nullptr) << r.stderrText;
  for (int row = 0; row < 24; ++row) EXPECT_EQ(first->Trimmed(row), "") << row;
  EXPECT_TRUE(ScreenOf(r, 0)->Trimmed(24).find("F1") != std::string::npos) << "the status line";
  // There is nothing to scroll to, so Down and Ctrl-PgDn both bring up the end message, which is
  // laid over row 23.
  EXPECT_NE(Row(r, 1, 23).find("КОНЕЦ ФАЙЛА"), std::string::npos);
  EXPECT_NE(Row(r, 2, 23).find("КОНЕЦ ФАЙЛА"), std::string::npos);
  EXPECT_TRUE(ScreenOf(r, 3)->Contains("VIEW-FRAME")) << "F5 closes the viewer";
}

TEST_F(Viewer, MultiMegabyteFilePagesToBothEnds) {
  constexpr int kLines = 60000;  // 60 bytes a line: 3.6 MB
  WriteText(NumberedLines(kLines, 58));
  headless::Result r =
      View("Ctrl-PgDn\nsnap\nPgUp\nsnap\nDown\nsnap\nCtrl-PgUp\nsnap\nPgDn\nPgDn\nsnap\nUp\nsnap\n");
  // Seven characters of number and 51 dots give the 58 of a full line.
  auto line = [](int n) { return Numbered("L", n) + std::string(51, '.'); };
  // Just the first seven characters are compared, because the end message shares this row.
  EXPECT_EQ(Row(r, 0, 23).substr(0, 7), Numbered("L", kLines)) << Row(r, 0, 23);
  EXPECT_EQ(Row(r, 0, 0), line(kLines - 23));
  EXPECT_EQ(Row(r, 1, 0), line(kLines - 47));
  EXPECT_EQ(Row(r, 1, 23), line(kLines - 24));
  EXPECT_EQ(Row(r, 2, 0), line(kLines - 46));
  EXPECT_EQ(Row(r, 3, 0).substr(0, 18), line(1).substr(0, 18)) << "the start message covers columns 18-50";
  EXPECT_NE(Row(r, 3, 0).find("НАЧАЛО ФАЙЛА"), std::string::npos);
  EXPECT_EQ(Row(r, 4, 0), line(49));
  EXPECT_EQ(Row(r, 5, 0), line(48));
}

TEST_F(Viewer, PagesBackOverALongLineShowItWhole) {
  std::string text;
  for (int k = 1; k <= 50; ++k) text += Numbered("S", k) + "\r\n";
  text += std::string(6000, 'Q') + "\r\n";
  for (int k = 1; k <= 100; ++k) text += Numbered("T", k) + "\r\n";
  WriteText(text);
  headless::Result r = View("Ctrl-PgDn\nPgUp\nPgUp\nPgUp\nPgUp\nsnap\n");
  EXPECT_EQ(Row(r, 0, 0), Numbered("S", 32));
  EXPECT_EQ(Row(r, 0, 18), Numbered("S", 50));
  EXPECT_EQ(Row(r, 0, 19), std::string(80, 'Q'));
  EXPECT_EQ(Row(r, 0, 20), Numbered("T", 1));
  EXPECT_EQ(Row(r, 0, 23), Numbered("T", 4));
}

TEST_F(Viewer, SearchFindsMarksAndGoesOnAndComesBackWhenNotFound) {
  std::string text = "alpha beta alpha\r\n";
  text += NumberedLines(100);
  text += "far gamma here\r\n";
  WriteText(text);
  // The search field still holds the text of the search before. Home and five Del clear it, which
  // fits as both "alpha" and "gamma" have five letters.
  headless::Result r =
      View("F7\ntext:alpha\nEnter\nsnap\nF8\nsnap\nF7\nAlt-L\nCtrl-End\nHome\n" + std::string() +
           "Del\nDel\nDel\nDel\nDel\ntext:gamma\nEnter\nsnap\nF7\nHome\nDel\nDel\nDel\nDel\nDel\n"
           "text:nowhere\nEnter\nsnap\nEnter\nsnap\n");
  const headless::Screen* first = ScreenOf(r, 0);
  const headless::Screen* second = ScreenOf(r, 1);
  // Snapshots are taken in order, so having the last one means the earlier ones used below exist
  // too.
  ASSERT_NE(ScreenOf(r, 4), nullptr) << r.stderrText;
  EXPECT_EQ(first->Attr(0, 0), 0x4E) << "the first occurrence is marked";
  // The second "alpha" starts at column 11, after "alpha beta ". 17h is the page's ordinary colour
  // and 4Eh the mark, so just one occurrence is marked at a time.
  EXPECT_EQ(first->Attr(0, 11), 0x17);
  EXPECT_EQ(second->Attr(0, 11), 0x4E) << "F8: the next one in the same row";
  EXPECT_EQ(second->Attr(0, 0), 0x17);
  const headless::Screen* far = ScreenOf(r, 2);
  int row = -1;
  // The search decides where on the page the found line lands, so its row is looked up here and
  // used again for the last snapshot.
  for (int k = 0; k < 24; ++k) {
    if (far->Trimmed(k) == "far gamma here") row = k;
  }
  ASSERT_GE(row, 0) << far->Text();
  EXPECT_EQ(far->Attr(row, 4), 0x4E);
  EXPECT_TRUE(ScreenOf(r, 3)->Contains("Текст не найден")) << ScreenOf(r, 3)->Text();
  EXPECT_TRUE(ScreenOf(r, 3)->Contains("\"nowhere\""));
  EXPECT_EQ(ScreenOf(r, 4)->Trimmed(row), "far gamma here") << "the page shown before the search";
}

TEST_F(Viewer, TextBeyondCell79IsNotFound) {
  // The word starts at cell 85. Scrolling sideways could show it, but the search looks only at the
  // first 80 cells of a line.
  WriteText(std::string(85, '-') + "needle\r\n");
  headless::Result r = View("F7\ntext:needle\nEnter\nsnap\nEnter\n");
  EXPECT_TRUE(ScreenOf(r, 0) != nullptr && ScreenOf(r, 0)->Contains("Текст не найден"));
}

TEST_F(Viewer, ContinuousScrollingWaitsOnTheVirtualClockAcrossMidnight) {
  WriteText(NumberedLines(2000));
  // The second start time makes the waits run over midnight, where a time of day falls back to
  // zero. The scrolling must keep the same pace there.
  for (const char* clock : {"2026-01-15T10:00:00", "2026-01-15T23:59:59"}) {
    headless::Result r = View("F3\nGrey-Plus\nGrey-Minus\nwait:1\nsnap\nwait:1\nsnap\nEsc\nCtrl-PgUp\nsnap\n",
                              "VIEW", {{"PC_CLOCK", clock}});
    const std::string before = Row(r, 0, 0), after = Row(r, 1, 0);
    // Seven characters means a plain "L" and six digits, which the number conversion below relies
    // on. A missing snapshot or a message over the row is reported here first.
    ASSERT_EQ(before.size(), 7u) << clock << ": " << before;
    ASSERT_EQ(after.size(), 7u) << clock << ": " << after;
    // 50 ms a line: about twenty lines in a second.
    const int lines = std::stoi(after.substr(1)) - std::stoi(before.substr(1));
    EXPECT_GE(lines, 12) << clock;
    EXPECT_LE(lines, 21) << clock;
    EXPECT_EQ(Row(r, 2, 0).substr(0, 7), "L000001") << clock << ": Esc ended the scrolling";
  }
}

TEST_F(Viewer, TypewriterRunsToTheEndAndStopsThere) {
  WriteText(NumberedLines(30));
  // Six lines lie below the first page of 24, and one second is enough to reach the last. The
  // clock starts a second before midnight.
  headless::Result r = View("F2\nwait:1\nsnap\n", "VIEW", {{"PC_CLOCK", "2026-01-15T23:59:59"}});
  EXPECT_EQ(Row(r, 0, 23).substr(0, 7), "L000030");
  EXPECT_NE(Row(r, 0, 23).find("КОНЕЦ ФАЙЛА"), std::string::npos);
}

TEST_F(Viewer, HelpPageAndExitQuestion) {
  WriteText(NumberedLines(5));
  // A Latin "n" declines and leaves the viewer open. The Cyrillic "н" is on the Y key of a Russian
  // keyboard and is taken as yes, so the two letters must not be swapped.
  headless::Result r = View("F1\nsnap\nEnter\nsnap\nEsc\nsnap\ntext:n\nsnap\nEsc\ntext:н\nsnap\n");
  EXPECT_TRUE(ScreenOf(r, 0)->Contains("ПРОСМОТР ТЕКСТОВОГО ФАЙЛА"));
  EXPECT_EQ(Row(r, 1, 0), "L000001");
  EXPECT_TRUE(ScreenOf(r, 2)->Contains("Закончить просмотр?"));
  EXPECT_EQ(Row(r, 3, 4), "L000005");
  EXPECT_TRUE(ScreenOf(r, 4)->Contains("VIEW-FRAME")) << ScreenOf(r, 4)->Text();
}

TEST_F(Viewer, PageHandedBackToTheFrameBothWays) {
  std::string text;
  for (int k = 1; k <= 24; ++k) text += Numbered("P", k) + " row text\r\n";
  WriteText(text);
  // The frame's answer field starts with its line 24: the page's last row
  // after F10, the frame's own "KEEP" with the page's row in its blanks after F9.
  headless::Result copied = View("F10\nsnap\n", "BACK");
  headless::Result laid = View("F9\nsnap\n", "BACK");
  EXPECT_TRUE(ScreenOf(copied, 0) != nullptr && ScreenOf(copied, 0)->Contains("P000024 row text"))
      << (ScreenOf(copied, 0) ? ScreenOf(copied, 0)->Text() : copied.stderrText);
  // "KEEP" covers the first four characters of "P000024 row text", and the rest shows through the
  // blanks after it.
  EXPECT_TRUE(ScreenOf(laid, 0) != nullptr && ScreenOf(laid, 0)->Contains("KEEP024 row text"))
      << (ScreenOf(laid, 0) ? ScreenOf(laid, 0)->Text() : laid.stderrText);
}

TEST_F(Viewer, FrameShownAgainDoesNotOpenTheViewerAgain) {
  WriteText("FILE-TEXT\r\n");
  // F5 leaves the viewer. The keys after it make the frame show again, and the file line in the
  // frame must not start the viewer a second time.
  headless::Result r = View("snap\nF5\nF1\nEnter\nsnap\nF2\ntext:k\nEnter\nsnap\n");
  EXPECT_TRUE(ScreenOf(r, 0) != nullptr && ScreenOf(r, 0)->Contains("FILE-TEXT"));
  for (int snap : {1, 2}) {
    const headless::Screen* s = ScreenOf(r, snap);
    ASSERT_NE(s, nullptr) << r.stderrText;
    EXPECT_TRUE(s->Contains("VIEW-FRAME")) << s->Text();
    EXPECT_FALSE(s->Contains("FILE-TEXT")) << s->Text();
  }
}

TEST_F(Viewer, FileOutsideTheDriveIsNamedAndTheLessonGoesOn) {
  headless::Result r = View("snap\nEnter\nsnap\nEnter\nsnap\n", "MISSING");
  // The path climbs above the drive's root, so the viewer shows its name in place of a page. Two
  // Enters later the lesson has reached frame 2.
  EXPECT_EQ(Row(r, 0, 0), "..\\..\\..\\etc\\passwd");
  EXPECT_TRUE(ScreenOf(r, 2) != nullptr && ScreenOf(r, 2)->Contains("AFTER-MISSING"));
}

}  // namespace
