// The plotter played headless by verant on the demo course's system frame
// 75, opened by a lesson frame: the pictures of PC_PICTURES read back pixel
// by pixel, the texts on the graphics screen read cell by cell against the
// BIOS font. Window columns 220 to 620 and rows 25 to 130 (the demo's
// picture mode 2), unless a case says otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cp866/cp866.h"
#include "headless.h"
#include "lesson_fixture.h"
#include "pc/fonts.h"
#include "tests/graphics/png_reader.h"

namespace {

using namespace lesson_fixture;

const char* kPlotSections = R"(
section PLOT
  frame 1
    mode 0
    branch 255 2 : *
    |@#A=7@ @GRAFIK@
    |  PLOT-FRAME
  frame 2
    mode 0
    nobranch
    |  A-IS @#A@ B-IS @#B@ M-IS @#M@
)";

constexpr int kLeft = 220, kRight = 620, kTop = 25, kBottom = 130;
// Text rows of frame 75 (16 pixels a row in the 640 x 480 mode).
constexpr int kRangeRow = 2, kErrorRow = 13, kQuestionRow = 12, kMessageRow = 14, kNoteRow = 15;

// Keys: a formula typed over the field's text and entered.
// A curve takes a millisecond of the virtual clock a point and drops the
// keys that come meanwhile: after a drawing the script waits a second.
const char* const kDrawn = "wait:1\n";
// The four ranges, each typed over its field; nothing waits after them.
std::string RangesOnly(const std::string& xMin, const std::string& xMax, const std::string& yMin,
                       const std::string& yMax) {
  std::string keys;
  for (const std::string* v : {&xMin, &xMax, &yMin, &yMax}) keys += "Alt-L\ntext:" + *v + "\nEnter\n";
  return keys;
}
std::string Ranges(const std::string& xMin, const std::string& xMax, const std::string& yMin,
                   const std::string& yMax) {
  return RangesOnly(xMin, xMax, yMin, yMax) + kDrawn;
}
// A formula typed over the field's text and entered (the first one asks
// the ranges before it is drawn).
std::string Formula(const std::string& text) { return "Alt-L\ntext:" + text + "\nEnter\n" + kDrawn; }
const char* const kLeave = "Esc\ntext:Д\n";

class PlotterScreen_ : public LessonFolder {
 protected:
  void SetUp() override {
    LessonFolder::SetUp();
    BuildCourse(kPlotSections);
    // The font the program draws its texts with (PC_FONTS is not set).
    std::string error;
    for (const char* file : {"cp866-8x16.psf.gz", "cp866-8x16.psf"})
      if (font_.empty()) font_ = pc::LoadPsfFont(std::string("/usr/share/consolefonts/") + file, 16, error);
    ASSERT_FALSE(font_.empty()) << error;
  }

  // The plotter opened by frame 1 of PLOT, then the keys.
  headless::Result Run(const std::string& keys) {
    return Play({}, Register("PLOT") + keys, {{"PC_PICTURES", (dir_ / "pics").string()}});
  }

  probe::RgbImage Snap(int n) {
    probe::RgbImage image;
    EXPECT_TRUE(probe::ReadPng((dir_ / "pics" / ("snap-" + std::to_string(n) + ".png")).string(), image))
        << n;
    return image;
  }

  // The text of `count` cells of a text row of the graphics screen: each
  // cell is the glyph of the BIOS font whose set pixels have one colour and
  // its clear pixels another ('?' for a cell that is no glyph).
  std::string TextAt(const probe::RgbImage& image, int row, int column, int count) const {
    std::string bytes;
    for (int c = column; c < column + count; ++c) {
      char found = '?';
      for (int g = 32; g < 256 && found == '?'; ++g) {
        int set = -1, clear = -1;
        bool fits = true;
        for (int line = 0; line < 16 && fits; ++line) {
          const std::uint8_t bits = font_[std::size_t(g * 16 + line)];
          for (int x = 0; x < 8 && fits; ++x) {
            const int colour = probe::EgaIndex(image.At(c * 8 + x, row * 16 + line));
            int& want = (bits >> (7 - x)) & 1 ? set : clear;
            if (want < 0) want = colour;
            fits = want == colour;
          }
        }
        if (fits && set != clear) found = char(g);
      }
      bytes += found;
    }
    std::string text = cp866::ToUtf8(bytes);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  // The text as the screen shows it: each character as the first glyph of
  // the font that looks the same (the Latin a for the Cyrillic а, 3 for З).
  std::string Shown(const std::string& utf8) const {
    std::string bytes = cp866::FromUtf8(utf8);
    for (char& b : bytes) {
      const int g = std::uint8_t(b);
      for (int h = 32; h < g; ++h)
        if (std::equal(&font_[std::size_t(h * 16)], &font_[std::size_t(h * 16 + 16)],
                       &font_[std::size_t(g * 16)])) {
          b = char(h);
          break;
        }
    }
    return cp866::ToUtf8(bytes);
  }

  std::vector<std::uint8_t> font_;
};

int Colour(const probe::RgbImage& image, int x, int y) { return probe::EgaIndex(image.At(x, y)); }

// Rows of a column that have the colour, between two rows inclusive.
std::vector<int> RowsOf(const probe::RgbImage& image, int x, int colour, int top = kTop,
                        int bottom = kBottom) {
  std::vector<int> rows;
  for (int y = top; y <= bottom; ++y)
    if (Colour(image, x, y) == colour) rows.push_back(y);
  return rows;
}

// Whether column x has a pixel of the colour within a row and a half of
// the row where value y lies in the window (rows kTop to kBottom for the
// range yMin to yMax), and none farther than three rows from it.
::testing::AssertionResult CurveAt(const probe::RgbImage& image, int x, double y, double yMin, double yMax,
                                   int colour) {
  const double row = kBottom - (y - yMin) / (yMax - yMin) * (kBottom - kTop);
  bool near = false;
  for (int r : RowsOf(image, x, colour)) {
    if (std::fabs(r - row) <= 1.5) near = true;
    if (std::fabs(r - row) > 3)
      return ::testing::AssertionFailure()
             << "column " << x << ": a pixel at row " << r << ", curve at " << row;
  }
  if (!near) {
    std::string around;
    for (int y = int(row) - 4; y <= int(row) + 4; ++y) around += " " + std::to_string(Colour(image, x, y));
    return ::testing::AssertionFailure() << "column " << x << ": no pixel near row " << row << ":" << around;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(PlotterScreen_, ALineAndAParabolaLieWhereTheirFormulasPutThemAmongTheAxesAndTicks) {
  // F6 draws the axes alone; then the curves.
  headless::Result r = Run("F6\n" + Ranges("-10", "10", "-5", "5") + "snap\n" + Formula("X/4") +
                           Formula("X*X/10-3") + "snap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  const probe::RgbImage s = Snap(1), curves = Snap(2);
  ASSERT_EQ(s.width, 640);
  ASSERT_EQ(s.height, 480);
  // x scale 0.05: the y axis at column 420; y scale 10.5: the origin at row
  // 77.5, rounded to the even 78. The axes run from L - 5 to R + 15 and from
  // B + 5 up to T - 15.
  for (int x = kLeft - 5; x <= kRight + 15; ++x) ASSERT_EQ(Colour(s, x, 78), 15) << x;
  EXPECT_EQ(Colour(s, kLeft - 6, 78), 0);
  for (int y = kTop - 15; y <= kBottom + 5; ++y) ASSERT_EQ(Colour(s, 420, y), 15) << y;
  EXPECT_EQ(Colour(s, 420, kBottom + 6), 0);
  // Ticks a tenth of the window apart from the origin: every 40 columns,
  // every 10 rows (10.5 rounded to even).
  for (int x = kLeft + 1; x < kRight - 1; ++x) {
    if (x == 420) continue;
    EXPECT_EQ(Colour(s, x, 76) == 15, (x - 420) % 40 == 0) << x;
  }
  for (int y = kTop + 1; y < kBottom - 1; ++y) {
    if (y == 78) continue;
    EXPECT_EQ(Colour(s, 422, y) == 15, (y - 78) % 10 == 0) << y;
  }
  // Formula 1 in colour 1, formula 2 in colour 2, where the window holds
  // them (not where they cross).
  for (int x = kLeft + 2; x < kRight - 2; x += 7) {
    const double X = -10 + (x - kLeft) * 0.05;
    const double parabola = X * X / 10 - 3;
    if (std::fabs(parabola - X / 4) < 0.5) continue;
    // The axes and ticks drawn again for formula 2 cover formula 1 where it meets them.
    if (std::fabs(X / 4) > 0.4 && std::abs(x - 420) > 3) {
      EXPECT_TRUE(CurveAt(curves, x, X / 4, -5, 5, 1));
    }
    if (std::fabs(parabola) < 4.8) {
      EXPECT_TRUE(CurveAt(curves, x, parabola, -5, 5, 2));
    } else if (std::fabs(parabola) > 5.3) {
      EXPECT_TRUE(RowsOf(curves, x, 2).empty()) << "pen up outside, column " << x;
    }
  }
  // The curve goes on one column past the window's right side, no farther.
  EXPECT_TRUE(CurveAt(curves, kRight + 1, 10.05 / 4, -5, 5, 1));
  EXPECT_TRUE(RowsOf(curves, kRight + 2, 1).empty());
  // Letters: X right of the x axis's arrow, Y right of the y axis at the top.
  EXPECT_EQ(Colour(s, kRight + 9, 78 - 4), 15);
  EXPECT_EQ(Colour(s, 420 + 4, kTop - 7 - 6), 15);
}

TEST_F(PlotterScreen_, ARunErrorAtAPointTheStepReachesLeavesAGapOfOneColumn) {
  // x scale 1/64 (exact): X = 5 falls on column 220 + 320.
  headless::Result r = Run(Formula("(X-5)/(X-5)") + Ranges("0", "6.25", "0", "2") + "snap\n");
  ASSERT_EQ(r.snaps.size(), 1u) << r.stderrText;
  const probe::RgbImage s = Snap(1);
  // The value 1 at row 130 - 52.5, rounded to the even 78.
  for (int x = kLeft + 1; x <= kRight - 2; ++x) {
    if (x == 540) continue;
    ASSERT_EQ(Colour(s, x, 78), 1) << x;
  }
  EXPECT_EQ(Colour(s, 540, 78), 0);
  // Nothing was said about it: the message line is blank.
  EXPECT_EQ(TextAt(s, kMessageRow, 0, 80), "");
}

TEST_F(PlotterScreen_, TheSixthFormulaReplacesTheFirstInTheColourOfItsNumber) {
  // y scale 15: the value k at row 130 - 15k. F8 twice draws everything anew.
  std::string keys = Formula("1") + Ranges("-10", "10", "0", "7");
  for (const char* f : {"2", "3", "4", "5", "6"}) keys += Formula(f);
  headless::Result r = Run(keys + "snap\nF8\n" + kDrawn + "F8\n" + kDrawn + "snap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  const probe::RgbImage before = Snap(1), after = Snap(2);
  EXPECT_EQ(Colour(before, 300, 115), 1) << "the first formula as it was drawn";
  EXPECT_EQ(Colour(before, 300, 40), 1) << "the sixth, formula number 1 again";
  EXPECT_EQ(Colour(after, 300, 115), 0) << "replaced";
  EXPECT_EQ(Colour(after, 300, 40), 1);
  for (int k = 2; k <= 5; ++k) EXPECT_EQ(Colour(after, 300, 130 - 15 * k), k) << k;
}

TEST_F(PlotterScreen_, AfterAFormulaThatDoesNotCompileInSlot1RedrawingStopsThere) {
  // Five formulas; the sixth does not compile and blanks slot 1. F8 twice
  // draws the graph anew: the axes, and no curve until slot 1 is filled again.
  std::string keys = Formula("1") + Ranges("-10", "10", "0", "7");
  for (const char* f : {"2", "3", "4", "5", "(X+"}) keys += Formula(f);
  headless::Result r =
      Run(keys + "Enter\nF8\n" + kDrawn + "F8\n" + kDrawn + "snap\n" + Formula("6") + "snap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  const probe::RgbImage redrawn = Snap(1), refilled = Snap(2);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(Colour(redrawn, 300, 130 - 15 * k), 0) << k;
  EXPECT_EQ(Colour(redrawn, 420, 100), 15) << "the y axis";
  // The formula number moved on to 2 with the one that failed.
  EXPECT_EQ(Colour(refilled, 300, 130 - 15 * 6), 2);
}

TEST_F(PlotterScreen_, TheCrossHairWrapsAndWritesThePointsCoordinates) {
  // From the window's top-left corner Left wraps to the right edge: X 10;
  // the top row is 53 rows above the origin row 78: Y 53 / 10.5.
  headless::Result r = Run(Formula("X/4") + Ranges("-10", "10", "-5", "5") + "F2\nLeft\nEnter\nsnap\n" +
                           "Down\nDown\nCtrl-E\nLeft\nEnter\nsnap\nEsc\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 3u) << r.stderrText;
  EXPECT_EQ(TextAt(Snap(1), kMessageRow, 2, 60), "X=10 Y=5.047619");
  // Two rows down (Y 51 / 10.5), then a step of 5 to the left (X 9.75).
  EXPECT_EQ(TextAt(Snap(2), kMessageRow, 2, 60), "X=9.750000 Y=4.857143");
  EXPECT_EQ(TextAt(Snap(3), kMessageRow, 0, 80), "") << "Esc clears the read-out";
  // The cross and the lines to the axes are gone: the picture is that of the graph.
  const probe::RgbImage shown = Snap(3);
  EXPECT_EQ(Colour(shown, kRight - 2, kTop + 2), 0);
  EXPECT_EQ(Colour(shown, kRight - 20, kTop + 2), 0);
}

TEST_F(PlotterScreen_, TheZoomBoxBecomesTheRangesAndTheGraphIsDrawnInThem) {
  // The box from the window's corner, 20 pixels wide and high: x from -10 to
  // -9, y from 33 / 10.5 to 53 / 10.5 above the origin row 78.
  headless::Result r = Run(Formula("X+14") + Ranges("-10", "10", "-5", "5") + "F1\nEnter\nwait:1\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 1u) << r.stderrText;
  const probe::RgbImage s = Snap(1);
  const char* const labels[4] = {"X мин  =    -10", "X макс =    -9", "Y мин  =    3.143",
                                 "Y макс =    5.048"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(TextAt(s, kRangeRow + k, 2, 23), Shown(labels[k])) << k;
  const double yMin = 33.0 / 10.5, yMax = 53.0 / 10.5;
  for (int x = kLeft + 2; x < kRight - 2; x += 9)
    EXPECT_TRUE(CurveAt(s, x, -10 + (x - kLeft) / 400.0 + 14, yMin, yMax, 1));
  // The origin lies left of and below the window: no axes inside it.
  EXPECT_EQ(RowsOf(s, 420, 15, kTop + 1, kBottom - 2), std::vector<int>{});
}

TEST_F(PlotterScreen_, TheZoomBoxFollowsTheMouse) {
  // The first corner moved from (220, 25) to (300, 60), the right button
  // makes the second corner the one that moves, to (400, 100); Enter. The
  // box reaches one past its corners: x from -6 to -0.95, y from -23 / 10.5
  // to 18 / 10.5 about the origin row 78.
  headless::Result r = Run(Formula("X/4") + Ranges("-10", "10", "-5", "5") +
                           "F1\nmouse:300,60\nclick:right\nwait:1\nmouse:400,100\nEnter\nwait:1\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 1u) << r.stderrText;
  const probe::RgbImage s = Snap(1);
  const char* const labels[4] = {"X мин  =    -6", "X макс =    -0.950", "Y мин  =    -2.190",
                                 "Y макс =    1.714"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(TextAt(s, kRangeRow + k, 2, 23), Shown(labels[k])) << k;
}

TEST_F(PlotterScreen_, RangesEnteredBeforeAnyDrawingGiveTheCrossHairItsScales) {
  // A formula that does not compile draws nothing; the cross-hair then
  // reads the corner in the ranges just entered.
  headless::Result r =
      Run(Formula("(X+") + Ranges("-10", "10", "-5", "5") + "snap\nEnter\nF2\nEnter\nsnap\nEsc\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  const probe::RgbImage error = Snap(1);
  EXPECT_EQ(TextAt(error, kQuestionRow, 0, 10).back(), '^') << "the caret under the place of the error";
  EXPECT_EQ(TextAt(error, kErrorRow, 0, 80).rfind(Shown("Ошибка "), 0), 0u);
  EXPECT_EQ(TextAt(Snap(2), kMessageRow, 2, 60), "X=-10 Y=5.047619");
}

TEST_F(PlotterScreen_, AfterAFormulaThatDoesNotCompileTheScreensTextsAreFrame75sAgain) {
  headless::Result r = Run(Formula("X/4") + Ranges("-10", "10", "-5", "5") + Formula("SIN X") + "Enter\n" +
                           Formula("X/2") + "Esc\nsnap\nEsc\nF3\nsnap\nEnter\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  const probe::RgbImage asked = Snap(1);
  EXPECT_EQ(TextAt(asked, kQuestionRow, 0, 80),
            Shown("Закончить построение графиков? (Д - да, любая другая клавиша - нет)"));
  // Formula 2 did not compile, so X/2 is formula number 3, in colour 3.
  const double X = -10 + (300 - kLeft) * 0.05;
  EXPECT_TRUE(CurveAt(asked, 300, X / 2, -5, 5, 3));
  EXPECT_TRUE(RowsOf(asked, 300, 2).empty());
  // "No" clears the question; F3 shows the number prompt.
  const probe::RgbImage choosing = Snap(2);
  EXPECT_EQ(TextAt(choosing, kQuestionRow, 0, 80), "");
  EXPECT_EQ(TextAt(choosing, kMessageRow, 2, 60),
            Shown("Номер (цвет) формулы: стрелки влево, вправо и Enter"));
}

TEST_F(PlotterScreen_, AMaximumNotAboveItsMinimumIsRefusedWithTheNote) {
  headless::Result r = Run("Alt-L\ntext:X\nEnter\nAlt-L\ntext:1\nEnter\nAlt-L\ntext:1\nEnter\nsnap\nEnter\n" +
                           Ranges("-1", "1", "-5", "5") + "snap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  EXPECT_EQ(TextAt(Snap(1), kNoteRow, 2, 70),
            Shown("Максимум должен быть больше минимума. Нажмите любую клавишу."));
  const probe::RgbImage drawn = Snap(2);
  EXPECT_EQ(TextAt(drawn, kNoteRow, 0, 80), "");
  // x from -1 to 1: the curve X at the window's middle column crosses the origin row 78.
  EXPECT_TRUE(CurveAt(drawn, 420 + 40, 0.2, -5, 5, 1));
}

TEST_F(PlotterScreen_, EscDuringACurveStopsItAndTheFormulaStaysStored) {
  // The points are drawn a millisecond of the virtual clock apart: the Esc
  // typed a tenth of a second after the last range stops the curve after
  // about a hundred columns. F8 twice draws it again, whole.
  headless::Result r = Run("Alt-L\ntext:X/4\nEnter\n" + RangesOnly("-10", "10", "-5", "5") + "Esc\n" +
                           kDrawn + "snap\nF8\n" + kDrawn + "F8\n" + kDrawn + "snap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  const probe::RgbImage stopped = Snap(1), again = Snap(2);
  EXPECT_TRUE(CurveAt(stopped, kLeft + 5, (-10 + 5 * 0.05) / 4, -5, 5, 1));
  for (int x = kRight - 100; x < kRight; ++x) ASSERT_TRUE(RowsOf(stopped, x, 1).empty()) << x;
  EXPECT_EQ(TextAt(stopped, kQuestionRow, 0, 80), "") << "the Esc asked nothing";
  EXPECT_TRUE(CurveAt(again, kRight - 10, (10 - 10 * 0.05) / 4, -5, 5, 1));
}

TEST_F(PlotterScreen_, LeavingKeepsTheScreenAndTheLessonsVariables) {
  // The formula assigns B and the plotter keeps the first value in M, both
  // on a copy of the variables: the lesson's A, B and M are as they were.
  headless::Result r =
      Run(Formula("B=X/4") + Ranges("-10", "10", "-5", "5") + kLeave + "snap\nEnter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  const probe::RgbImage left = Snap(1);
  EXPECT_EQ(left.height, 480) << "still the plotter's screen";
  EXPECT_TRUE(CurveAt(left, 300, (-10 + 80 * 0.05) / 4, -5, 5, 1));
  EXPECT_TRUE(r.snaps[1].Contains("A-IS 7 B-IS 0 M-IS 0")) << r.snaps[1].Text();
}

TEST_F(PlotterScreen_, EscInTheNumberChoiceLeavesWithoutTheQuestion) {
  headless::Result r = Run("F3\nRight\nEsc\nsnap\nEnter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  EXPECT_EQ(TextAt(Snap(1), kQuestionRow, 0, 80), "");
  EXPECT_TRUE(r.snaps[1].Contains("A-IS 7")) << r.snaps[1].Text();
}

// The demo's start-up file with another adapter class or picture mode.
void SetStartupDigit(const fs::path& startup, int offset, char digit) {
  std::string text = ReadFile(startup);
  const std::size_t at = text.find("\n3\r\n1\r\n0\r\n2\r\n");
  ASSERT_NE(at, std::string::npos);
  text[at + std::size_t(offset)] = digit;
  std::ofstream(startup, std::ios::binary | std::ios::trunc) << text;
}
constexpr int kAdapterClass = 4, kPictureMode = 10;

// Picture mode 1: the 640 x 350 mode, the window in rows 35 to 235.
TEST_F(PlotterScreen_, PictureMode1PutsTheWindowInRows35To235) {
  SetStartupDigit(dir_ / "VERANT.SYS", kPictureMode, '1');
  headless::Result r = Run(Formula("X/4") + Ranges("-10", "10", "-5", "5") + "snap\n");
  ASSERT_EQ(r.snaps.size(), 1u) << r.stderrText;
  const probe::RgbImage s = Snap(1);
  ASSERT_EQ(s.height, 350);
  for (int x = kLeft; x < kRight; ++x) ASSERT_EQ(Colour(s, x, 35), 15) << x;
  for (int y = 36; y < 120; ++y) ASSERT_EQ(Colour(s, kLeft, y), 15) << y;
  // y scale 20: the curve X/4 at column 460 (X = 2) on row 135 - 10.
  EXPECT_EQ(RowsOf(s, 460, 1, 36, 234), std::vector<int>{125});
}

// The CGA class: the two-colour 640 x 200 mode, where every curve is drawn
// in colour 1 (any other number would not show).
TEST_F(PlotterScreen_, WithTheCgaClassEveryCurveIsDrawnInColour1) {
  SetStartupDigit(dir_ / "VERANT.SYS", kAdapterClass, '0');
  headless::Result r = Run(Formula("3") + Ranges("-10", "10", "-5", "5") + Formula("4") + "snap\n");
  ASSERT_EQ(r.snaps.size(), 1u) << r.stderrText;
  const probe::RgbImage s = Snap(1);
  ASSERT_EQ(s.height, 200);
  // 3 and 4 at rows 78 - 31.5 and 78 - 42 (rounded to even).
  EXPECT_EQ(RowsOf(s, 300, 15, 26, 70), (std::vector<int>{36, 46}));
}

}  // namespace
