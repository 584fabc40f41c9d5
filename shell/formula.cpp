// The formula language: normal form, compiler, postfix machine, error display.
#include "formula.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "field_editor.h"
#include "number_text.h"
#include "toolkit/console.h"

namespace shell {

namespace {

// Evaluates a formula in two stages: the text is packed into a blank-free normal form and compiled
// to postfix characters plus a table of numbers, then a stack machine runs these on the variables.
// The compiler's precedence levels call one another down to single operands and write each
// operator after its operands, so the machine needs neither brackets nor priorities. A number
// appears in the code only as '.', and both stages go through the table in the same order. An
// error number stops the stage that sets it, and its size later selects the message frame.
constexpr std::array<std::string_view, 10> kFunctionNames = {"ABS",  "SIGN", "EXP", "LG", "LN",
                                                             "SQRT", "SIN",  "COS", "TG", "ARCTG"};
constexpr int kMaxNameLength = 5;
// A divisor or cosine smaller than this counts as zero, and a shrinking power as too small.
constexpr float kTiny = 1.0E-36f;
constexpr int kExponentLimit = 37;
constexpr int kPowerLimit = 32767;
// e^80 is about 5.5E34, still inside the range of a float, which ends near 3.4E38.
constexpr float kExpArgumentLimit = 80;

bool IsLatinCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks vanish even inside names and numbers, so "s q r t [ a ]" becomes "SQRT(A)". The result is
// padded with blanks, and the compiler takes the first blank as the end of the formula.
void NormalForm(Text80& text) {
  Text80 normal = BlankText80();
  int length = 0;
  for (char c : text) {
    if (c == ' ') continue;
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c == '[') c = '(';
    if (c == ']') c = ')';
    normal[length++] = c;
  }
  text = normal;
}

// A recursive-descent reader of the normal form with one character of
// look-ahead. The first error stops it; every step reports whether to go on.
class FormulaCompiler {
 public:
  FormulaCompiler(const Text80& text, PostfixCode& code, NumberTable& numbers)
      : text_(text), code_(code), numbers_(numbers) {}

  void Compile() {
    code_ = PostfixCode{};
    numbers_ = NumberTable{};
    std::string targets;
    // Leading targets are only collected here, because their code must follow that of the
    // expression: "A=B=C+D" compiles to "CD+=A=B". A target beyond the limit is read as a
    // variable, and its '=' then counts as a character left over.
    while (int(targets.size()) < kMaxTargets && position_ + 1 < kFormulaWidth &&
           IsLatinCapital(text_[position_]) && text_[position_ + 1] == '=') {
      targets += text_[position_];
      position_ += 2;
    }
    if (!Expression()) return;
    char c;
    if (!Peek(c)) return;
    // Only a blank may follow a complete expression; in "A2" the variable ends the expression and
    // the 2 is left over.
    if (c != ' ') {
      Fail(kErrorCharactersLeft);
      return;
    }
    for (char target : targets) {
      if (!Emit('=') || !Emit(target)) return;
    }
  }

  int error() const { return error_; }
  int errorPosition() const { return errorPosition_; }

 private:
  bool Fail(int error) { return FailAt(error, position_ + 1); }
  bool FailAt(int error, int position) {
    error_ = error;
    errorPosition_ = position;
    return false;
  }

  // Each operand is followed by a look at the next character, so a normal form that fills the
  // whole width without a closing blank ends in kErrorPastEnd.
  bool Peek(char& c) {
    if (position_ >= kFormulaWidth) return Fail(kErrorPastEnd);
    c = text_[position_];
    return true;
  }

  bool Emit(char c) {
    if (length_ >= kMaxCodeLength) return Fail(kErrorCodeTooLong);
    code_.code[length_++] = c;
    return true;
  }

  // The lowest of three precedence levels, each looping over its own operators and calling the
  // next for operands. Writing the operator right after its second operand groups from the left:
  // "A-B-C" gives "AB-C-".
  bool Expression() {
    if (!Term()) return false;
    char c;
    while (Peek(c) && (c == '+' || c == '-')) {
      ++position_;
      if (!Term() || !Emit(c)) return false;
    }
    // The loop ends both on a foreign character and on a failed Peek; only the error number tells
    // the two apart.
    return error_ == 0;
  }

  bool Term() {
    if (!Power()) return false;
    char c;
    while (Peek(c) && (c == '*' || c == '/')) {
      ++position_;
      if (!Power() || !Emit(c)) return false;
    }
    return error_ == 0;
  }

  // Powers group from the left as well: "A^B^C" gives "AB#C#", that is (A^B)^C. The code uses '#'
  // for '^'.
  bool Power() {
    if (!Factor()) return false;
    char c;
    while (Peek(c) && c == '^') {
      ++position_;
      if (!Factor() || !Emit('#')) return false;
    }
    return error_ == 0;
  }

  // Reads one operand. A sign in this place belongs to a number, since the postfix code has no
  // operation for negating a variable or a bracket.
  bool Factor() {
    char c;
    if (!Peek(c)) return false;
    if (c == '(') {
      ++position_;
      if (!Expression() || !Peek(c)) return false;
      if (c != ')') return Fail(kErrorNoClosingBracket);
      ++position_;
      return true;
    }
    if (IsDigit(c) || c == '.' || c == '+' || c == '-') return Number();
    if (IsLatinCapital(c)) return Name();
    return Fail(kErrorNoOperand);
  }

  bool Number() {
    if (numbers_.count >= kMaxNumbers) return Fail(kErrorTooManyNumbers);
    float value;
    // The scan has to move position_ past the number, as nothing else here does.
    switch (ScanNumber(text_.data(), kFormulaWidth, position_, value)) {
      case NumberScan::kPastEnd:
        return Fail(kErrorPastEnd);
      case NumberScan::kOutOfRange:
        return Fail(kErrorNumberRange);
      case NumberScan::kOk:
        break;
    }
    numbers_.values[numbers_.count++] = value;
    return Emit('.');
  }

  // A variable, or a function name followed by its bracketed argument.
  bool Name() {
    const int start = position_;
    int length = 0;
    while (start + length < kFormulaWidth && IsLatinCapital(text_[start + length])) ++length;
    // A single letter is a variable whatever follows it, so "A(B)" stops at the bracket as a
    // character left over.
    if (length == 1) {
      ++position_;
      return Emit(text_[start]);
    }
    if (length > kMaxNameLength) return Fail(kErrorNoOperand);
    position_ += length;
    char c;
    if (!Peek(c)) return false;
    // The bracket is checked before the name is looked up: "AB+C" reports a missing bracket, not
    // an unknown function. It is not consumed here, because Factor reads the whole bracketed
    // argument.
    if (c != '(') return Fail(kErrorNoOpeningBracket);
    std::string_view name(text_.data() + start, std::size_t(length));
    auto found = std::find(kFunctionNames.begin(), kFunctionNames.end(), name);
    if (found == kFunctionNames.end()) return FailAt(kErrorUnknownFunction, start + 1);
    if (!Factor()) return false;
    // The operation is the digit of the name's place in kFunctionNames: "SIN(A)" gives "A6". The
    // order of that table must match the cases of Function, and ten names are the most a single
    // digit can express.
    return Emit(char('0' + (found - kFunctionNames.begin())));
  }

  const Text80& text_;
  PostfixCode& code_;
  NumberTable& numbers_;
  int position_ = 0;  // 0-based index of the current character
  int length_ = 0;    // characters of code written
  int error_ = 0;
  int errorPosition_ = 0;
};

// The stack of the postfix machine; an error sticks and stops the run.
class RunStack {
 public:
  // A refused push leaves the stack as it was.
  bool Push(float value, int& error) {
    if (depth_ >= kStackDepth) {
      error = kErrorStackOverflow;
      return false;
    }
    values_[depth_++] = value;
    return true;
  }
  bool Pop(float& value, int& error) {
    if (depth_ == 0) {
      error = kErrorStackUnderflow;
      return false;
    }
    value = values_[--depth_];
    return true;
  }
  int depth() const { return depth_; }

 private:
  std::array<float, kStackDepth> values_{};
  int depth_ = 0;
};

// A result that is not a finite real becomes the operation's error.
float Checked(float result, int errorNumber, int& error) {
  if (!std::isfinite(result)) {
    error = errorNumber;
    return 0;
  }
  return result;
}

// The exponent of a power: limited, then rounded to the nearest integer,
// a half to the even neighbour (4^0.5 is 4^0, 2^2.5 is 2^2).
int PowerExponent(float x) {
  float limited = std::clamp(x, -float(kPowerLimit), float(kPowerLimit));
  return int(std::nearbyint(limited));
}

float RaisePower(float y, float x, int& error) {
  // A NaN would pass through the clamp, and converting it to an integer is undefined.
  if (std::isnan(x)) {
    error = kErrorPowerTooLarge;
    return 0;
  }
  const int n = PowerExponent(x);
  // These bases need no loop, and 0 must not reach the logarithm below. Returning y makes 0^0
  // equal to 0.
  if (y == 0 || y == 1) {
    if (y == 0 && n < 0) error = kErrorDivision;  // 1 / 0
    return y;
  }
  float result = 1;
  if (n >= 0) {
    // Estimates the decimal logarithm of the result from exponent and mantissa, so that an
    // overflow is refused before multiplying. 10^36 passes, while 10^37 reaches the limit. The
    // mantissa's sign is dropped for the logarithm; the multiplications below restore it.
    double magnitude =
        double(n) * DecimalExponent(y) + double(n) * std::log10(std::fabs(double(Mantissa(y))));
    if (std::lround(magnitude) >= kExponentLimit) {
      error = kErrorPowerTooLarge;
      return 0;
    }
    for (int i = 0; i < n; ++i) result *= y;
    return Checked(result, kErrorPowerTooLarge, error);
  }
  // Divides 1 by y again and again. The size is tested before each division, so 10^-40 stops with
  // kErrorPowerTooSmall, while a base below 1, as in 0.1^-50, grows to infinity and gives
  // kErrorPowerTooLarge.
  for (int i = 0; i < -n; ++i) {
    if (std::fabs(result) < kTiny) {
      error = kErrorPowerTooSmall;
      return 0;
    }
    result /= y;
    if (!std::isfinite(result)) return Checked(result, kErrorPowerTooLarge, error);
  }
  return result;
}

// y is the left operand and x the right. The exponent tests refuse extreme operands beforehand,
// and Checked catches a result that still becomes infinite or NaN.
float Arithmetic(char operation, float y, float x, int& error) {
  const int ex = DecimalExponent(x);
  const int ey = DecimalExponent(y);
  switch (operation) {
    case '+':
      if (std::abs(ex) == kExponentLimit && std::abs(ey) == kExponentLimit && ex == ey) {
        error = kErrorSum;
        return 0;
      }
      return Checked(y + x, kErrorSum, error);
    case '-':
      if (std::abs(ex) == kExponentLimit && std::abs(ey) == kExponentLimit && (x < 0) != (y < 0)) {
        error = kErrorDifference;
        return 0;
      }
      return Checked(y - x, kErrorDifference, error);
    case '*':
      // The limit holds in both directions: exponents of -20 and -20 are refused just as 20 and 20
      // are.
      if (std::abs(ex + ey) > kExponentLimit) {
        error = kErrorProduct;
        return 0;
      }
      return Checked(y * x, kErrorProduct, error);
    case '/':
      if (std::fabs(x) < kTiny) {
        error = kErrorDivision;
        return 0;
      }
      return Checked(y / x, kErrorDivision, error);
    default:  // '#'
      return RaisePower(y, x, error);
  }
}

float Function(int index, float x, int& error) {
  auto fail = [&error](int number) {
    error = number;
    return 0.0f;
  };
  // The index is the digit from the code, counted as in kFunctionNames; angles are in radians.
  switch (index) {
    case 0:
      return std::fabs(x);
    case 1:
      return x > 0 ? 1.0f : (x < 0 ? -1.0f : 0.0f);
    case 2:
      if (x > kExpArgumentLimit) return fail(kErrorExp);
      return Checked(std::exp(x), kErrorExp, error);
    case 3:
      if (x <= 0) return fail(kErrorLg);
      return Checked(std::log10(x), kErrorLg, error);
    case 4:
      if (x <= 0) return fail(kErrorLn);
      return Checked(std::log(x), kErrorLn, error);
    case 5:
      if (x < 0) return fail(kErrorSqrt);
      return Checked(std::sqrt(x), kErrorSqrt, error);
    case 6:
      return std::sin(x);
    case 7:
      return std::cos(x);
    case 8: {
      float cosine = std::cos(x);
      if (std::fabs(cosine) < kTiny) return fail(kErrorTg);
      return Checked(std::sin(x) / cosine, kErrorTg, error);
    }
    default:
      return std::atan(x);
  }
}

// Writes `count` copies of the character at the console cursor.
void PutChars(char c, int count) {
  for (int i = 0; i < count; ++i) toolkit::ConsolePutChar(std::uint8_t(c));
}

void BlankOutputLine(const FormulaErrorScreen& screen, char number) {
  screen.gotoOutputMarker(number);
  PutChars(' ', kFormulaWidth);
}

}  // namespace

// The caller's text is replaced by its normal form, and the error position, counted from 1, refers
// to that form. Both error and position are 0 after success.
void CompileFormula(Text80& text, PostfixCode& code, NumberTable& numbers, int& error, int& position) {
  NormalForm(text);
  FormulaCompiler compiler(text, code, numbers);
  compiler.Compile();
  error = compiler.error();
  position = compiler.errorPosition();
}

float RunPostfix(const PostfixCode& code, const NumberTable& numbers, FormulaVariables& variables,
                 int& error) {
  error = 0;
  RunStack stack;
  int nextNumber = 0;
  for (int i = 0; i < kFormulaWidth && code.code[i] != ' '; ++i) {
    const char c = code.code[i];
    float x, y;
    if (c == '.') {
      // Numbers are taken in the order of their '.' marks, the order in which the compiler stored
      // them.
      if (nextNumber >= numbers.count) {
        error = kErrorBadCode;
        return 0;
      }
      if (!stack.Push(numbers.values[nextNumber++], error)) return 0;
    } else if (IsLatinCapital(c)) {
      if (!stack.Push(variables[c - 'A'], error)) return 0;
    } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '#') {
      // The right operand was pushed last and comes off first: for "AB-" x is B and y is A.
      if (!stack.Pop(x, error) || !stack.Pop(y, error)) return 0;
      float result = Arithmetic(c, y, x, error);
      if (error != 0) return 0;
      // This push needs no test, because the operation has just freed at least one place.
      stack.Push(result, error);
    } else if (IsDigit(c)) {
      if (!stack.Pop(x, error)) return 0;
      float result = Function(c - '0', x, error);
      if (error != 0) return 0;
      stack.Push(result, error);
    } else if (c == '=') {
      if (!stack.Pop(x, error)) return 0;
      // An '=' in the last place has no target; the blank used instead fails the test below.
      char target = i + 1 < kFormulaWidth ? code.code[i + 1] : ' ';
      if (!IsLatinCapital(target)) {
        error = kErrorBadAssignment;
        return 0;
      }
      variables[target - 'A'] = x;
      // The value goes back on the stack so that the next target of a chain receives it too, and
      // so that it remains as the formula's result.
      stack.Push(x, error);
      // Skips the target letter, which would otherwise be run as a variable.
      ++i;
    } else {
      error = kErrorBadCode;
      return 0;
    }
  }
  float value;
  if (!stack.Pop(value, error)) return 0;
  // A complete formula leaves exactly one value, its result.
  if (stack.depth() != 0) {
    error = kErrorValuesLeft;
    return 0;
  }
  return value;
}

void EvalFormula(FormulaVariables& variables, Text80& text, float& value, int& error, int& position) {
  PostfixCode code;
  NumberTable numbers;
  value = 0;
  CompileFormula(text, code, numbers, error, position);
  // After a compile error the variables keep their values and the result stays 0.
  if (error != 0) return;
  value = RunPostfix(code, numbers, variables, error);
}

void EvalFormula(FormulaVariables& variables, std::string_view text, float& value, int& error,
                 int& position) {
  // Surplus blanks at the end are allowed. The test runs before blanks are removed, so a character
  // beyond the width is refused even if the packed formula would fit.
  if (text.size() > std::size_t(kFormulaWidth) &&
      text.find_first_not_of(' ', kFormulaWidth) != std::string_view::npos) {
    value = 0;
    error = kErrorPastEnd;
    position = kFormulaWidth + 1;
    return;
  }
  Text80 formula = BlankText80();
  std::copy_n(text.begin(), std::min(text.size(), std::size_t(kFormulaWidth)), formula.begin());
  // Works on a local copy, so the caller's text stays unchanged while the position counts without
  // blanks: for "A + )" it is 3, not 5.
  EvalFormula(variables, formula, value, error, position);
}

void ShowFormulaError(const FormulaErrorScreen& screen, int error, int position) {
  // Errors numbered below kErrorStackOverflow come from compiling and have a position to mark:
  // position 3 puts two blanks before the '^'. Run errors have none.
  if (error < kErrorStackOverflow) {
    screen.gotoOutputMarker('I');
    toolkit::ConsoleClearEol();
    PutChars(' ', std::max(position - 1, 0));
    toolkit::ConsolePutChar('^');
    toolkit::ConsoleNewLine();
  } else {
    BlankOutputLine(screen, 'O');
  }
  const int frame = error < kErrorStackOverflow ? kCompileErrorFrame : kRunErrorFrame;
  // Compile errors use their number as the line of their frame; run errors have a frame of their
  // own and subtract 9.
  const int line = error < kErrorStackOverflow ? error : error - 9;
  Text80 message = BlankText80();
  // A number that leads outside the frame's 24 lines shows a blank message instead of reading a
  // line that does not exist.
  if (line >= 1 && line <= 24) message = screen.systemFrameLine(frame, line);
  toolkit::ConsoleHideCursor();
  screen.gotoOutputMarker('O');
  for (char c : message) toolkit::ConsolePutChar(std::uint8_t(c));
  // The message stays until a key is pressed; then both lines are blanked, the 'I' line after a
  // run error too, and the cursor hidden above comes back.
  WaitKey();
  BlankOutputLine(screen, 'O');
  BlankOutputLine(screen, 'I');
  toolkit::ConsoleNormalCursor();
}

}  // namespace shell
