// The formula language of the shell: an 80-character formula over the
// variables A to Z, compiled into a postfix code with a table of numbers and
// run on a stack of 40 reals. Errors are numbers: 1 to 9 from compiling,
// with the position of the failing character in the formula's normal form;
// 10 to 14 and 20 to 31 from running.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "utilities.h"

namespace shell {

// The variables A to Z of a course slot, A first.
using FormulaVariables = std::array<float, 26>;

inline constexpr int kFormulaWidth = 80;
inline constexpr int kMaxCodeLength = 79;  // the code buffer holds 80, ended by a blank
inline constexpr int kMaxNumbers = 40;
inline constexpr int kStackDepth = 40;
inline constexpr int kMaxTargets = 26;

// Postfix code: '.' next number; 'A'..'Z' push the variable; '+' '-' '*' '/';
// '#' power; '0'..'9' the functions ABS, SIGN, EXP, LG, LN, SQRT, SIN, COS,
// TG, ARCTG; '=' and a letter: store the top into the variable. Ended by a blank.
struct PostfixCode {
  std::array<char, kFormulaWidth> code = BlankText80();
};

// The numbers of a formula in the order they stand in it.
struct NumberTable {
  std::array<float, kMaxNumbers> values{};
  int count = 0;
};

// Compilation errors.
inline constexpr int kErrorCodeTooLong = 1;
inline constexpr int kErrorPastEnd = 2;
inline constexpr int kErrorTooManyNumbers = 3;
inline constexpr int kErrorNoClosingBracket = 4;
inline constexpr int kErrorNoOperand = 5;
inline constexpr int kErrorCharactersLeft = 6;
inline constexpr int kErrorNoOpeningBracket = 7;
inline constexpr int kErrorUnknownFunction = 8;
inline constexpr int kErrorNumberRange = 9;
// Run errors.
inline constexpr int kErrorStackOverflow = 10;
inline constexpr int kErrorStackUnderflow = 11;
inline constexpr int kErrorBadAssignment = 12;
inline constexpr int kErrorBadCode = 13;
inline constexpr int kErrorValuesLeft = 14;
inline constexpr int kErrorDivision = 20;
inline constexpr int kErrorProduct = 21;
inline constexpr int kErrorSum = 22;
inline constexpr int kErrorDifference = 23;
inline constexpr int kErrorExp = 24;
inline constexpr int kErrorLg = 25;
inline constexpr int kErrorLn = 27;
inline constexpr int kErrorSqrt = 28;
inline constexpr int kErrorTg = 29;
inline constexpr int kErrorPowerTooSmall = 30;
inline constexpr int kErrorPowerTooLarge = 31;

// Rewrites the formula into its normal form (Latin letters upper case,
// blanks dropped, '[' ']' as '(' ')', blank-padded again), then compiles it.
// Error 0 is success; on an error the position is 1-based in the normal form.
void CompileFormula(Text80& text, PostfixCode& code, NumberTable& numbers, int& error, int& position);

// Runs the code; error 0 is success. Every result that is not a finite real
// is reported as the operation's run error; 0 to a negative power is error 20.
float RunPostfix(const PostfixCode& code, const NumberTable& numbers, FormulaVariables& variables,
                 int& error);

// Compiles and, when that succeeds, runs the formula over the variables (a
// course slot creates its variables, all 0.0, before it hands them over).
// The text is left in its normal form.
void EvalFormula(FormulaVariables& variables, Text80& text, float& value, int& error, int& position);
// The same for a formula held elsewhere; a text with anything but blanks
// after its 80th character is refused with error 2 at position 81.
void EvalFormula(FormulaVariables& variables, std::string_view text, float& value, int& error, int& position);

// What the error display needs of the course: the places of the current
// frame and the error texts of the system section.
struct FormulaErrorScreen {
  // Puts the console cursor at the current frame's output marker O with
  // this number ('I' the line under the formula, 'O' the message line);
  // leaves it where it is when the frame has no such marker.
  std::function<void(char number)> gotoOutputMarker;
  // Loads the system frame into the first course slot and gives its text
  // line (1 to 24). Errors 1 to 9 are lines of frame 43, error n from 10 on
  // is line n - 9 of frame 44.
  std::function<Text80(int frame, int line)> systemFrameLine;
};

inline constexpr int kCompileErrorFrame = 43;
inline constexpr int kRunErrorFrame = 44;

// Shows the error on the current frame: a caret under the failing character
// for errors 1 to 9, the error's text on the message line until a key is
// pressed, then both lines blank again. The first slot's current frame is
// then the system frame; a caller that shows its own frame from the first
// slot shows it again.
void ShowFormulaError(const FormulaErrorScreen& screen, int error, int position);

}  // namespace shell
