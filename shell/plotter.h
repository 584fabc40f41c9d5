// The function plotter: up to five formulas over x drawn as curves on
// system frame 75, with ranges, zoom and a cross-hair. The lesson driver
// opens it for a plotter frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "course_slot.h"
#include "formula.h"
#include "toolkit/keys.h"

namespace shell {

inline constexpr int kPlotterFormulas = 5;

// Display flags.
inline constexpr std::uint8_t kShowAxes = 0x01, kShowFrame = 0x02;

// The formulas, ranges and window of a plot.
struct PlotterState {
  float xMax = 0, xMin = 0, yMax = 0, yMin = 0;
  std::int16_t left = 220, bottom = 235, right = 620, top = 35;
  // The pixel column of x = 0 and row of y = 0. Wider than the screen's
  // coordinates: far from the window for ranges far from zero, never wrapped.
  std::int32_t originColumn = 0, originRow = 0;
  float xScale = 0;  // x units per pixel
  float yScale = 0;  // pixels per y unit
  std::array<Text80, kPlotterFormulas> formulas{BlankText80(), BlankText80(), BlankText80(), BlankText80(),
                                                BlankText80()};
  std::array<std::uint8_t, kPlotterFormulas> colours{};
  std::uint8_t display = kShowAxes | kShowFrame;
};

// Runs the plotter until the student leaves it. Without a state the
// plotter makes its own and frees it on leaving; a caller's state is kept.
void PlotterScreen(CourseSlot& lessonSlot, PlotterState* state);

// The cursor after marker (kind, number), moved right by its length (the
// current place when the frame has no such marker), then the value's text
// with the given decimals.
void ShowRealAtMarker(CourseSlot& slot, std::uint8_t kind, std::uint8_t number, float value, int decimals);
// Text area H/number shown until a key is pressed, then blanked; nothing
// when the frame has no such area.
void ShowNoteAndWait(CourseSlot& slot, std::uint8_t number);
// The four ranges asked after the labels H/1 to H/4 (x min, x max, y min,
// y max); a maximum not above its minimum shows note H/7 and both values of
// that axis are asked again. The scales and the origin follow the ranges.
void InputRanges(CourseSlot& system, PlotterState& state);
// The legend lines and the pointer text s/m at O/n for formula number n.
void ShowFormulaLegend(CourseSlot& system, const PlotterState& state, int n, std::uint16_t adapterClass);

// The window for the lesson's picture mode: rows 35 to 235 in mode 1, else 25 to 130.
void SetPlotterWindow(PlotterState& state, std::uint16_t pictureMode);
// The scales and the origin of the ranges.
void ComputeScales(PlotterState& state);
// The frame and the axes with their letters and ticks, as the display flags say.
void DrawAxes(PlotterState& state);
// The pixel row of a value, clamped into the window; `outside` tells that it
// had to be clamped (a value beyond the window, however far).
int PixelRow(const PlotterState& state, float value, bool& outside);
// Draws the curve of storage slot k (1 to 5) over a copy of the variables;
// false when it does not compile or Esc stopped it.
bool PlotCurve(int k, PlotterState& state, FormulaVariables variables, std::uint16_t adapterClass);
// Compiles the stored formulas, draws the axes and then the curves of
// slots 1 to 5 in turn, stopping at the first that cannot be drawn (a blank
// slot does not compile); false then, or when the ranges are empty.
bool PlotAllFormulas(PlotterState& state, const FormulaVariables& variables, std::uint16_t adapterClass);

// Where the next formula goes and the formula number (colour) it gets.
struct FormulaCursor {
  int nextSlot = 1;
  int number = 1;
};
enum class AddedFormula { kUnchanged, kDrawn, kNotCompiled };
// A formula typed into the field: a blank field or a text already stored
// changes nothing; else it goes into the next slot
// (the sixth replaces the first) with the current number and is drawn. One
// that does not compile is blanked again and its slot stays the next one
// (error and position then tell why); the number moves on either way.
// `beforeDrawing`, when given, runs once the formula has compiled.
AddedFormula AddFormula(PlotterState& state, FormulaCursor& cursor, const Text80& field,
                        const FormulaVariables& variables, std::uint16_t adapterClass, int& error,
                        int& position, const std::function<void()>& beforeDrawing = {});

// The five legend lines below the window, each in its colour.
void DrawLegendLines(const PlotterState& state, std::uint16_t adapterClass);
// Clears what the plotter drew around the window and draws the legend lines again.
void ClearGraphArea(const PlotterState& state, std::uint16_t background, std::uint16_t foreground,
                    std::uint16_t adapterClass);
// The ranges of a zoom box ending with `key`: only Enter changes them, and
// a box that leaves no width or height inside the window is refused
// (false, the ranges kept).
bool ZoomRanges(PlotterState& state, int boxX, int boxY, int boxWidth, int boxHeight, std::uint16_t key);
// The rubber-band box of the zoom: F2 switches the step 1/4, Tab the active
// point, M the points moving together; Enter or Esc ends it.
void ZoomBox(int& x, int& y, int& width, int& height, std::uint16_t& key);

void DrawGlyphX(int x, int y);
void DrawGlyphY(int x, int y);
void DrawGlyphZero(int x, int y);
void DrawGlyphMinus(int x, int y);

// Edits a real number in a field of `width` (at most 80) at the console
// cursor, starting with the value at 3 decimals, until its text without
// blanks is a number, all of it; an empty text is edited again, one that is
// not a number is erased and edited again. `key` is the key that ended the last edit.
void InputRealField(int width, float& value, std::int16_t& key);

// "X=2.500000 ": the letter, '=', the value (6 decimals from about 0.37 to
// 1096, else the exponent form) and a blank.
std::string CoordinateText(char letter, float value);
// Moves the cross-hair at (x, y) by the arrow keys within the window
// (wrapping at its edges), F2 and Ctrl-E switching the step 1/5; returns the
// first other key, or the arrow key after a move.
toolkit::LogicalKeyCode CrossHairStep(int& x, int& y, const PlotterState& state, int& step);
// The cross-hair from the window's top-left corner: Enter draws the lines
// to the axes and writes the point's X and Y at O/A, Esc ends it.
void CrossHair(CourseSlot& system, PlotterState& state, int& step);

// Direction 0 counts up, 1 down, both wrapping within low to high.
void CycleNumber(int& n, int low, int high, int direction);
// The cross-hair's wrap around the window's edges.
void WrapCoordinate(int& value, int low, int high);

}  // namespace shell
