// The plotter's graph on the 640 x 480 screen, read back pixel by pixel
// from video memory: axes, letters and ticks for the window's geometry,
// curves checked against their formulas, gaps, poles, Esc and the zoom.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../toolkit/machine_fixture.h"
#include "shell/plotter.h"
#include "toolkit/console.h"
#include "toolkit/drawing.h"
#include "pc/frontend.h"
#include "toolkit/kernel.h"

namespace shell {
namespace {

using toolkit::GetPoint;

class Plotter_ : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    ASSERT_EQ(toolkit::SetVideoMode(0x12), 0);
    SetPlotterWindow(state, 1);
  }
  void Ranges(float xMin, float xMax, float yMin, float yMax) {
    state.xMin = xMin, state.xMax = xMax, state.yMin = yMin, state.yMax = yMax;
  }
  void Formula(int k, const char* text, std::uint8_t colour) {
    Text80& slot = state.formulas[std::size_t(k - 1)];
    slot = BlankText80();
    std::memcpy(slot.data(), text, std::strlen(text));
    state.colours[std::size_t(k - 1)] = colour;
  }
  // Set pixels of a colour in a column between two rows, inclusive.
  static int CountInColumn(int x, int top, int bottom, std::uint16_t colour) {
    int count = 0;
    for (int y = top; y <= bottom; ++y) count += GetPoint(x, y) == colour;
    return count;
  }
  // Whether the 5 x 7 letter stands with its bottom-left pixel at (x, y).
  static bool GlyphAt(int x, int y, const char* const (&rows)[7]) {
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 5; ++c)
        if ((GetPoint(x + c, y - 6 + r) != 0) != (rows[r][c] == '#')) return false;
    return true;
  }
  static constexpr const char* kX[7] = {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"};
  static constexpr const char* kY[7] = {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."};
  static constexpr const char* kZero[7] = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
  PlotterState state;
};

TEST_F(Plotter_, ScalesOriginAxesAndTicksOfTheWindowAroundZero) {
  Ranges(-10, 10, -5, 5);
  DrawAxes(state);
  EXPECT_FLOAT_EQ(state.xScale, 0.05f);
  EXPECT_EQ(state.originColumn, 420);
  EXPECT_FLOAT_EQ(state.yScale, 20.0f);
  EXPECT_EQ(state.originRow, 135);
  // The x axis from L - 5 to R + 15 and the y axis from B + 5 up to T - 15.
  for (int x = 215; x <= 635; ++x) ASSERT_EQ(GetPoint(x, 135), 15) << x;
  EXPECT_EQ(GetPoint(214, 135), 0);
  EXPECT_EQ(CountInColumn(420, 20, 240, 15), 221);
  EXPECT_EQ(GetPoint(420, 241), 0);
  // Ticks every 40 pixels on the x axis, every 20 on the y axis.
  for (int x = 220; x <= 620; ++x) {
    if (x == 420 || x == 619) continue;  // the y axis, the frame's right side
    const bool tick = (x - 420) % 40 == 0;
    EXPECT_EQ(GetPoint(x, 133) == 15, tick) << x;
  }
  for (int y = 36; y < 235; ++y) {
    if (y == 135 || y == 234) continue;  // the x axis, the frame's bottom
    const bool tick = (y - 135) % 20 == 0;
    EXPECT_EQ(GetPoint(422, y) == 15, tick) << y;
  }
  EXPECT_TRUE(GlyphAt(629, 131, kX));
  EXPECT_TRUE(GlyphAt(424, 28, kY));
  EXPECT_TRUE(GlyphAt(413, 146, kZero));
  // The frame: R - L by B - T pixels from the window's corner.
  EXPECT_EQ(GetPoint(300, 35), 15);
  EXPECT_EQ(GetPoint(300, 234), 15);
  EXPECT_EQ(GetPoint(619, 100), 15);
}

TEST_F(Plotter_, AnOriginOutsideTheWindowMovesTheLettersAndDrawsNoTicks) {
  struct Case {
    const char* name;
    float xMin, xMax, yMin, yMax;
    bool yAxis, xAxis;
    int xX, yX, xY, yY, x0, y0;
    int minusX, minusY;  // 0: none where the test looks
  };
  const Case cases[] = {
      {"left", 1, 2, -5, 5, false, true, 629, 131, 206, 28, 206, 146, 0, 0},
      {"left and above", 1, 2, -2, -1, false, false, 629, 28, 206, 247, 206, 28, 200, 247},
      {"right", -2, -1, -5, 5, false, true, 206, 131, 629, 28, 629, 146, 200, 131},
      {"below", -10, 10, 1, 2, true, false, 629, 247, 424, 28, 413, 247, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toolkit::ClearScreen(0);
    Ranges(c.xMin, c.xMax, c.yMin, c.yMax);
    DrawAxes(state);
    EXPECT_TRUE(GlyphAt(c.xX, c.yX, kX));
    EXPECT_TRUE(GlyphAt(c.xY, c.yY, kY));
    EXPECT_TRUE(GlyphAt(c.x0, c.y0, kZero));
    if (c.minusX != 0) {
      for (int x = c.minusX; x < c.minusX + 5; ++x) EXPECT_EQ(GetPoint(x, c.minusY - 3), 15) << x;
    }
    if (!c.yAxis) {
      EXPECT_EQ(CountInColumn(420, 20, 34, 15), 0);
    }
    if (!c.xAxis) {
      for (int y = 36; y < 234; ++y) EXPECT_EQ(GetPoint(500, y), 0) << y;
    }
    // No ticks: nothing on the row just above the x axis inside the window.
    if (c.xAxis) {
      for (int x = 221; x < 619; ++x) EXPECT_EQ(GetPoint(x, 133), 0) << x;
    }
  }
  // The first minus sign only right of the window: none left of it.
  toolkit::ClearScreen(0);
  Ranges(1, 2, -5, 5);
  DrawAxes(state);
  EXPECT_EQ(CountInColumn(202, 0, 479, 15), 0);
}

TEST_F(Plotter_, RangesFarFromZeroLeaveTheAxesOutInsteadOfWrappingTheOrigin) {
  Ranges(163.25f, 164.25f, 163.25f, 164.25f);
  DrawAxes(state);
  EXPECT_LT(state.originColumn, 220);
  EXPECT_GT(state.originRow, 235);
  for (int x = 221; x < 619; ++x) ASSERT_EQ(CountInColumn(x, 36, 233, 15), 0) << x;
  Ranges(-1.0e30f, -0.9e30f, -5, 5);
  DrawAxes(state);
  EXPECT_GT(state.originColumn, 620);
}

TEST_F(Plotter_, ALineAndAParabolaLieWhereTheirFormulasPutThem) {
  Ranges(-10, 10, -5, 5);
  state.display = 0;  // no axes, no frame: only the curves
  Formula(1, "X", 2);
  Formula(2, "X*X/10-4", 4);
  DrawAxes(state);
  ASSERT_TRUE(PlotCurve(1, state, {}, 2));
  // Y = X crosses the window from x = -5 to 5: columns 320 to 520, one pixel each.
  for (int c = 320; c <= 520; ++c) {
    const int row = 135 - (c - 420);
    ASSERT_EQ(GetPoint(c, row), 2) << c;
    ASSERT_EQ(CountInColumn(c, 35, 235, 2), 1) << c;
  }
  toolkit::ClearScreen(0);
  ASSERT_TRUE(PlotCurve(2, state, {}, 2));
  for (int c = 221; c <= 619; ++c) {
    const double x = -10.0 + (c - 220) * 0.05, y = x * x / 10 - 4;
    const double row = 135 - 20 * y;
    if (row < 36 || row > 234) continue;
    const int r = int(std::nearbyint(row));
    const bool near = GetPoint(c, r) == 4 || GetPoint(c, r - 1) == 4 || GetPoint(c, r + 1) == 4;
    ASSERT_TRUE(near) << c;
  }
  EXPECT_EQ(toolkit::GetForeground(), 15);
}

TEST_F(Plotter_, ACurveRunsFromTheWindowsLeftColumnToOnePastItsRight) {
  Ranges(-10, 10, -5, 5);
  Formula(1, "2", 3);
  DrawAxes(state);
  ASSERT_TRUE(PlotCurve(1, state, {}, 2));
  EXPECT_EQ(GetPoint(219, 95), 0);
  for (int c = 221; c <= 621; ++c) ASSERT_EQ(GetPoint(c, 95), 3) << c;
  EXPECT_EQ(GetPoint(622, 95), 0);
  // On a CGA every curve is in colour 1.
  toolkit::ClearScreen(0);
  ASSERT_TRUE(PlotCurve(1, state, {}, 0));
  EXPECT_EQ(GetPoint(400, 95), 1);
}

TEST_F(Plotter_, ARunErrorLeavesAGapAndAFormulaThatNeverRunsDrawsNothing) {
  Ranges(-100, 100, -5, 5);  // an x step of 0.5 reaches 5 exactly
  state.display = 0;
  Formula(1, "(X-5)/(X-5)", 2);
  Formula(2, "SQRT(-1-X*X)", 5);
  Formula(3, "(X+", 6);
  DrawAxes(state);
  ASSERT_TRUE(PlotCurve(1, state, {}, 2));
  EXPECT_EQ(GetPoint(429, 115), 2);
  EXPECT_EQ(GetPoint(430, 115), 0);  // X = 5
  EXPECT_EQ(GetPoint(431, 115), 2);
  EXPECT_TRUE(PlotCurve(2, state, {}, 2));
  EXPECT_FALSE(PlotCurve(3, state, {}, 2));
  for (int c = 220; c <= 622; ++c) ASSERT_EQ(CountInColumn(c, 35, 235, 5) + CountInColumn(c, 35, 235, 6), 0);
}

TEST_F(Plotter_, APoleLiftsThePenInsteadOfDrawingAlongTheWholeHeight) {
  Ranges(-10, 10, -5, 5);
  state.display = 0;
  Formula(1, "1/X", 2);
  DrawAxes(state);
  ASSERT_TRUE(PlotCurve(1, state, {}, 2));
  for (int c = 410; c <= 430; ++c) EXPECT_LT(CountInColumn(c, 35, 235, 2), 30) << c;
}

TEST_F(Plotter_, ACurveComingInFromBeyondTheWindowStartsAtItsEdge) {
  Ranges(-10, 10, -5, 5);  // x step 0.05, y scale 20, origin row 135
  state.display = 0;
  // 100 (far above the window) at the first point, about 0 at the second,
  // then ever farther below the window.
  Formula(1, "(X+9.95)*(-2000)", 2);
  DrawAxes(state);
  ASSERT_TRUE(PlotCurve(1, state, {}, 2));
  // From the clamped first point at the top edge down to the second point on row 135.
  EXPECT_GT(CountInColumn(220, 35, 135, 2) + CountInColumn(221, 35, 135, 2), 95);
  // No line down to the points beyond the bottom, none along the bottom edge.
  EXPECT_EQ(CountInColumn(221, 137, 235, 2) + CountInColumn(222, 136, 235, 2), 0);
  for (int c = 223; c <= 621; ++c) ASSERT_EQ(CountInColumn(c, 35, 235, 2), 0) << c;
}

TEST_F(Plotter_, EscStopsACurveAndOtherKeysAreDropped) {
  Ranges(-10, 10, -5, 5);
  state.display = 0;
  Formula(1, "X", 2);
  DrawAxes(state);
  M().PushKey(0x011B);
  EXPECT_FALSE(PlotCurve(1, state, {}, 2));
  EXPECT_EQ(CountInColumn(420, 35, 235, 2), 0);
  M().PushKey(0x1E61);
  M().PushKey(0x1E61);
  EXPECT_TRUE(PlotCurve(1, state, {}, 2));
  EXPECT_FALSE(M().KeyWaiting());
  EXPECT_EQ(GetPoint(420, 135), 2);
}

TEST_F(Plotter_, TheFormulaWorksOnACopyOfTheVariables) {
  Ranges(-10, 10, -5, 5);
  state.display = 0;
  Formula(1, "A", 2);
  FormulaVariables variables{};
  variables[0] = 1;  // A = 1: row 115
  DrawAxes(state);
  ASSERT_TRUE(PlotCurve(1, state, variables, 2));
  EXPECT_EQ(GetPoint(400, 115), 2);
  EXPECT_EQ(variables[23], 0);  // X of the caller untouched
}

TEST_F(Plotter_, ClearingTheGraphAreaTakesTheLettersBelowTheWindowToo) {
  Ranges(-10, 10, 1, 2);  // origin below: letters at B + 12
  DrawLegendLines(state, 2);
  DrawAxes(state);
  ASSERT_TRUE(GlyphAt(629, 247, kX));
  ClearGraphArea(state, 0, 15, 2);
  for (int y = 0; y < 260; ++y)
    for (int x = 190; x < 640; ++x) {
      const bool legend = (y == 245 || y == 246) && x >= 235 && x <= 510;
      if (!legend) {
        ASSERT_EQ(GetPoint(x, y), 0) << x << "," << y;
      }
    }
  EXPECT_EQ(GetPoint(235, 245), 1);
  EXPECT_EQ(GetPoint(510, 246), 5);
}

TEST_F(Plotter_, AZoomBoxBecomesTheRangesOnlyWithEnterAndOnlyWithRoomInTheWindow) {
  Ranges(-10, 10, -5, 5);
  DrawAxes(state);
  EXPECT_FALSE(ZoomRanges(state, 320, 85, 200, 100, 0x011B));
  EXPECT_FALSE(ZoomRanges(state, 0, 85, 100, 100, 0x1C0D));    // left of the window
  EXPECT_FALSE(ZoomRanges(state, 320, 240, 100, 30, 0x1C0D));  // below it
  EXPECT_FLOAT_EQ(state.xMin, -10);
  EXPECT_FLOAT_EQ(state.yMax, 5);
  ASSERT_TRUE(ZoomRanges(state, 320, 85, 200, 100, 0x1C0D));
  EXPECT_FLOAT_EQ(state.xMin, -5);
  EXPECT_FLOAT_EQ(state.xMax, 5);
  EXPECT_FLOAT_EQ(state.yMin, -2.5f);
  EXPECT_FLOAT_EQ(state.yMax, 2.5f);
}

TEST_F(Plotter_, TheZoomBoxTakesStepsTheOtherPointAndTheTogetherMode) {
  // Right, F2 (step 4), Tab (the second point), Right, M (together), Down, Enter.
  for (std::uint16_t key : {0x4D00, 0x3C00, 0x0F09, 0x4D00, 0x326D, 0x5000, 0x1C0D}) M().PushKey(key);
  int x = 220, y = 35, width = 20, height = 20;
  std::uint16_t key = 0;
  ZoomBox(x, y, width, height, key);
  EXPECT_EQ(key, 0x1C0D);
  EXPECT_EQ(x, 221);
  EXPECT_EQ(y, 39);
  EXPECT_EQ(width, 23);
  EXPECT_EQ(height, 20);
}

TEST_F(Plotter_, TheCrossHairLeavesTheGraphAsItWasAndMovesByItsStep) {
  Ranges(-10, 10, -5, 5);
  DrawAxes(state);
  Formula(1, "X", 2);
  ASSERT_TRUE(PlotCurve(1, state, {}, 2));
  std::vector<std::uint16_t> before;
  for (int y = 20; y < 260; ++y)
    for (int x = 200; x < 640; ++x) before.push_back(GetPoint(x, y));
  // Left from the corner wraps to the right edge; Right comes back.
  for (std::uint16_t key : {0x4B00, 0x4D00, 0x4D00, 0x5000, 0x3C00, 0x4D00, 0x1C0D, 0x5000, 0x1C0D, 0x011B})
    M().PushKey(key);
  CourseSlot system;
  int step = 1;
  CrossHair(system, state, step);
  EXPECT_EQ(step, 5);
  EXPECT_EQ(toolkit::GetWriteMode(), 0);
  std::vector<std::uint16_t> after;
  for (int y = 20; y < 260; ++y)
    for (int x = 200; x < 640; ++x) after.push_back(GetPoint(x, y));
  EXPECT_EQ(after, before);
}

TEST_F(Plotter_, TheCrossHairWritesThePointsCoordinatesAtItsPlace) {
  ASSERT_EQ(toolkit::SetVideoMode(3), 0);
  Ranges(-10, 10, -5, 5);
  ComputeScales(state);
  // A front end that hands out one key at a time and reads the message row first.
  struct Keys : pc::Frontend {
    std::deque<std::uint16_t> keys;
    std::vector<std::string> rows;
    void Poll(pc::Machine&) override {}
    void WaitKey(pc::Machine& m) override {
      ASSERT_FALSE(keys.empty());
      rows.push_back(RowText(24).substr(0, 40));
      m.PushKey(keys.front());
      keys.pop_front();
    }
    void Sleep(pc::Machine&, std::uint32_t) override {}
    void Close(pc::Machine&, int) override {}
  };
  auto frontend = std::make_unique<Keys>();
  Keys& keys = *frontend;
  keys.keys = {0x4D00, 0x4D00, 0x4D00, 0x5000, 0x0005, 0x4D00, 0x1C0D, 0x011B};
  M().SetFrontend(std::move(frontend));
  CourseSlot system;
  Marker place;
  place.row = 24, place.column = 2, place.length = 30, place.kind = 'O', place.number = 'A';
  system.markers = {place};
  int step = 1;
  CrossHair(system, state, step);
  ASSERT_EQ(keys.rows.size(), 8u);
  // At (228, 36) after three steps of 1, one down and one of 5 (Ctrl-E).
  EXPECT_EQ(keys.rows[7], std::string("  X=-9.600000 Y=4.950000 ") + std::string(15, ' '));
  EXPECT_EQ(RowText(24).substr(0, 40), std::string(40, ' '));
}

TEST_F(Plotter_, FormulasFillTheSlotsInTurnAndOnlyOneThatDoesNotCompileIsBlanked) {
  Ranges(-10, 10, -5, 5);
  auto text = [](const char* t) {
    Text80 field = BlankText80();
    std::memcpy(field.data(), t, std::strlen(t));
    return field;
  };
  FormulaCursor cursor;
  int error = 0, position = 0;
  // A blank field matches the blank slots: nothing happens.
  EXPECT_EQ(AddFormula(state, cursor, BlankText80(), {}, 2, error, position), AddedFormula::kUnchanged);
  EXPECT_EQ(cursor.nextSlot, 1);
  EXPECT_EQ(cursor.number, 1);
  for (const char* f : {"1", "2", "3", "SQRT(-1-X*X)", "-1"})
    EXPECT_EQ(AddFormula(state, cursor, text(f), {}, 2, error, position), AddedFormula::kDrawn) << f;
  EXPECT_EQ(GetPoint(300, 95), 2);                     // "2" in colour 2
  EXPECT_EQ(GetPoint(300, 155), 5);                    // "-1" in colour 5
  EXPECT_EQ(state.formulas[3], text("SQRT(-1-X*X)"));  // fails at every point, still stored
  // The same text again changes nothing; the sixth replaces the first.
  EXPECT_EQ(AddFormula(state, cursor, text("2"), {}, 2, error, position), AddedFormula::kUnchanged);
  EXPECT_EQ(cursor.number, 1);
  EXPECT_EQ(AddFormula(state, cursor, text("4"), {}, 2, error, position), AddedFormula::kDrawn);
  EXPECT_EQ(state.formulas[0], text("4"));
  EXPECT_EQ(state.colours[0], 1);
  EXPECT_EQ(cursor.nextSlot, 2);
  EXPECT_EQ(cursor.number, 2);
  // An empty field takes no slot, though none of the five is blank now.
  EXPECT_EQ(AddFormula(state, cursor, BlankText80(), {}, 2, error, position), AddedFormula::kUnchanged);
  EXPECT_EQ(cursor.nextSlot, 2);
  EXPECT_EQ(cursor.number, 2);
  EXPECT_EQ(state.formulas[1], text("2"));
  // One that does not compile blanks its slot, which stays the next; the number moves on.
  EXPECT_EQ(AddFormula(state, cursor, text("(X+"), {}, 2, error, position), AddedFormula::kNotCompiled);
  EXPECT_NE(error, 0);
  EXPECT_EQ(state.formulas[1], BlankText80());
  EXPECT_EQ(cursor.nextSlot, 2);
  EXPECT_EQ(cursor.number, 3);
  // Drawing all of them draws the axes and stops at the blank slot 2.
  toolkit::ClearScreen(0);
  EXPECT_FALSE(PlotAllFormulas(state, {}, 2));
  EXPECT_EQ(GetPoint(420, 100), 15);
  EXPECT_EQ(GetPoint(300, 55), 1);  // slot 1, "4"
  EXPECT_EQ(GetPoint(300, 75), 0);  // slot 3, "3", not reached
  EXPECT_EQ(AddFormula(state, cursor, text("3/2"), {}, 2, error, position), AddedFormula::kDrawn);
  toolkit::ClearScreen(0);
  EXPECT_TRUE(PlotAllFormulas(state, {}, 2));
  EXPECT_EQ(GetPoint(300, 75), 3);   // slot 3, "3", in the colour it was entered with
  EXPECT_EQ(GetPoint(300, 105), 3);  // "3/2" in colour 3
}

TEST_F(Plotter_, ARangeFieldIsEditedUntilItsTextIsANumber) {
  ASSERT_EQ(toolkit::SetVideoMode(3), 0);
  struct Case {
    const char* name;
    float start;
    std::vector<std::uint16_t> keys;
    float value;
  };
  // Del clears a character at the cursor; the field starts with the value.
  const std::vector<Case> cases = {
      {"kept", 2.5f, {0x1C0D}, 2.5f},
      {"blanks close up", 0, {0x5300, 0x0231, 0x3920, 0x342E, 0x0635, 0x1C0D}, 1.5f},
      {"empty is edited again", 7, {0x5300, 0x1C0D, 0x0633, 0x1C0D}, 3},
      {"out of range is erased and edited again",
       0,
       {0x5300, 0x0231, 0x1245, 0x0A39, 0x0A39, 0x1C0D, 0x0634, 0x1C0D},
       4},
      // Not read as 0, 0 and 1.5: erased and edited again.
      {"a comma is no decimal point", 7, {0x5300, 0x0B30, 0x332C, 0x0635, 0x1C0D, 0x0332, 0x1C0D}, 2},
      {"letters are no number", 7, {0x5300, 0x1E41, 0x1C0D, 0x0433, 0x1C0D}, 3},
      {"a sign alone is no number", 7, {0x5300, 0x0C2D, 0x1C0D, 0x0231, 0x1C0D}, 1},
      {"a second point ends no number",
       7,
       {0x5300, 0x0231, 0x342E, 0x0635, 0x342E, 0x0433, 0x1C0D, 0x0635, 0x1C0D},
       5},
      {"a point before the digits", 7, {0x5300, 0x0C2D, 0x342E, 0x0635, 0x1C0D}, -0.5f},
      {"a small e", 7, {0x5300, 0x0332, 0x1265, 0x0433, 0x1C0D}, 2000},
      {"a Cyrillic е", 7, {0x5300, 0x0332, 0x14A5, 0x0C2D, 0x0433, 0x1C0D}, 0.002f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::uint16_t key : c.keys) M().PushKey(key);
    toolkit::ConsoleGotoRowCol(3, 10);
    float value = c.start;
    std::int16_t key = 0;
    InputRealField(10, value, key);
    EXPECT_FLOAT_EQ(value, c.value);
    EXPECT_EQ(key, toolkit::kKeyEnter);
    EXPECT_FALSE(M().KeyWaiting());
  }
}

TEST(PlotterTexts, CoordinatesCyclesAndTheCrossHairsWrap) {
  EXPECT_EQ(CoordinateText('X', 2.5f), "X=2.500000 ");
  EXPECT_EQ(CoordinateText('Y', 5000), "Y=5E+3 ");
  EXPECT_EQ(CoordinateText('X', 0.5f), "X=0.500000 ");
  EXPECT_EQ(CoordinateText('Y', -2.5f), "Y=-2.500000 ");
  int n = 5;
  CycleNumber(n, 1, 5, 0);
  EXPECT_EQ(n, 1);
  CycleNumber(n, 1, 5, 1);
  EXPECT_EQ(n, 5);
  CycleNumber(n, 1, 5, 2);
  EXPECT_EQ(n, 5);
  int x = 621;
  WrapCoordinate(x, 220, 620);
  EXPECT_EQ(x, 220);
  x = 219;
  WrapCoordinate(x, 220, 620);
  EXPECT_EQ(x, 620);
}

}  // namespace
}  // namespace shell
