// The function plotter: its screen on system frame 75 with the keys and
// messages, the geometry of the graph window, its axes, letters and ticks,
// the curves of the formulas, the legend, the zoom and the cross-hair.
#include "plotter.h"

#include <algorithm>
#include <cmath>

#include <memory>

#include "field_editor.h"
#include "frame_loader.h"
#include "frame_markers.h"
#include "frame_render.h"
#include "frame_script.h"
#include "number_text.h"
#include "toolkit/console.h"
#include "toolkit/drawing.h"
#include "toolkit/kernel.h"
#include "toolkit/keys.h"
#include "toolkit/rubber_band.h"

namespace shell {

namespace {

// An origin this far from the window is as good as any farther one.
constexpr double kFarAway = 1.0e6;
constexpr int kVariableX = 'X' - 'A';
constexpr int kVariableM = 'M' - 'A';
constexpr int kExponentForm = -1;

// Rounded to the nearest, halves to even, kept within +-kFarAway.
std::int32_t RoundedPosition(double value) {
  // The limits are tested before the cast because converting a NaN or a value too large for the
  // integer type is undefined. A NaN arises here when a range starts at 0 and the scale is 0,
  // since ComputeScales then divides 0 by 0.
  if (std::isnan(value)) return std::int32_t(-kFarAway);
  if (value > kFarAway) return std::int32_t(kFarAway);
  if (value < -kFarAway) return std::int32_t(-kFarAway);
  return std::int32_t(std::nearbyint(value));
}

// Halves go to the even neighbour in the default rounding mode: 10.5 gives 10 and 11.5 gives 12.
// There is no limit test, so callers must pass a value that fits an int; PixelRow cuts its value
// to +-32000 first.
int RoundHalfEven(double value) { return int(std::nearbyint(value)); }

// A 5 x 7 letter: rows from y - 6 down to y, '#' a set pixel.
void DrawGlyph(int x, int y, const char* const (&rows)[7]) {
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 5; ++c)
      if (rows[r][c] == '#') toolkit::DrawPoint(x + c, y - 6 + r);
}

// Formula numbers start at 1 and the colour array at 0, hence the k - 1. Adapter class 0 draws
// every curve in colour 1, whatever is stored.
std::uint16_t CurveColour(const PlotterState& state, int k, std::uint16_t adapterClass) {
  return adapterClass == 0 ? 1 : state.colours[std::size_t(k - 1)];
}

// Places X, Y and 0 beside each axis that crosses the window, or at the window's edge when the
// axis lies outside. An origin above the window means that only negative y are in view, so Y goes
// below the window with a minus before it; an origin to the right does the same for X at the left
// edge. With L = 220, R = 620 and ox = 700, X stands at 206, its minus at 200 and the 0 at 629.
void DrawAxisLetters(const PlotterState& s, bool xAxis, bool yAxis) {
  const int L = s.left, R = s.right, T = s.top, B = s.bottom;
  const std::int32_t ox = s.originColumn, oy = s.originRow;
  const bool above = oy < T;
  const bool leftOf = ox < L;
  int yX, y0, yY, ym1;
  bool ym2Defined = false;
  if (xAxis) {
    yX = int(oy) - 4, y0 = int(oy) + 11, yY = T - 7, ym1 = int(oy) - 4;
  } else if (above) {
    yX = T - 7, y0 = T - 7, yY = B + 12, ym1 = T - 7, ym2Defined = true;
  } else {
    yX = B + 12, y0 = B + 12, yY = T - 7, ym1 = B + 12;
  }
  int xX, x0, xY, xm2;
  bool xm1Defined = false;
  if (yAxis) {
    xX = R + 9, x0 = int(ox) - 7, xY = int(ox) + 4, xm2 = int(ox) - 2;
  } else if (leftOf) {
    xX = R + 9, x0 = L - 14, xY = L - 14, xm2 = L - 20;
  } else {
    xX = L - 14, x0 = R + 9, xY = R + 9, xm2 = R + 3, xm1Defined = true;
  }
  DrawGlyphX(xX, yX);
  DrawGlyphY(xY, yY);
  DrawGlyphZero(x0, y0);
  // A minus starts 6 pixels left of its letter: five for its own width and one as a gap. It uses
  // the same y as the letter, so both share a bottom row.
  if (xm1Defined) DrawGlyphMinus(L - 20, ym1);
  if (ym2Defined) DrawGlyphMinus(xm2, B + 12);
}

void DrawTicks(const PlotterState& s) {
  const int L = s.left, R = s.right, T = s.top, B = s.bottom;
  const int ox = int(s.originColumn), oy = int(s.originRow);
  const int dx = RoundHalfEven((R - L) / 10.0), dy = RoundHalfEven((B - T) / 10.0);
  // A window under about five pixels wide rounds the step to 0, and the loops below would then
  // never end. The same holds for dy.
  if (dx > 0) {
    for (int x = ox + dx; x <= R; x += dx) toolkit::DrawLine(x, oy, x, oy - 2);
    for (int x = ox - dx; x >= L; x -= dx) toolkit::DrawLine(x, oy, x, oy - 2);
  }
  if (dy > 0) {
    for (int y = oy - dy; y >= T; y -= dy) toolkit::DrawLine(ox, y, ox + 2, y);
    for (int y = oy + dy; y <= B; y += dy) toolkit::DrawLine(ox, y, ox + 2, y);
  }
}

// CrossHair and CrossHairStep draw the same cross a second time to take it away, so its shape must
// depend on x and y alone.
void DrawCross(int x, int y) {
  toolkit::DrawLine(x - 5, y, x + 5, y);
  toolkit::DrawLine(x, y - 5, x, y + 5);
}

void DrawProjectionLines(const PlotterState& s, int x, int y) {
  toolkit::DrawLine(x, y, int(s.originColumn), y);
  toolkit::DrawLine(x, y, x, int(s.originRow));
}

}  // namespace

void SetPlotterWindow(PlotterState& state, std::uint16_t pictureMode) {
  state.left = 220;
  state.right = 620;
  state.top = pictureMode == 1 ? 35 : 25;
  state.bottom = pictureMode == 1 ? 235 : 130;
}

// The two scales are reciprocal in kind: xScale is units per pixel, yScale pixels per unit. With x
// from -10 to 10 over columns 220 to 620, xScale is 0.05 and the origin column 420. With y from -5
// to 5 over rows 35 to 235, yScale is 20 and the origin row 235 - 100 = 135. The edges must
// differ, and so must the limits of each range.
void ComputeScales(PlotterState& s) {
  const int L = s.left, R = s.right, T = s.top, B = s.bottom;
  s.xScale = std::fabs(s.xMax - s.xMin) / float(R - L);
  s.originColumn = RoundedPosition(double(float(L) - s.xMin / s.xScale));
  s.yScale = std::fabs(float(T - B) / (s.yMax - s.yMin));
  s.originRow = RoundedPosition(double(float(B) + s.yScale * s.yMin));
}

void DrawAxes(PlotterState& s) {
  const int L = s.left, R = s.right, T = s.top, B = s.bottom;
  if (s.display & kShowFrame) toolkit::DrawRectangle(L, T, R - L, B - T);
  // The scales are computed before the test for hidden axes, because PlotCurve works from them and
  // the origin even when no axis is drawn.
  ComputeScales(s);
  if (!(s.display & kShowAxes)) return;
  const std::int32_t ox = s.originColumn, oy = s.originRow;
  const bool xAxis = T <= oy && oy <= B;
  const bool yAxis = L <= ox && ox <= R;
  if (xAxis) {
    const int y = int(oy);
    toolkit::DrawLine(L - 5, y, R + 15, y);
    toolkit::DrawLine(R + 12, y - 3, R + 15, y);
    toolkit::DrawLine(R + 12, y + 3, R + 15, y);
  }
  if (yAxis) {
    const int x = int(ox);
    toolkit::DrawLine(x, B + 5, x, T - 15);
    toolkit::DrawLine(x - 3, T - 12, x, T - 15);
    toolkit::DrawLine(x + 3, T - 12, x, T - 15);
  }
  DrawAxisLetters(s, xAxis, yAxis);
  if (xAxis && yAxis) DrawTicks(s);
}

// Turns a value into a row inside the window and reports whether it had to be clamped. With the
// origin row 135, yScale 20 and top 35, the value 2 gives row 95, while 6 gives 15, which becomes
// 35 with outside set.
int PixelRow(const PlotterState& s, float value, bool& outside) {
  const float r = float(s.originRow) - value * s.yScale;
  outside = false;
  int row;
  // The comparison is negated so that a NaN, which fails every comparison, also lands here.
  // Cutting at +-32000 before rounding keeps the conversion to int within range.
  if (!(r <= 32000.0f)) {
    row = s.bottom, outside = true;  // also NaN
  } else if (r < -32000.0f) {
    row = s.top, outside = true;
  } else {
    row = RoundHalfEven(double(r));
  }
  if (row < s.top) row = s.top, outside = true;
  if (row > s.bottom) row = s.bottom, outside = true;
  return row;
}

// Compiles formula k and joins its values column by column with short lines. The variables come by
// value, so the X and M set here do not reach the caller. ComputeScales must have run for the
// present ranges. The answer is false for a bad number, a formula that does not compile, or Esc;
// points that cannot be evaluated only leave gaps.
bool PlotCurve(int k, PlotterState& s, FormulaVariables variables, std::uint16_t adapterClass) {
  const std::uint16_t foreground = toolkit::GetForeground();
  // Each return goes through here, so the keyboard is flushed and the caller's foreground colour
  // restored on failure and on Esc too.
  auto finish = [&](bool answer) {
    toolkit::FlushKeyboard();
    toolkit::SetForeground(foreground);
    return answer;
  };
  if (k <= 0 || k > kPlotterFormulas) return finish(false);
  Text80 text = s.formulas[std::size_t(k - 1)];
  PostfixCode code;
  NumberTable numbers;
  int error = 0, position = 0;
  CompileFormula(text, code, numbers, error, position);
  if (error != 0) return finish(false);

  float x = s.xMin;
  variables[kVariableX] = x;
  float value = RunPostfix(code, numbers, variables, error);
  bool penDown = false;
  int previousRow = s.top;
  if (error == 0) {
    // M is set once, to the formula's value at xMin, and keeps it for the whole curve. If that
    // first point fails, M stays as the caller passed it.
    variables[kVariableM] = value;
    // The first point is only clamped: a curve that comes in from beyond
    // the window starts at its edge, as it does where it comes back in.
    bool outside = false;
    previousRow = PixelRow(s, value, outside);
    penDown = true;
  }
  toolkit::SetForeground(CurveColour(s, k, adapterClass));
  int previousColumn = s.left;
  x += s.xScale;
  for (int i = 0; i <= s.right - s.left; ++i) {
    toolkit::LogicalKeyCode key = 0;
    if (toolkit::PollLogicalKey(key) && key == toolkit::kKeyEsc) return finish(false);
    variables[kVariableX] = x;
    value = RunPostfix(code, numbers, variables, error);
    // A failed point lifts the pen but still moves on one column, so later points keep their
    // places. The next good point draws no line and only becomes the start of the one after it.
    if (error != 0) {
      penDown = false;
      ++previousColumn;
    } else {
      bool outside = false;
      const int row = PixelRow(s, value, outside);
      // No line is drawn to a point outside the window. Its clamped row is still kept as
      // previousRow and the pen is put down again below, so the next point inside is joined to the
      // window's edge.
      if (outside) penDown = false;
      if (penDown) toolkit::DrawLine(previousColumn, previousRow, previousColumn + 1, row);
      ++previousColumn;
      previousRow = row;
      penDown = true;
    }
    x += s.xScale;
  }
  return finish(true);
}

namespace {

// Zero ranges, as PlotterScreen sets them at the start, fail here, which keeps ComputeScales from
// dividing by zero. A NaN limit fails as well.
bool RangesUsable(const PlotterState& s) {
  return s.xMax > s.xMin && s.yMax > s.yMin && s.right > s.left && s.bottom > s.top;
}

int CompileError(const Text80& formula, int& position) {
  Text80 text = formula;
  PostfixCode code;
  NumberTable numbers;
  int error = 0;
  CompileFormula(text, code, numbers, error, position);
  return error;
}

}  // namespace

// All stored formulas are compiled before anything is drawn, so one that fails leaves the screen
// as it was. Later, the first PlotCurve that answers false, for instance after Esc, ends the
// drawing and the curves after it are not started. Clearing the old graph is the caller's task.
bool PlotAllFormulas(PlotterState& s, const FormulaVariables& variables, std::uint16_t adapterClass) {
  if (!RangesUsable(s)) return false;
  int position = 0;
  bool compiled = true;
  for (const Text80& text : s.formulas)
    if (TrimmedLength(text) > 0 && CompileError(text, position) != 0) compiled = false;
  if (!compiled) return false;
  DrawAxes(s);
  for (int k = 1; k <= kPlotterFormulas; ++k)
    if (!PlotCurve(k, s, variables, adapterClass)) return false;
  return true;
}

AddedFormula AddFormula(PlotterState& s, FormulaCursor& cursor, const Text80& field,
                        const FormulaVariables& variables, std::uint16_t adapterClass, int& error,
                        int& position, const std::function<void()>& beforeDrawing) {
  error = 0, position = 0;
  // An empty field never takes a slot, also when all five are in use.
  if (TrimmedLength(field) == 0) return AddedFormula::kUnchanged;
  // The whole 80 characters are compared, so the same formula with other blanks inside counts as a
  // new one.
  for (const Text80& text : s.formulas)
    if (text == field) return AddedFormula::kUnchanged;
  const std::size_t slot = std::size_t(cursor.nextSlot - 1);
  s.formulas[slot] = field;
  // The slot and the colour number advance separately. The slot moves on only after a formula
  // compiles, the number after each attempt. Starting from slot 1 and number 1, a formula that
  // fails leaves slot 1 free and the number at 2, so the next one is stored in slot 1 with colour
  // 2. After slot 5, slot 1 is used again.
  s.colours[slot] = std::uint8_t(cursor.number);
  AddedFormula result = AddedFormula::kDrawn;
  error = CompileError(field, position);
  if (error != 0) {
    s.formulas[slot] = BlankText80();
    result = AddedFormula::kNotCompiled;
  } else {
    // Drawn even when no point can be evaluated or Esc stops it: the formula stays stored.
    if (beforeDrawing) beforeDrawing();
    if (RangesUsable(s)) {
      DrawAxes(s);
      PlotCurve(cursor.nextSlot, s, variables, adapterClass);
    }
    CycleNumber(cursor.nextSlot, 1, kPlotterFormulas, 0);
  }
  CycleNumber(cursor.number, 1, kPlotterFormulas, 0);
  return result;
}

// Five strokes of 55 pixels, two rows thick, one for each colour number. With left = 220 they run
// from column 235 to 510. They lie at 10 and 11 rows below the window, inside the area that
// ClearGraphArea fills, which is why that function draws them again.
void DrawLegendLines(const PlotterState& s, std::uint16_t adapterClass) {
  const std::uint16_t foreground = toolkit::GetForeground();
  int x = s.left + 15;
  for (int i = 1; i <= kPlotterFormulas; ++i, x += 55) {
    toolkit::SetForeground(adapterClass == 0 ? 1 : std::uint16_t(i));
    toolkit::DrawLine(x, s.bottom + 10, x + 55, s.bottom + 10);
    toolkit::DrawLine(x, s.bottom + 11, x + 55, s.bottom + 11);
  }
  toolkit::SetForeground(foreground);
}

void ClearGraphArea(const PlotterState& s, std::uint16_t background, std::uint16_t foreground,
                    std::uint16_t adapterClass) {
  // Down to the letters placed below the window (their bottom row is B + 12).
  toolkit::SetForeground(background);
  // The margins follow from what is drawn outside the window: the minus at left - 20, the arrow
  // tip at top - 15, and at the right the axis end at right + 15 and letters up to right + 13.
  // Anything placed farther out needs a larger rectangle, or it stays on the screen.
  toolkit::FillRectangle(s.left - 20, s.top - 15, s.right - s.left + 40, s.bottom - s.top + 28);
  toolkit::SetBackground(background);
  toolkit::SetForeground(foreground);
  DrawLegendLines(s, adapterClass);
}

// Converts the box to ranges with the scales and origin of the graph on the screen, so they must
// still be those of the old ranges. With the origin column 420 and xScale 0.05, a box from column
// 320 to 520 gives x from -5 to 5. The part outside the window is cut off first. On false the
// ranges are unchanged; on true the scales are still the old ones until DrawAxes computes them.
bool ZoomRanges(PlotterState& s, int boxX, int boxY, int boxWidth, int boxHeight, std::uint16_t key) {
  if (key != 0x1C0D) return false;
  const int x = std::max(boxX, int(s.left)), y = std::max(boxY, int(s.top));
  const int rightEdge = std::min(boxX + boxWidth, int(s.right));
  const int bottomEdge = std::min(boxY + boxHeight, int(s.bottom));
  if (rightEdge <= x || bottomEdge <= y) return false;
  const float xMax = float(rightEdge - s.originColumn) * s.xScale;
  const float xMin = float(x - s.originColumn) * s.xScale;
  const float yMin = float(s.originRow - bottomEdge) / s.yScale;
  const float yMax = float(s.originRow - y) / s.yScale;
  // The new limits are checked as floats before any is stored, so a refused box cannot leave half
  // of the ranges changed. The negated form also refuses a NaN.
  if (!(xMax > xMin) || !(yMax > yMin)) return false;
  s.xMax = xMax, s.xMin = xMin, s.yMin = yMin, s.yMax = yMax;
  return true;
}

void ZoomBox(int& x, int& y, int& width, int& height, std::uint16_t& key) {
  toolkit::VideoInfo info{};
  toolkit::GetVideoInfo(info);
  auto point = [&](int px, int py, std::uint16_t style) {
    return toolkit::RubberBandPoint{std::uint16_t(px), std::uint16_t(py), 15, 19,   19, 0, 0,
                                    info.width,        info.height,       1,  style};
  };
  toolkit::RubberBandPoint first = point(x, y, toolkit::kCursorHairLines);
  toolkit::RubberBandPoint second =
      point(x + width - 1, y + height - 1, toolkit::kCursorPoint | toolkit::kCursorOutline);
  toolkit::RubberBandShape shape{
      0, 0, 0, 0, {0, 0}, info.width, info.height, 15, 1, std::uint16_t(toolkit::kShapeRectangle << 4)};
  // Three of the keys only change a setting of the shape and go back into InputShape; other keys
  // that are not handled go back too. Two keys end the loop, and the box is handed out for both.
  // The caller must pass the key on to ZoomRanges, which decides whether the box counts.
  for (;;) {
    toolkit::InputShape(shape, first, second, key);
    if (key == 0x3C00)
      shape.step = shape.step == 4 ? 1 : 4;
    else if (key == 0x0F09)
      shape.flags ^= 0x0100;
    else if ((key >> 8) == 0x32)
      shape.flags ^= toolkit::kShapeTogether;
    else if (key == 0x011B || key == 0x1C0D)
      break;
  }
  x = shape.x, y = shape.y, width = shape.width, height = shape.height;
}

void DrawGlyphX(int x, int y) {
  static constexpr const char* kRows[7] = {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"};
  DrawGlyph(x, y, kRows);
}

void DrawGlyphY(int x, int y) {
  static constexpr const char* kRows[7] = {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."};
  DrawGlyph(x, y, kRows);
}

void DrawGlyphZero(int x, int y) {
  static constexpr const char* kRows[7] = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
  DrawGlyph(x, y, kRows);
}

void DrawGlyphMinus(int x, int y) {
  // Row y - 3 is the middle of a letter's seven rows, so the minus is centred on a letter drawn
  // with the same y.
  for (int c = 0; c < 5; ++c) toolkit::DrawPoint(x + c, y - 3);
}

namespace {

// The text (blanks removed) read as a number only when all of it is one:
// "0,5", "1.5.3" or "ABC" would otherwise read as 0, 1.5 and 0. The
// exponent's letter may be typed small or in the Cyrillic layout (code
// page 866 Е and е), as formulas take it.
bool WholeNumber(Text80 text, float& value) {
  // The text came by value, so changing the exponent letter here does not alter what the field
  // shows.
  for (char& c : text)
    if (c == 'e' || std::uint8_t(c) == 0x85 || std::uint8_t(c) == 0xA5) c = 'E';
  const int length = TrimmedLength(text);
  // Requires a digit after an optional sign and an optional point, because ScanNumber alone would
  // accept a lone sign as 0. For "-.5", first becomes 2 and finds the 5; the scan then stops at
  // position 3, the length, so the text is taken.
  int first = text[0] == '+' || text[0] == '-' ? 1 : 0;
  if (text[std::size_t(first)] == '.') ++first;
  if (first >= length || text[std::size_t(first)] < '0' || text[std::size_t(first)] > '9') return false;
  int position = 0;
  return ScanNumber(text.data(), kFormulaWidth, position, value) == NumberScan::kOk && position == length;
}

}  // namespace

// Edits the value at the present text position and returns only with a number, whatever key ended
// the edit; key tells which it was. The result is read from the text, which starts with three
// decimals, so 1.23456 left unedited comes back as 1.235.
void InputRealField(int width, float& value, std::int16_t& key) {
  if (width > kFormulaWidth) width = kFormulaWidth;
  FieldControl control;
  control.options = kFieldKeepText | kFieldCursorHome;
  control.width = std::int16_t(width);
  Text80 text = BlankText80();
  RealToText(value, text, 3);
  int row = 0, column = 0;
  toolkit::GetTextPosition(row, column);
  for (;;) {
    // exitKey carries the wish in and the key pressed out, so it must be set again before each
    // edit.
    control.exitKey = kEndOnSpecial;
    toolkit::ConsoleGotoRowCol(row, column);
    EditField(&control, text);
    key = control.exitKey;
    Text80 packed = BlankText80();
    std::size_t n = 0;
    for (char c : text)
      if (c != ' ') packed[n++] = c;
    text = packed;
    // A blank field leaves the value alone and is edited again.
    if (n == 0) continue;
    float read = 0;
    if (WholeNumber(text, read)) {
      value = read;
      return;
    }
    // Not a number: the field is blank again on the screen and in the text.
    toolkit::ConsoleGotoRowCol(row, column);
    toolkit::ConsoleBlanks(width);
    text = BlankText80();
  }
}

std::string CoordinateText(char letter, float value) {
  // The small addend keeps the logarithm finite for 0. The natural logarithm, cut towards zero,
  // must lie from 0 to 6, which holds for sizes from about 0.37 to 1096: 2.5 is written
  // X=2.500000, while 5000 and 0 take the exponent form, the latter as X=0E+0.
  const double logarithm = std::trunc(std::log(double(std::fabs(value)) + 1.0e-30));
  Text80 text = BlankText80();
  RealToText(value, text, logarithm >= 0 && logarithm <= 6 ? 6 : kExponentForm);
  return std::string(1, letter) + "=" + std::string(text.data(), std::size_t(TrimmedLength(text))) + " ";
}

// Handles one key and returns it, so the caller sees Enter and Esc here unmoved. F2 switches the
// step between 1 and 5 and waits for another key without returning. On a move the old cross is
// drawn again at its old place to remove it, so x and y may change only after that.
toolkit::LogicalKeyCode CrossHairStep(int& x, int& y, const PlotterState& s, int& step) {
  for (;;) {
    toolkit::LogicalKeyCode key = 0;
    toolkit::WaitLogicalKey(key);
    int nx = x, ny = y;
    switch (key) {
      case toolkit::kKeyUp:
        ny -= step;
        break;
      case toolkit::kKeyDown:
        ny += step;
        break;
      case toolkit::kKeyRight:
        nx += step;
        break;
      case toolkit::kKeyLeft:
        nx -= step;
        break;
      case toolkit::kKeyF2:
        step = step == 1 ? 5 : 1;
        continue;
      default:
        return key;
    }
    WrapCoordinate(nx, s.left, s.right);
    WrapCoordinate(ny, s.top, s.bottom);
    DrawCross(x, y);
    DrawCross(nx, ny);
    x = nx, y = ny;
    return key;
  }
}

void CrossHair(CourseSlot& system, PlotterState& s, int& step) {
  toolkit::SetWriteMode(3);
  int x = s.left, y = s.top;
  // The first cross must be on the screen before CrossHairStep runs, because its first move
  // redraws the cross at x and y to remove it.
  DrawCross(x, y);
  bool projected = false;
  int projectedX = x, projectedY = y;
  for (;;) {
    toolkit::LogicalKeyCode key = 0;
    do key = CrossHairStep(x, y, s, step);
    while (key != toolkit::kKeyEnter && key != toolkit::kKeyEsc);
    // The lines of the last Enter are removed by drawing them again from the same point. That
    // point is kept apart from x and y, which have moved since.
    if (projected) DrawProjectionLines(s, projectedX, projectedY);
    projected = false;
    if (key == toolkit::kKeyEnter) {
      DrawProjectionLines(s, x, y);
      projected = true, projectedX = x, projectedY = y;
    }
    // The inverse of the plotting: x is multiplied by units per pixel, y divided by pixels per
    // unit. With the origin at column 420 and row 135 and scales 0.05 and 20, the pixel 320, 95
    // reads as X = -5 and Y = 2.
    const float X = float(x - s.originColumn) * s.xScale;
    const float Y = float(s.originRow - y) / s.yScale;
    ClearField(system, 'O', 'A');
    GotoMarker(system, 'O', 'A');
    for (char c : CoordinateText('X', X) + CoordinateText('Y', Y)) toolkit::ConsolePutChar(std::uint8_t(c));
    if (key == toolkit::kKeyEsc) {
      DrawCross(x, y);
      toolkit::SetWriteMode(0);
      ClearField(system, 'O', 'A');
      return;
    }
  }
}

// Direction 0 steps up and 1 steps down, each wrapping at its end; another direction leaves n
// alone. Only an exact match with the end wraps, so n must already lie from low to high.
void CycleNumber(int& n, int low, int high, int direction) {
  if (direction == 0)
    n = n == high ? low : n + 1;
  else if (direction == 1)
    n = n == low ? high : n - 1;
}

// Both ends belong to the range, so the overshoot is carried over: with 220 to 620, 623 becomes
// 222 and 217 becomes 618. low must not exceed high, or the loops do not end.
void WrapCoordinate(int& value, int low, int high) {
  while (value > high) value = value - high + low - 1;
  while (value < low) value = value + high - low + 1;
}

// The screen on system frame 75.
namespace {

constexpr int kPlotterFrame = 75;
constexpr int kRangeWidth = 10;
constexpr int kRangeDecimals = 3;
// A range read-out stands this far right of where the range field begins
// (after the marker's head), so both together take this many cells.
constexpr int kRangePlaceWidth = kRangeWidth + 3;
constexpr std::uint8_t kFormulaOptions = kFieldKeepText | kFieldCursorHome;  // 28h

std::uint8_t Digit(int n) { return std::uint8_t('0' + n); }

bool Found(CourseSlot& slot, std::uint8_t kind, std::uint8_t number, Marker*& marker) {
  int position = 0;
  return FindMarker(slot, kind, number, marker, position);
}

// Text area H/number at the message place O/place.
void ShowAreaAt(CourseSlot& system, std::uint8_t place, std::uint8_t number) {
  PrintBetweenMarkers(system, place, 0, 0, 'H', number, 0);
}

// The cells of range n's field and its read-out blank again, so that a
// shorter value never shows beside digits of a longer one.
void BlankRangePlace(CourseSlot& system, int n) {
  Marker* m = nullptr;
  if (!Found(system, 'H', Digit(n), m)) return;
  // The range field starts three cells before the marker's end and the read-out at its end.
  // Blanking from the earlier one covers both, cut at the right edge of the frame.
  const int column = std::max(m->column + m->length - 3, 0);
  if (column >= kFrameColumns) return;
  SetFrameColours(system);
  toolkit::ConsoleGotoRowCol(m->row, column);
  toolkit::ConsoleBlanks(std::min(kRangePlaceWidth, kFrameColumns - column));
}

void InputRangeValue(CourseSlot& system, int n, float& value) {
  BlankRangePlace(system, n);
  // InputRealField takes its place from the text position it finds, so the marker must be printed
  // directly before it, after the blanking has moved the position.
  PrintMarkerArea(system, Digit(n));
  std::int16_t key = 0;
  InputRealField(kRangeWidth, value, key);
}

// What the screen keeps while it runs.
struct PlotterRun {
  CourseSlot& system;
  PlotterState& state;
  std::uint16_t adapterClass = 0;
  std::uint16_t background = 0, foreground = 15;
  FormulaCursor cursor;
  // False until the student has entered ranges. Until then the zoom, the cross-hair and the F7 and
  // F8 switches are ignored, as the scales they need do not exist.
  bool rangesSet = false;
  int crossHairStep = 1;
};

void ClearGraph(const PlotterRun& run) {
  ClearGraphArea(run.state, run.background, run.foreground, run.adapterClass);
}

// Shows a message while the curves are drawn and clears it afterwards, also when Esc stopped them.
// It does not erase the old graph, so callers run ClearGraph first.
void ReplotAll(PlotterRun& run) {
  ShowAreaAt(run.system, 'A', '8');
  PlotAllFormulas(run.state, run.system.variables, run.adapterClass);
  ClearField(run.system, 'O', 'A');
}

void ToggleGraphPart(PlotterRun& run, std::uint8_t bit) {
  run.state.display ^= bit;
  ClearGraph(run);
  ReplotAll(run);
}

// F1: the zoom box, the ranges it gives written after their labels, the
// graph drawn anew.
void ZoomByBox(PlotterRun& run) {
  PlotterState& s = run.state;
  int x = s.left, y = s.top, width = 20, height = 20;
  std::uint16_t key = 0;
  ZoomBox(x, y, width, height, key);
  ZoomRanges(s, x, y, width, height, key);
  // The ranges are written and the graph redrawn even when ZoomRanges refused the box; the old
  // values then appear again. The order matches the markers H/1 to H/4 that InputRanges uses.
  const float ranges[4] = {s.xMin, s.xMax, s.yMin, s.yMax};
  for (int n = 1; n <= 4; ++n) {
    BlankRangePlace(run.system, n);
    ShowRealAtMarker(run.system, 'H', Digit(n), ranges[n - 1], kRangeDecimals);
  }
  ClearGraph(run);
  toolkit::SetBackground(run.background);
  toolkit::SetForeground(run.foreground);
  ReplotAll(run);
}

// F3: the formula number chosen with Left and Right, taken with Enter;
// false when Esc leaves the plotter.
bool ChooseFormulaNumber(PlotterRun& run) {
  CourseSlot& system = run.system;
  // A reference, so each arrow key changes the cursor at once and not only on Enter. The number
  // sets the colour of the next formula; the slot it is stored in is not affected.
  int& n = run.cursor.number;
  ShowAreaAt(system, 'A', '9');
  for (;;) {
    ShowFormulaLegend(system, run.state, n, run.adapterClass);
    toolkit::LogicalKeyCode key = 0;
    toolkit::WaitLogicalKey(key);
    Marker* m = nullptr;
    // The mark at the old number is blanked before the arrow keys change n, otherwise its place
    // would be lost.
    if (Found(system, 'O', Digit(n), m)) {
      SetFrameColours(system);
      toolkit::ConsoleGotoRowCol(m->row, m->column);
      toolkit::ConsolePutChar(' ');
    }
    if (key == toolkit::kKeyRight) CycleNumber(n, 1, kPlotterFormulas, 0);
    if (key == toolkit::kKeyLeft) CycleNumber(n, 1, kPlotterFormulas, 1);
    if (key == toolkit::kKeyEsc) return false;
    if (key == toolkit::kKeyEnter) break;
  }
  PrintBetweenMarkers(system, Digit(n), 0, 0, 's', 'm', 1);
  ClearField(system, 'O', 'A');
  return true;
}

// Esc in the formula field: the leave question at O/I.
bool LeaveAnswered(CourseSlot& system) {
  ShowAreaAt(system, 'I', 'A');
  if (AskYesNo()) return true;
  GotoMarker(system, 'O', 'I');
  SetFrameColours(system);
  toolkit::ConsoleClearEol();
  return false;
}

// The ranges asked for the first time or again; the scales and the origin
// are those of the new ranges at once, so the zoom and the cross-hair work
// on them before anything is drawn.
void EnterRanges(PlotterRun& run) {
  InputRanges(run.system, run.state);
  run.rangesSet = true;
}

// Enter: the formula field becomes the next formula and is drawn. One that
// does not compile is shown with its error; that display loaded another
// system frame, so frame 75's planes are loaded again (not shown).
void AddTypedFormula(PlotterRun& run, const Text80& field) {
  CourseSlot& system = run.system;
  if (!run.rangesSet) EnterRanges(run);
  int error = 0, position = 0;
  // The drawing message is passed as a callback because AddFormula calls it only once the formula
  // has compiled; a formula that fails or is already stored does not show it.
  const AddedFormula added = AddFormula(run.state, run.cursor, field, system.variables, run.adapterClass,
                                        error, position, [&] { ShowAreaAt(system, 'A', '8'); });
  if (added == AddedFormula::kUnchanged) return;
  if (added == AddedFormula::kNotCompiled) {
    ClearField(system, 'O', 'A');
    ShowFormulaError(system, error, position);
    GotoFrame(system, system.systemSection, kPlotterFrame);
    LoadFrame(system);
    system.streamBuffer.reset();
  }
  ClearField(system, 'O', 'A');
}

// The screen loop; returns when the student leaves.
void RunPlotter(PlotterRun& run) {
  CourseSlot& system = run.system;
  FieldControl control;
  control.options = kFormulaOptions;
  control.width = kFormulaWidth;
  Text80 field = BlankText80();
  for (;;) {
    ShowFormulaLegend(system, run.state, run.cursor.number, run.adapterClass);
    // The inner loop edits the same field again after each function key; Enter leaves it so that
    // the legend is shown with the new number. The field is not blanked after Enter, so a formula
    // that failed can be corrected, and Enter on an unchanged stored one does nothing.
    for (bool edit = true; edit;) {
      control.exitKey = kEndOnSpecial;
      GotoMarker(system, 'H', '5');
      SetFrameColours(system);
      EditField(&control, field);
      switch (control.exitKey) {
        case toolkit::kKeyF1:
          if (run.rangesSet) ZoomByBox(run);
          break;
        case toolkit::kKeyF2:
          if (run.rangesSet) CrossHair(system, run.state, run.crossHairStep);
          break;
        case toolkit::kKeyF3:
          // Esc while choosing a number leaves the plotter at once, without the question that Esc
          // in the formula field brings.
          if (!ChooseFormulaNumber(run)) return;
          break;
        case toolkit::kKeyEsc:
          if (LeaveAnswered(system)) return;
          break;
        case toolkit::kKeyF6:
          EnterRanges(run);
          ClearGraph(run);
          ReplotAll(run);
          break;
        case toolkit::kKeyF7:
          if (run.rangesSet) ToggleGraphPart(run, kShowFrame);
          break;
        case toolkit::kKeyF8:
          if (run.rangesSet) ToggleGraphPart(run, kShowAxes);
          break;
        case toolkit::kKeyEnter:
          AddTypedFormula(run, field);
          edit = false;
          break;
        default:
          break;
      }
    }
  }
}

}  // namespace

void ShowRealAtMarker(CourseSlot& slot, std::uint8_t kind, std::uint8_t number, float value, int decimals) {
  Marker* m = nullptr;
  // Without the marker the number is written at the present text position instead.
  if (Found(slot, kind, number, m)) toolkit::ConsoleGotoRowCol(m->row, m->column + m->length);
  Text80 text = BlankText80();
  RealToText(value, text, decimals);
  for (int k = 0; k < TrimmedLength(text); ++k) toolkit::ConsolePutChar(std::uint8_t(text[std::size_t(k)]));
}

void ShowNoteAndWait(CourseSlot& slot, std::uint8_t number) {
  Marker* m = nullptr;
  // Without the marker there is no note and no wait for a key.
  if (!Found(slot, 'H', number, m)) return;
  PrintMarkerArea(slot, number);
  WaitKey();
  toolkit::ConsoleGotoRowCol(m->row, m->column);
  toolkit::ConsoleBlanks(std::min<int>(m->length, kFrameColumns - m->column));
}

void InputRanges(CourseSlot& system, PlotterState& s) {
  // Asks for both limits of an axis until the upper one is larger; equal limits are refused too,
  // since ComputeScales divides by the difference. After a refusal the values just typed are
  // offered again. The upper limit's marker number is the lower one's plus 1.
  auto axis = [&](int lowNumber, float& low, float& high) {
    for (;;) {
      InputRangeValue(system, lowNumber, low);
      InputRangeValue(system, lowNumber + 1, high);
      if (high > low) return;
      toolkit::ConsoleHideCursor();
      ShowNoteAndWait(system, '7');
      toolkit::ConsoleNormalCursor();
    }
  };
  toolkit::ConsoleNormalCursor();
  axis(1, s.xMin, s.xMax);
  axis(3, s.yMin, s.yMax);
  toolkit::ConsoleHideCursor();
  ComputeScales(s);
}

void ShowFormulaLegend(CourseSlot& system, const PlotterState& state, int n, std::uint16_t adapterClass) {
  DrawLegendLines(state, adapterClass);
  Marker* m = nullptr;
  if (Found(system, 'O', '1', m)) {
    SetFrameColours(system);
    toolkit::ConsoleGotoRowCol(m->row, m->column);
    toolkit::ConsoleClearEol();
  }
  toolkit::ConsoleHideCursor();
  PrintBetweenMarkers(system, Digit(n), 0, 0, 's', 'm', 1);
}

void PlotterScreen(CourseSlot& lessonSlot, PlotterState* given) {
  CourseSlot& system = FirstSlot(lessonSlot);
  // With one course file the system frame is shown in the lesson's slot.
  const KeptSlotFrame keepLesson(system);
  const std::uint8_t suppressed = system.pictureSuppressed;
  system.pictureSuppressed = 1;
  std::unique_ptr<PlotterState> own;
  if (given == nullptr) own = std::make_unique<PlotterState>();
  PlotterState& state = given != nullptr ? *given : *own;
  // Copied before SetPlotterWindow overwrites the edges, so the caller's window can be put back at
  // the end. The formulas, colours, ranges and display bits stay as the student left them.
  const PlotterState window = state;
  state.display = kShowAxes | kShowFrame;
  // Equal limits mark the ranges as not usable, so nothing can be plotted before InputRanges has
  // run.
  state.xMax = state.xMin = state.yMax = state.yMin = 0;

  PlotterRun run{system, state, lessonSlot.adapterClass, 0, 15, {}, false, 1};
  GotoFrame(system, system.systemSection, kPlotterFrame, 1);
  // The colours are read after frame 75 has been entered, so that ClearGraph later fills with
  // those of that frame.
  run.background = toolkit::ConsoleGetBackground();
  run.foreground = toolkit::ConsoleGetForeground();
  SetPlotterWindow(state, lessonSlot.pictureMode);
  toolkit::DrawRectangle(state.left, state.top, state.right - state.left, state.bottom - state.top);
  for (Text80& text : state.formulas) text = BlankText80();

  RunPlotter(run);

  if (given != nullptr) {
    state.left = window.left, state.bottom = window.bottom;
    state.right = window.right, state.top = window.top;
  }
  system.pictureSuppressed = suppressed;
  toolkit::ConsoleHideCursor();
}

}  // namespace shell
