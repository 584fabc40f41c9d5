// The data a calculation program declares for a mechanism: the texts of
// its screens, its dimension dialogue with the checks of the typed values,
// and the course-project choice of a main program. The dialogues that run
// these descriptions are in dialogues.h; each family of programs
// (kinematics, dynamics, forces) adds its own description on top (its
// tables, its variants of the shared steps and its model functions).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace calcprog {

// A text of the system (UTF-8 in the source) at ROW, COL.
struct TextAt {
  std::int32_t row = 0;
  std::int32_t col = 0;
  std::string_view text;
};

// One thing a dialogue does to the screen before or after its inputs.
struct ScreenStep {
  enum class Kind { kText, kClearPage, kErase, kClear };
  Kind kind = Kind::kText;
  std::int32_t row = 0;
  std::int32_t col = 0;
  std::int32_t length = 0;  // kClear: how many characters (0 = to the end of the line)
  std::string_view text;    // kText
};

// The constructors of the steps, so that a description reads as the screen does.
constexpr ScreenStep Text(std::int32_t row, std::int32_t col, std::string_view text) {
  return {ScreenStep::Kind::kText, row, col, 0, text};
}
constexpr ScreenStep ClearPage() { return {ScreenStep::Kind::kClearPage, 0, 0, 0, {}}; }
// ERASE (row, 1): the rows from `row` to the bottom.
constexpr ScreenStep Erase(std::int32_t row) { return {ScreenStep::Kind::kErase, row, 1, 0, {}}; }
// CLRSTR (row, col, length).
constexpr ScreenStep Clear(std::int32_t row, std::int32_t col, std::int32_t length) {
  return {ScreenStep::Kind::kClear, row, col, length, {}};
}

// A check of a typed dimension: `accepts` sees the value and the dimensions
// typed so far (in the order they are stored); a refused value shows
// `refusal` and only this value is asked again.
struct ValueRule {
  bool (*accepts)(float value, std::span<const float> dims) = nullptr;
  std::vector<TextAt> refusal;
};

// The usual rules.
inline bool NotPositive(float value, std::span<const float>) { return !(value > 0.0f); }
inline bool IsZero(float value, std::span<const float>) { return value == 0.0f; }

// The band of accepted values around a reference r that a program computes
// from the data typed before: low*r < v < high*r, or v > low*r alone when
// `lowerOnly`.
struct Band {
  float low = 0;
  float high = 0;
  bool lowerOnly = false;
  bool exactly = false;  // only the reference itself
  bool Accepts(float v, float r) const {
    if (exactly) return v == r;
    if (lowerOnly) return v > low * r;
    return low * r < v && v < high * r;
  }
};

// One typed dimension: the texts shown before its prompt (explanation and
// warning lines), the prompt at ROW, COL, where the value is stored, its
// rule, and what the screen does once the value is taken.
struct DimensionField {
  std::vector<TextAt> texts = {};
  std::string_view prompt;  // " XD =  ", "XC = "
  std::int32_t row = 0;
  std::int32_t col = 0;
  int index = 0;        // in the mechanism's dimensions (stored order)
  ValueRule rule = {};  // no rule when `accepts` is null
  std::vector<ScreenStep> after = {};
  // A whole number (a variant number) asked within the library's default
  // limits and kept as a real at `index`.
  bool integer = false;
};

// A block of dimensions with its correction question: `intro` once, then
// `opening` and the fields; Y asks the block again from `opening` (which
// clears what the block shows, or the whole screen), N goes on.
struct DimensionBlock {
  std::vector<ScreenStep> intro = {};
  std::vector<ScreenStep> opening = {};
  std::vector<DimensionField> fields = {};
  std::vector<TextAt> closing = {};  // "Ввод размеров механизма закончен."
  TextAt question = {};              // "Будете их корректировать? (Y/N) "
};

// The whole dimension input of a mechanism: `heading` once, then the blocks.
struct DimensionDialogue {
  std::vector<ScreenStep> heading = {};
  std::vector<DimensionBlock> blocks = {};
};

// When a dimension's input field is cleared before the value is typed: the
// kinematics programs clear it only before a refused value is asked again,
// the dynamics programs also before the first try of a value with a rule,
// the force programs before every value.
enum class FieldClearing { kBeforeRetries, kBeforeCheckedFields, kBeforeEveryField };

// The course-project number dialogue of a main program: the title and the
// range line, then the number until it is one of `numbers`.
struct ProjectChoice {
  TextAt title;  // "КИНЕМАТИЧЕСКИЙ АНАЛИЗ РЫЧАЖНЫХ МЕХАНИЗМОВ" at (7, 20)
  TextAt range;  // "(только для 3-го и 4-го вариантов курсового проекта!)   "
  std::span<const int> numbers;
  bool questionEachTry = false;  // the question is shown again before every try
};

}  // namespace calcprog
