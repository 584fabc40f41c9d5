// The formula language as a table: formula text to value, or to the error
// number and its position in the normal form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cp866/cp866.h"
#include "formula.h"

namespace shell {
namespace {

// Checks EvalFormula against fixed texts with known values or errors, where each row of kCases
// becomes a named test. Further tests look at what a row cannot show: the rewritten text, the
// stores into variables, the postfix code from CompileFormula, and hand-written code given
// straight to RunPostfix. Formula pads a text with blanks to 80 characters and cuts off what is
// longer. Each test builds its own variables and text buffer, because EvalFormula changes both.
Text80 Formula(const std::string& text) {
  Text80 formula = BlankText80();
  for (std::size_t i = 0; i < text.size() && i < formula.size(); ++i) formula[i] = text[i];
  return formula;
}

// A=2, B=3, C=0.5, X=-4, the others 0.
FormulaVariables StartVariables() {
  FormulaVariables v{};
  v['A' - 'A'] = 2;
  v['B' - 'A'] = 3;
  v['C' - 'A'] = 0.5f;
  // Gives a negative operand without a sign in the text, as SQRT(X) and SIGN(X) need.
  v['X' - 'A'] = -4;
  return v;
}

// The name becomes part of the test name, so it must be unique in the table and hold only
// characters that GoogleTest accepts there.
struct FormulaCase {
  const char* name;
  std::string text;
  int error;     // 0: the value is expected
  int position;  // of compilation errors; 0 for run errors
  float value;
};

FormulaCase Value(const char* name, std::string text, float value) {
  return {name, std::move(text), 0, 0, value};
}
// Run errors leave out the position, which the test does not compare for them.
FormulaCase Error(const char* name, std::string text, int error, int position = 0) {
  return {name, std::move(text), error, position, 0};
}

std::string Repeat(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// 26 assignment targets A= ... Z= before the value 5, and one more.
std::string AllTargets() {
  // The result has 53 characters and fits the buffer. The row with 27 targets has 55, so it fails
  // for the number of targets and not for its length; position 54 is the 27th '='.
  std::string text;
  for (char c = 'A'; c <= 'Z'; ++c) text += std::string(1, c) + "=";
  return text + "5";
}

// Positions count from 1 in the text without blanks, and a missing operand at the end stands one
// past it: 3 for "2*". Limits are tested from both sides: 9.9E35 is read but 1E36 is error 9, and
// 79 characters pass while 80 ending in a number give error 2. Sums have a lower limit than
// products: 1E35*100+1E35*100, about 2E37, is error 22, yet 1E35*999, about 1E38, is accepted.
const FormulaCase kCases[] = {
    // Precedence and associativity.
    Value("SumOfProduct", "1+2*3", 7),
    Value("Brackets", "(1+2)*3", 9),
    Value("SquareBrackets", "[1+2]*3", 9),
    Value("SubtractionLeftToRight", "8-3-2", 3),
    Value("DivisionLeftToRight", "8/4/2", 1),
    Value("PowerLeftToRight", "2^3^2", 64),
    Value("PowerBeforeProduct", "2*3^2", 18),
    Value("PowerBeforeDivision", "12/2^2", 3),
    Value("Variables", "A*B+C", 6.5f),
    Value("BlanksAndLowerCase", " a * b + c ", 6.5f),
    // The sign belongs to the number.
    Value("SignedNumberAfterOperator", "2*-3", -6),
    Value("SignedNumberIsPowered", "-2^2", 4),
    Value("SubtractionOfVariables", "A-B", -1),
    Value("NegativeExponent", "2^-1", 0.5f),
    Value("PlusSign", "+5", 5),
    Error("MinusBeforeLetter", "-A", 6, 2),
    Error("MinusBeforeBracket", "-(1)", 6, 2),
    // Numbers.
    Value("Fraction", ".5+1.", 1.5f),
    Value("Exponent", "2.5E2", 250),
    Value("NegativeExponentNumber", "25E-1", 2.5f),
    Value("ExponentWithoutDigits", "2E*B", 6),
    Error("ExponentSignWithoutDigits", "2E+B", 6, 4),
    Value("LargestNumber", "9.9E35", 9.9E35f),
    Value("ThirtySixDigits", Repeat("9", 36), 1e36f),
    Value("TinyNumber", "1E-50", 0),
    Error("NumberOfTenToThe36", "1E36", 9, 5),
    Error("ThirtySevenDigits", Repeat("1", 37), 9, 38),
    Error("FractionTimesExponent", "0.1E37", 9, 7),
    Error("ZeroWithHugeExponent", "0E40", 9, 5),
    Value("FortyNumbers", Repeat("1+", 39) + "1", 40),
    Error("PastTheEightiethCharacter", Repeat("1+", 39) + "11", 2, 81),
    // Powers.
    Value("RoundedExponent", "2^0.4", 1),
    Value("HalfRoundsToEven", "2^2.5", 4),
    Value("OtherHalfRoundsToEven", "2^3.5", 16),
    Value("NegativeHalfRoundsToEven", "2^-0.5", 1),
    Value("SquareRootIsRounded", "4^0.5", 1),
    Value("ZeroToAPower", "0^5", 0),
    Value("ZeroToTheZero", "0^0", 0),
    Value("OneToANegativePower", "1^-5", 1),
    Value("NegativeBase", "(-2)^3", -8),
    Value("TenToThe36", "10^36", 1e36f),
    Error("TenToThe40", "10^40", 31),
    Error("ThreeToThe80", "3^80", 31),
    Error("ZeroToANegativePower", "0^-1", 20),
    Error("PowerTooSmall", "2^-200", 30),
    Error("NegativePowerOverflows", "0.1^-40", 31),
    // The ten functions.
    Value("Abs", "ABS(-3)", 3),
    Value("SignNegative", "SIGN(X)", -1),
    Value("SignZero", "SIGN(0)", 0),
    Value("SignPositive", "SIGN(5)", 1),
    Value("Exp", "EXP(0)", 1),
    Value("ExpAtItsLimit", "EXP(80)", std::exp(80.0f)),
    Error("ExpAboveEighty", "EXP(80.5)", 24),
    Value("Lg", "LG(100)", 2),
    Error("LgOfZero", "LG(0)", 25),
    Value("Ln", "LN(1)", 0),
    Error("LnOfNegative", "LN(-1)", 27),
    Value("Sqrt", "SQRT(16)", 4),
    Error("SqrtOfNegative", "SQRT(X)", 28),
    Value("Sin", "SIN(0)", 0),
    Value("Cos", "COS(0)", 1),
    Value("Tg", "TG(0)", 0),
    Value("Arctg", "ARCTG(1)", std::atan(1.0f)),
    Value("NestedFunctions", "sqrt[abs(x)]", 2),
    Value("FunctionOfExpression", "ABS(A-B*2)", 4),
    Error("FunctionWithoutBracket", "SIN 0", 7, 4),
    Error("UnknownFunction", "2+FOO(1)", 8, 3),
    Error("UnknownFunctionWithoutBracket", "AB", 7, 3),
    Error("SixLetters", "ABCDEF(1)", 5, 1),
    Error("VariableBeforeBracket", "A(2)", 6, 2),
    // Operands and brackets.
    Error("MissingOperandAtEnd", "2*", 5, 3),
    Error("MissingOperandAtStart", "*2", 5, 1),
    Error("EmptyBrackets", "()", 5, 2),
    Error("MissingClosingBracket", "(1+2", 4, 5),
    Error("ClosingBracketLeft", "1)", 6, 2),
    Error("BlankFormula", "", 5, 1),
    Error("CyrillicLetter", cp866::Text("Б+1"), 5, 1),
    // Assignments.
    Value("Assignment", "a = [b+1]*2", 8),
    Value("ChainedAssignment", "A=B=2*C", 1),
    Value("TwentySixTargets", AllTargets(), 5),
    Error("TwentySevenTargets", Repeat("A=", 27) + "1", 6, 54),
    Error("AssignmentInside", "1+A=2", 6, 4),
    // Guards of the arithmetic and results out of range.
    Error("DivisionByZero", "1/0", 20),
    Error("DivisionByTiny", "1/(1E-20*1E-17)", 20),
    Error("QuotientOverflows", "1E30/1E-30", 20),
    Error("ProductExponents", "1E20*1E20", 21),
    Error("ProductOverflows", "9E18*9E19", 21),
    Error("SumAtTheLimit", "1E35*100+1E35*100", 22),
    Error("SumOverflows", "1E35*999*3+1E35*999*3", 22),
    Error("DifferenceAtTheLimit", "1E35*100-(0-1E35*100)", 23),
    Error("DifferenceOverflows", "1E35*999*3-(0-1E35*999*3)", 23),
    Value("LargeProductInRange", "1E35*999", 1e35f * 999),
};

class FormulaTable : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaTable, ValueOrError) {
  const FormulaCase& c = GetParam();
  FormulaVariables variables = StartVariables();
  Text80 text = Formula(c.text);
  float value = -1;
  // Starting at -1, which no row expects, shows up an error number that was never set.
  int error = -1, position = -1;
  EvalFormula(variables, text, value, error, position);
  EXPECT_EQ(error, c.error);
  // The tolerance is relative, so an expected 0 must be met exactly.
  if (c.error == 0) {
    // Powers multiply step by step, so allow a few roundings.
    EXPECT_NEAR(value, c.value, 2e-6 * std::fabs(c.value));
  } else if (c.error < kErrorStackOverflow) {
    // Reached for compile errors only, whose numbers lie below kErrorStackOverflow.
    EXPECT_EQ(position, c.position);
  }
}

// Names each test after its row, so a failure shows the case instead of an index.
INSTANTIATE_TEST_SUITE_P(Formulas, FormulaTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FormulaCase>& info) { return info.param.name; });

TEST(FormulaNormalForm, TextIsRewrittenInPlace) {
  FormulaVariables variables{};
  Text80 text = Formula("a = [b+1]*2");
  float value;
  int error, position;
  EvalFormula(variables, text, value, error, position);
  // The 11 typed characters shrink to 9, and the 71 positions behind them must be blank, with no
  // remains of the old text.
  EXPECT_EQ(std::string(text.begin(), text.end()), "A=(B+1)*2" + std::string(71, ' '));
}

TEST(FormulaNormalForm, ErrorPositionCountsInTheNormalForm) {
  FormulaVariables variables{};
  // The '*' is the ninth character as typed but the third once the blanks are gone.
  Text80 text = Formula("  1 +   *");
  float value;
  int error, position;
  EvalFormula(variables, text, value, error, position);
  EXPECT_EQ(error, 5);
  EXPECT_EQ(position, 3);  // "1+*": the '*' stands third
}

// With A=2 and C=0.5 the value is 2*0.5+2 = 3. Both targets get it, and C, which is only read,
// stays as it was.
TEST(FormulaAssignments, TargetsReceiveTheValueInOrder) {
  FormulaVariables variables = StartVariables();
  Text80 text = Formula("A=B=2*C+A");
  float value;
  int error, position;
  EvalFormula(variables, text, value, error, position);
  ASSERT_EQ(error, 0);
  EXPECT_FLOAT_EQ(value, 3);  // the old A is read before it is stored
  EXPECT_FLOAT_EQ(variables['A' - 'A'], 3);
  EXPECT_FLOAT_EQ(variables['B' - 'A'], 3);
  EXPECT_FLOAT_EQ(variables['C' - 'A'], 0.5f);
}

TEST(FormulaAssignments, AllTwentySixTargets) {
  FormulaVariables variables{};
  Text80 text = Formula(AllTargets());
  float value;
  int error, position;
  EvalFormula(variables, text, value, error, position);
  ASSERT_EQ(error, 0);
  for (float v : variables) EXPECT_EQ(v, 5);
}

// The division fails before the stores, which come last in the postfix code, so neither A nor B
// may change.
TEST(FormulaAssignments, ErrorLeavesVariablesAlone) {
  FormulaVariables variables = StartVariables();
  Text80 text = Formula("A=B=1/0");
  float value;
  int error, position;
  EvalFormula(variables, text, value, error, position);
  EXPECT_EQ(error, 20);
  EXPECT_EQ(variables, StartVariables());
}

TEST(FormulaCode, PostfixOrderAndNumberTable) {
  Text80 text = Formula("Z=A+2*SIN(B)^3");
  PostfixCode code;
  NumberTable numbers;
  int error, position;
  CompileFormula(text, code, numbers, error, position);
  ASSERT_EQ(error, 0);
  // In order: push A, push the next number (2), push B, apply function 6 (SIN), push the next
  // number (3), then '#' for the power, '*', '+', and "=Z" to store. The numbers are not in the
  // code itself; each '.' takes the next one from the table, so the table must keep the order of
  // the text.
  EXPECT_EQ(std::string(code.code.begin(), code.code.begin() + 11), "A.B6.#*+=Z ");
  ASSERT_EQ(numbers.count, 2);
  EXPECT_EQ(numbers.values[0], 2);
  EXPECT_EQ(numbers.values[1], 3);
}

// The function's digit is its index in this list, from '0' for ABS to '9' for ARCTG. The code
// starts with the operand A, so the digit is the second character.
TEST(FormulaCode, FunctionDigitsFollowTheTable) {
  const char* names[] = {"ABS", "SIGN", "EXP", "LG", "LN", "SQRT", "SIN", "COS", "TG", "ARCTG"};
  for (int i = 0; i < 10; ++i) {
    Text80 text = Formula(std::string(names[i]) + "(A)");
    PostfixCode code;
    NumberTable numbers;
    int error, position;
    CompileFormula(text, code, numbers, error, position);
    ASSERT_EQ(error, 0) << names[i];
    EXPECT_EQ(code.code[1], char('0' + i)) << names[i];
  }
}

// Codes that the compiler never writes still end in a run error.
struct RunCase {
  // `numbers` is the count of table entries the code may use, not a list of values.
  const char* name;
  std::string code;
  int numbers;
  int error;
};

class PostfixRunErrors : public ::testing::TestWithParam<RunCase> {};

TEST_P(PostfixRunErrors, Reported) {
  const RunCase& c = GetParam();
  PostfixCode code;
  std::copy(c.code.begin(), c.code.end(), code.code.begin());
  NumberTable numbers;
  // The count sets the limit, although the whole array is filled: "..+" with a count of 1 must
  // fail at its second '.' and not read the next 1.
  numbers.count = c.numbers;
  numbers.values.fill(1);
  FormulaVariables variables{};
  int error = -1;
  // A failed run returns 0 and reports the reason through `error` alone.
  EXPECT_EQ(RunPostfix(code, numbers, variables, error), 0);
  EXPECT_EQ(error, c.error);
}

// The stack holds 40 values, so 41 pushes overflow it. "A+" lacks a second operand, '=' needs a
// letter after it, and "AB" ends with two values where one must remain.
INSTANTIATE_TEST_SUITE_P(
    Codes, PostfixRunErrors,
    ::testing::Values(RunCase{"StackOverflow", std::string(41, 'A'), 0, 10},
                      RunCase{"StackUnderflow", "A+", 0, 11}, RunCase{"EmptyCode", "", 0, 11},
                      RunCase{"BadAssignment", "A=1", 0, 12}, RunCase{"AssignmentAtTheEnd", "A=", 0, 12},
                      RunCase{"UnknownCode", "A?", 0, 13}, RunCase{"NumberBeyondTheTable", "..+", 1, 13},
                      RunCase{"ValuesLeft", "AB", 0, 14}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// Fills the stack to its limit, the counterpart of the overflow case with 41. Each of the 39
// additions takes one value off, leaving the sum of forty ones.
TEST(PostfixRun, FortyValuesFitTheStack) {
  PostfixCode code;
  std::string text = std::string(40, 'A') + std::string(39, '+');
  std::copy(text.begin(), text.end(), code.code.begin());
  NumberTable numbers;
  FormulaVariables variables{};
  variables[0] = 1;
  int error = -1;
  EXPECT_EQ(RunPostfix(code, numbers, variables, error), 40);
  EXPECT_EQ(error, 0);
}

TEST(FormulaOutsideText, LongerThanTheBufferIsRefused) {
  FormulaVariables variables = StartVariables();
  float value = -1;
  int error = -1, position = -1;
  std::string text = Repeat("1+", 40) + "1";  // 81 characters
  // The string is passed directly, since Formula would cut it to 80 characters and hide the
  // excess. Position 81 is the first character that does not fit, and the value is reset from -1
  // to 0.
  EvalFormula(variables, text, value, error, position);
  EXPECT_EQ(error, 2);
  EXPECT_EQ(position, 81);
  EXPECT_EQ(value, 0);
}

// The text has 105 characters, but those past the eightieth are blanks, so the length alone must
// not cause error 2. B is 3, so A receives 4.
TEST(FormulaOutsideText, TrailingBlanksBeyondTheBufferAreAccepted) {
  FormulaVariables variables = StartVariables();
  float value = -1;
  int error = -1, position = -1;
  EvalFormula(variables, "A=B+1" + std::string(100, ' '), value, error, position);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(variables[0], 4);
}

}  // namespace
}  // namespace shell
