// The frame script: the statements after a frame's script marker, read from
// the text plane. They compute with formulas over the variables A to Z,
// show hidden text areas, print values and texts, move the cursor, clear
// parts of the screen, wait, test conditions and jump to labels. The
// condition of a statement is shared with the markup's '#' tokens.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "course_slot.h"
#include "formula.h"
#include "utilities.h"

namespace shell {

// The frame script from the 1-based text-plane position; false after a
// script error.
bool RunFrameScript(CourseSlot& slot, const TextPlane& plane, std::uint16_t& position);

constexpr int kStatementWidth = 80;
constexpr int kLabelWidth = 6;
// Ends a literal of a print list where its closing quote stood; not printed.
constexpr char kLiteralEnd = 0x18;
// The largest number of decimals a print format may ask for: a sign, a
// digit and the point leave 77 places of a line.
constexpr int kMaxPrintDecimals = 77;

using LabelName = std::array<char, kLabelWidth>;

struct ScriptLabel {
  LabelName name;            // blank-padded
  std::uint16_t target = 0;  // 1-based text-plane position after the ':'
};

// The labels of the script from the 1-based position to position 1919, in
// the order found; a search runs from the back, so that of equal names the
// last one in the text wins.
void CollectLabels(std::vector<ScriptLabel>& labels, const TextPlane& plane, int position);

// Reads a condition (operand, comparison, operand) from the text at the
// 1-based `index` and leaves the index just after the right operand. An
// operator other than <, =, >, >=, <=, <> gives false without an error; a
// formula error gives false with its number in `error`.
bool EvalCondition(CourseSlot& slot, const Text80& text, int& index, int& error);

// The elements of a print list: literals in double quotes and expressions
// with an optional '|' and format (a number of decimals, or E for the
// exponent form), each as the text to print. False for a blank list, a
// formula error (its number in `error`) or a format that does not fit a line.
bool BuildPrintList(CourseSlot& slot, Text80 text, std::vector<Text80>& list, int& error);

// Waits the seconds (none for 0 or less); Esc or F10 end the wait at once and
// leave minus their logical key code in `seconds`, other keys are dropped.
void TimedPause(std::int32_t& seconds);

// The error display of the formula language on a course slot's frame: the
// output places 'O' I and 'O' O of the frame shown, the error texts from
// system frames 43 and 44 of the first course slot (which then holds that
// frame; a caller that shows its own frame from the first slot shows it again).
FormulaErrorScreen FormulaErrorScreenOf(CourseSlot& slot);
void ShowFormulaError(CourseSlot& slot, int error, int position);

// A real limited to the range before it is rounded to the nearest integer,
// so that every value has one; not a number counts as the lower end.
int LimitedRound(float value, int least, int greatest);

// 80-character text operations of the statements.
// The characters of the text from the 0-based index on, blank-padded.
Text80 TailFrom(const Text80& text, int from);
int FindCharIn80(const Text80& text, char character);  // 1-based, 0 when absent
void TrimLeft80(Text80& text);
void Blank80(Text80& text);
// The text up to the first `character` stays; what follows it goes to the
// tail (blank without the character).
void SplitAt(char character, Text80& tail, Text80& text);
bool IsBlankText(const Text80& text);
int CountChar80(const Text80& text, char character);

}  // namespace shell
