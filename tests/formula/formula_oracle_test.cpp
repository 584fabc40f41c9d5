// The formula language against a reference evaluator written here: its own
// reader of the text, double precision, the language's rules for '^' (the
// exponent rounded to the nearest integer, a half to the even one, 0 and 1
// kept) and for the functions. Alongside each value it carries a bound of
// the rounding error that single precision may make, so only
// well-conditioned results are compared (at a relative 1E-5); results near
// the range guards, domain edges and rounding ties of exponents are left out.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "formula.h"

namespace shell {
namespace {

// Runs random formulas through EvalFormula and through an independent evaluator, then compares the
// two. FormulaGenerator supplies the text and the variables; Reference parses and evaluates the
// text in one recursive descent, passing a value with its error bound from level to level.
// Evaluate must run once before the accessors mean anything. The first error or the first
// unreliable step sticks, and it decides whether the test compares an error number, a value or
// nothing.
constexpr double kUnit = 1.0 / (1 << 24);  // half a unit in the last place of a float
// Checked marks nonzero magnitudes outside this range as unreliable, well before a float would
// overflow.
constexpr double kLow = 1e-30, kHigh = 1e30;

// The bound is absolute, not relative: the literal 3 carries 3 * 2^-24, about 1.8E-7. A bound of 0
// means exact, and several checks below give a definite error only for exact operands.
struct Approx {
  double value = 0;
  double bound = 0;  // bound of the error of a single-precision evaluation
};

// Keeps a reference to the variables, so they must outlive the object and stay unchanged until
// Evaluate is done.
class Reference {
 public:
  Reference(const std::string& text, const FormulaVariables& variables) : variables_(variables) {
    // Brings the text to one spelling before parsing: "a = [b+1]*2" becomes "A=(B+1)*2", so the
    // parser knows neither blanks, small letters nor square brackets.
    for (char c : text) {
      if (c == ' ') continue;
      if (c == '[') c = '(';
      if (c == ']') c = ')';
      text_ += char(std::toupper(static_cast<unsigned char>(c)));
    }
  }

  void Evaluate() {
    // A letter is a target only if '=' follows it directly; "A=B=2*C" gives the targets "AB" and
    // leaves "2*C" for Expression.
    while (pos_ + 1 < text_.size() && std::isupper(static_cast<unsigned char>(text_[pos_])) &&
           text_[pos_ + 1] == '=') {
      targets_ += text_[pos_];
      pos_ += 2;
    }
    result_ = Expression();
    // Text left over after a complete expression is a syntax error; this also catches "-A", where
    // the sign alone is read as a number and the letter remains.
    if (pos_ != text_.size()) syntaxError_ = true;
  }

  bool syntaxError() const { return syntaxError_; }
  bool unreliable() const { return unreliable_; }
  int error() const { return error_; }
  Approx result() const { return result_; }
  const std::string& targets() const { return targets_; }

 private:
  // Yields '\0' past the end, so the parser can look ahead without a length check, even after
  // Factor has stepped over a missing bracket.
  char Current() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  // Together with Unreliable this keeps the first event. Parsing goes on with a zero as
  // placeholder, so the syntax is still checked to the end.
  void Fail(int error) {
    if (error_ == 0 && !unreliable_) error_ = error;
  }
  void Unreliable() {
    if (error_ == 0) unreliable_ = true;
  }
  Approx Checked(Approx a) {
    double m = std::fabs(a.value);
    if (m != 0 && (m < kLow || m > kHigh)) Unreliable();
    // Needed for NaN, which passes both range comparisons above because they are false for it.
    if (!std::isfinite(a.value)) Unreliable();
    return a;
  }

  Approx Expression() {
    Approx y = Term();
    while (Current() == '+' || Current() == '-') {
      char op = text_[pos_++];
      Approx x = Term();
      double r = op == '+' ? y.value + x.value : y.value - x.value;
      // The operand bounds add up while the result may shrink, so a difference of nearly equal
      // values gets a large relative bound and is later left out.
      y = Checked({r, y.bound + x.bound + std::fabs(r) * kUnit});
    }
    return y;
  }

  Approx Term() {
    Approx y = Power();
    while (Current() == '*' || Current() == '/') {
      char op = text_[pos_++];
      Approx x = Power();
      if (op == '*') {
        double r = y.value * x.value;
        y = Checked({r, y.bound * std::fabs(x.value) + x.bound * std::fabs(y.value) + x.bound * y.bound +
                            std::fabs(r) * kUnit});
      } else if (x.value == 0 && x.bound == 0) {
        // An exactly zero divisor is a certain division error; one that is merely close to zero
        // within its bound is treated as undecidable below.
        Fail(20);
        y = {};
      } else if (std::fabs(x.value) <= 2 * x.bound) {
        Unreliable();
        y = {};
      } else {
        double r = y.value / x.value;
        // The divisor exceeds twice its bound here, so the denominator stays positive and at least
        // half of its size.
        y = Checked(
            {r, (y.bound + std::fabs(r) * x.bound) / (std::fabs(x.value) - x.bound) + std::fabs(r) * kUnit});
      }
    }
    return y;
  }

  Approx Power() {
    Approx y = Factor();
    while (Current() == '^') {
      ++pos_;
      Approx x = Factor();
      // Raising inside the loop groups from the left: 2^3^2 is (2^3)^2 = 64.
      y = Raise(y, x);
    }
    return y;
  }

  Approx Raise(Approx y, Approx x) {
    // Clamped before rounding, so a huge exponent ends at 32767 in size. The literal 2.5 has a
    // nonzero bound and lies on a tie, so it is skipped, whereas an exact 2.5 would go on to be
    // rounded to 2.
    double limited = std::fmax(-32767.0, std::fmin(32767.0, x.value));
    double fraction = std::fabs(limited) - std::floor(std::fabs(limited));
    if (x.bound > 0 && std::fabs(fraction - 0.5) <= x.bound) {
      Unreliable();  // the exponent may round either way
      return {};
    }
    double n = std::nearbyint(limited);  // a half goes to the even neighbour: 4^0.5 is 1
    // Bases 0 and 1 have rules of their own that depend on exact equality. An inexact base near
    // either could take a different branch in single precision; even the literal 1 is skipped, as
    // its bound is not 0.
    if (y.bound > 0 && (std::fabs(y.value) <= y.bound || std::fabs(y.value - 1) <= y.bound)) {
      Unreliable();
      return {};
    }
    if (y.value == 0) {
      if (n < 0) Fail(20);
      return {0, 0};
    }
    if (y.value == 1) return {1, 0};
    double r = std::pow(y.value, n);
    double an = std::fabs(n);
    // The relative error of the base counts |n| times, and |n| + 1 roundings are allowed for
    // repeated multiplication: four for a cube.
    return Checked({r, an * std::fabs(r) * y.bound / std::fabs(y.value) + (an + 1) * std::fabs(r) * kUnit});
  }

  Approx Factor() {
    char c = Current();
    if (c == '(') {
      ++pos_;
      Approx a = Expression();
      if (Current() != ')') syntaxError_ = true;
      ++pos_;
      return a;
    }
    // A sign seen here belongs to the number, so 2*-3 is valid and -2^2 is 4.
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-') return Number();
    if (std::isupper(static_cast<unsigned char>(c))) {
      std::size_t start = pos_;
      while (std::isupper(static_cast<unsigned char>(Current()))) ++pos_;
      std::string name = text_.substr(start, pos_ - start);
      if (name.size() == 1) return {variables_[name[0] - 'A'], 0};
      if (Current() != '(') syntaxError_ = true;
      // Factor reads the argument together with its brackets, as it stands on the '('.
      return Function(name, Factor());
    }
    syntaxError_ = true;
    return {};
  }

  Approx Number() {
    std::size_t start = pos_;
    auto digits = [&] {
      while (std::isdigit(static_cast<unsigned char>(Current()))) ++pos_;
    };
    if (Current() == '+' || Current() == '-') ++pos_;
    digits();
    if (Current() == '.') {
      ++pos_;
      digits();
    }
    std::string number = text_.substr(start, pos_ - start);
    // The 'E' is consumed even if no digits follow, and then ignored: "2E*B" is read as 2*B.
    if (Current() == 'E') {
      ++pos_;
      std::size_t exponentStart = pos_;
      if (Current() == '+' || Current() == '-') ++pos_;
      digits();
      std::string exponent = text_.substr(exponentStart, pos_ - exponentStart);
      if (exponent.find_first_of("0123456789") != std::string::npos) number += "e" + exponent;
    }
    if (number.find_first_of("0123456789") == std::string::npos) {
      return {number[0] == '-' ? -0.0 : 0.0, 0};  // a sign alone reads as 0
    }
    double v = std::strtod(number.c_str(), nullptr);
    return {v, std::fabs(v) * kUnit};
  }

  Approx Function(const std::string& name, Approx x) {
    const double v = x.value, e = x.bound;
    // Callers pass the input error multiplied by the slope of the function; two more units cover
    // the rounding of the function itself.
    auto result = [&](double r, double bound) { return Checked({r, bound + 2 * std::fabs(r) * kUnit}); };
    auto logarithm = [&](int error, double r, double scale) -> Approx {
      // An inexact argument at or below its bound is skipped, even if clearly negative. Errors 25
      // and 27 are therefore predicted only for exact arguments, such as LG(0) or a negative
      // variable.
      if (v <= e && e > 0) {
        Unreliable();
        return {};
      }
      if (v <= 0) {
        Fail(error);
        return {};
      }
      return result(r, e / (v * scale));
    };
    if (name == "ABS") return {std::fabs(v), e};
    if (name == "SIGN") {
      if (e > 0 && std::fabs(v) <= e) {
        Unreliable();
        return {};
      }
      return {double((v > 0) - (v < 0)), 0};
    }
    if (name == "EXP") {
      // Near the limit of 80 the float argument may fall on either side, so neither a value nor
      // error 24 can be predicted.
      if (e > 0 && std::fabs(v - 80) <= e) {
        Unreliable();
        return {};
      }
      if (v > 80) {
        Fail(24);
        return {};
      }
      double r = std::exp(v);
      return result(r, r * e);
    }
    if (name == "LG") return logarithm(25, std::log10(v), std::log(10.0));
    if (name == "LN") return logarithm(27, std::log(v), 1.0);
    if (name == "SQRT") {
      if (e > 0 && v <= 2 * e) {
        Unreliable();
        return {};
      }
      if (v < 0) {
        Fail(28);
        return {};
      }
      double r = std::sqrt(v);
      return result(r, r == 0 ? 0 : e / (2 * r));
    }
    if (name == "SIN") return result(std::sin(v), e);
    if (name == "COS") return result(std::cos(v), e);
    if (name == "TG") {
      double c = std::cos(v);
      // Close to a pole the slope 1 / cos^2 makes the bound useless.
      if (std::fabs(c) < 1e-6) {
        Unreliable();
        return {};
      }
      double r = std::tan(v);
      return result(r, e / (c * c) + 2 * std::fabs(r) * kUnit);
    }
    if (name == "ARCTG") return result(std::atan(v), e / (1 + v * v));
    syntaxError_ = true;
    return {};
  }

  std::string text_;
  std::size_t pos_ = 0;
  const FormulaVariables& variables_;
  std::string targets_;
  Approx result_;
  bool syntaxError_ = false;
  bool unreliable_ = false;
  int error_ = 0;
};

// Random formulas of small literals, the variables A to F and every
// operator and function, written with random blanks, letter case and brackets.
class FormulaGenerator {
 public:
  explicit FormulaGenerator(unsigned seed) : random_(seed) {}

  std::string Formula() {
    for (;;) {
      std::string text = Targets() + Expression(3);
      // The length is checked after Decorate because the inserted blanks count too; a text that is
      // too long is thrown away and a new one drawn.
      text = Decorate(text);
      if (text.size() <= 80) return text;
    }
  }

  FormulaVariables Variables() {
    FormulaVariables v{};
    std::uniform_real_distribution<float> value(-3, 3);
    for (int i = 0; i < 6; ++i) v[i] = value(random_);
    v[4] = 2;  // E: a whole number, so it also serves as an exponent
    return v;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(int percent) { return Pick(100) < percent; }

  std::string Targets() {
    // The limit counts characters, two for each target, so at most three targets are written; a
    // letter may repeat.
    std::string targets;
    while (Chance(25) && targets.size() < 6) targets += std::string(1, char('A' + Pick(6))) + "=";
    return targets;
  }

  std::string Literal() {
    static const char* kLiterals[] = {"0",  "1",   "2",    "3",   "5",     "7",   "10", "0.5", "2.5",
                                      "12", "0.1", "3.75", "1E1", "25E-1", "0.3", "1.", ".25", "0.0625"};
    std::string literal = kLiterals[Pick(sizeof kLiterals / sizeof *kLiterals)];
    if (Chance(15)) literal = "-" + literal;
    return literal;
  }

  std::string Leaf() { return Chance(50) ? Literal() : std::string(1, char('A' + Pick(6))); }

  std::string Bracketed(const std::string& inner) {
    return Chance(50) ? "(" + inner + ")" : "[" + inner + "]";
  }

  std::string Factor(int depth) {
    // Ends the recursion. The depth can drop below zero, since Expression(0) asks for Factor(-1)
    // after an operator.
    if (depth <= 0 || Chance(35)) return Leaf();
    if (Chance(40)) {
      static const char* kNames[] = {"ABS", "SIGN", "EXP", "LG", "LN", "SQRT", "SIN", "COS", "TG", "ARCTG"};
      return kNames[Pick(10)] + Bracketed(Expression(depth - 1));
    }
    return Bracketed(Expression(depth - 1));
  }

  std::string Exponent() {
    // The fractions test rounding without ties: 0.4 and -0.3 become 0, 2.6 becomes 3. E is the
    // variable that Variables sets to 2.
    static const char* kExponents[] = {"0", "1", "2", "3", "-1", "-2", "0.4", "2.6", "E", "-0.3"};
    return kExponents[Pick(10)];
  }

  std::string Expression(int depth) {
    std::string text = Factor(depth);
    int operators = Pick(3);
    for (int i = 0; i < operators; ++i) {
      int op = Pick(5);
      if (op == 4) {
        text += "^" + Exponent();
      } else {
        text += std::string(1, "+-*/"[op]) + Factor(depth - 1);
      }
    }
    return text;
  }

  std::string Decorate(const std::string& text) {
    std::string out;
    for (char c : text) {
      // Blanks may split a name or a number, as in "S IN"; the formula language has to ignore them
      // there too.
      if (Chance(8)) out += ' ';
      out += Chance(30) ? char(std::tolower(static_cast<unsigned char>(c))) : c;
    }
    return out;
  }

  std::mt19937 random_;
};

// Copies without a length check, relying on the generator's limit of 80 characters.
Text80 Formula(const std::string& text) {
  Text80 formula = BlankText80();
  std::copy(text.begin(), text.end(), formula.begin());
  return formula;
}

TEST(FormulaOracle, RandomFormulasAgreeWithTheReference) {
  FormulaGenerator generator(20261227);
  int compared = 0, errorsCompared = 0;
  const int kFormulas = 4000;
  for (int i = 0; i < kFormulas; ++i) {
    const std::string text = generator.Formula();
    const FormulaVariables start = generator.Variables();

    Reference reference(text, start);
    reference.Evaluate();
    ASSERT_FALSE(reference.syntaxError()) << text;

    FormulaVariables variables = start;
    Text80 formula = Formula(text);
    float value = 0;
    int error = -1, position = -1;
    EvalFormula(variables, formula, value, error, position);
    // The generator writes valid formulas, so an error number below kErrorStackOverflow, which
    // means a compile error, fails the test at once.
    ASSERT_TRUE(error == 0 || error >= kErrorStackOverflow)
        << text << " error " << error << " at " << position;

    if (reference.unreliable()) continue;
    if (reference.error() != 0) {
      EXPECT_EQ(error, reference.error()) << text;
      ++errorsCompared;
      continue;
    }
    ASSERT_EQ(error, 0) << text;
    const Approx expected = reference.result();
    // Leaves a tenfold margin below the tolerance of 1E-5. An expected 0 passes only with bound 0
    // and must then match exactly.
    if (expected.bound > 1e-6 * std::fabs(expected.value)) continue;  // ill-conditioned
    EXPECT_NEAR(value, expected.value, 1e-5 * std::fabs(expected.value)) << text;
    // Targets must hold exactly the returned value, and the other variables must keep their
    // starting values.
    for (int v = 0; v < 26; ++v) {
      bool target = reference.targets().find(char('A' + v)) != std::string::npos;
      EXPECT_EQ(variables[v], target ? value : start[v]) << text << " variable " << char('A' + v);
    }
    ++compared;
  }
  // The comparison must cover most formulas, and the domain errors must occur.
  EXPECT_GT(compared, kFormulas / 2);
  EXPECT_GT(errorsCompared, 20);
}

}  // namespace
}  // namespace shell
