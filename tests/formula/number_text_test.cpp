// Number texts: tables worked out by hand from the rules (add half a unit of
// the last place and cut; digits past character position 10 become '0';
// exponent form with a 7-decimal mantissa), and TextToReal against strtof
// on the longest prefix that the number grammar accepts.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <regex>
#include <string>

#include "number_text.h"

namespace shell {
namespace {

// Gives the text without its padding, so that the tables can hold plain strings.
std::string Trimmed(const Text80& text) {
  std::string s(text.begin(), text.end());
  // For a text of blanks alone find_last_not_of returns npos, and npos + 1 wraps to 0, so the
  // result is the empty string.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The reverse of Trimmed: the string is padded with blanks to 80 characters, and whatever lies
// beyond 80 is cut. An empty string thus becomes 80 blanks.
Text80 Text(const std::string& s) {
  Text80 text = BlankText80();
  std::copy(s.begin(), s.begin() + std::min<std::size_t>(s.size(), 80), text.begin());
  return text;
}

// One value and format with the texts expected from both functions. A format of 0 or more is the
// number of decimals; a negative one selects the exponent form, where -1 and -5 give the same
// seven decimals.
struct TextCase {
  float value;
  int format;
  const char* formatted;  // FormatReal
  const char* shown;      // RealToText
};

class NumberTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberTexts, FormatRealAndRealToText) {
  const TextCase& c = GetParam();
  Text80 text;
  FormatReal(c.value, text, c.format);
  EXPECT_EQ(Trimmed(text), c.formatted);
  // The text still holds FormatReal's result, which is often longer, so this call also has to
  // blank what it does not write: "+10.000000" must leave nothing behind "10".
  RealToText(c.value, text, c.format);
  EXPECT_EQ(Trimmed(text), c.shown);
}

// Two worked rows: 0.125 with two decimals becomes 0.125 + 0.005 = 0.130, cut to 0.13. In
// "+0.333333300000" the sign, the 0 and the point take positions 1 to 3, so seven 3s fit up to
// position 10 and the other five decimals are zeros.
INSTANTIATE_TEST_SUITE_P(
    Rules, NumberTexts,
    ::testing::Values(
        // The examples of the rules.
        TextCase{2.5f, 6, "+2.500000", "2.500000"}, TextCase{10, 6, "+10.000000", "10"},
        TextCase{12345, -1, "+1.2345000E+4", "1.2345000E+4"}, TextCase{-0.4f, 0, "-0.", "-0"},
        // Rounding adds half a unit of the last place, then cuts; exact halves go up.
        TextCase{0.125f, 2, "+0.13", "0.13"}, TextCase{2.675f, 2, "+2.68", "2.68"},
        TextCase{-1.5f, 0, "-2.", "-2"}, TextCase{0.05f, 1, "+0.1", "0.1"}, TextCase{0.04f, 1, "+0.0", "0"},
        TextCase{12.5f, 2, "+12.50", "12.50"}, TextCase{0, 3, "+0.000", "0"},
        TextCase{-0.0f, 2, "+0.00", "0"}, TextCase{-7.25f, 1, "-7.3", "-7.3"},
        TextCase{32767, 2, "+32767.00", "32767"}, TextCase{0.1f, 6, "+0.100000", "0.100000"},
        // Digits beyond character position 10 are written as '0'.
        TextCase{0.12345679f, 8, "+0.12345670", "0.12345670"},
        TextCase{1.0f / 3, 12, "+0.333333300000", "0.333333300000"},
        TextCase{123456.7f, 2, "+123456.70", "123456.70"},
        // Above 32767: the digits of the mantissa.
        TextCase{123456789.0f, 0, "+123456790.", "123456790"},
        TextCase{1e10f, 2, "+10000000000.00", "10000000000"},
        TextCase{FLT_MAX, 0, "+340282350000000000000000000000000000000.",
                 "340282350000000000000000000000000000000"},
        TextCase{-98765.4f, 1, "-98765.4", "-98765.4"},
        // Exponent form.
        TextCase{-12345, -1, "-1.2345000E+4", "-1.2345000E+4"}, TextCase{1000, -1, "+1.0000000E+3", "1E+3"},
        TextCase{0.001f, -1, "+1.0000000E-3", "1E-3"}, TextCase{1e-5f, -1, "+1.0000000E-5", "1E-5"},
        TextCase{7.7f, -1, "+7.7000000E+0", "7.7000000E+0"}, TextCase{0, -1, "+0.0000000E+0", "0E+0"},
        TextCase{1.23456789f, -5, "+1.2345679E+0", "1.2345679E+0"},
        TextCase{FLT_MAX, -1, "+3.4028235E+38", "3.4028235E+38"},
        TextCase{1e-45f, -1, "+1.0000000E-45", "1E-45"},
        // Values that are not finite are named, never looped over.
        TextCase{std::numeric_limits<float>::infinity(), 3, "+INF", "INF"},
        TextCase{-std::numeric_limits<float>::infinity(), -1, "-INF", "-INF"},
        TextCase{std::numeric_limits<float>::quiet_NaN(), 0, "+NAN", "NAN"}));

TEST(NumberTexts, ManyDecimalsStayInTheText) {
  Text80 text;
  FormatReal(1, text, 100);
  // The sign, the 1 and the point take three of the 80 characters, which leaves room for 77 of the
  // 100 decimals.
  EXPECT_EQ(Trimmed(text), "+1." + std::string(77, '0'));
  // The decimals that fit are all zeros, so the whole fraction goes, although the format asks for
  // far more than the text can hold.
  RealToText(-2, text, 32767);
  EXPECT_EQ(Trimmed(text), "-2");
  FormatReal(FLT_MAX, text, 60);  // 41 integer characters and 60 decimals: cut at 80
  EXPECT_EQ(Trimmed(text).size(), 80u);
}

TEST(StripZeroFraction, OnlyAllZeroFractions) {
  struct Case {
    const char* text;
    const char* stripped;
  };
  // A fraction goes together with its point when it holds nothing but zeros, and what follows it
  // moves left: "1.000 2.5" becomes "1 2.5". The zero after the point in "1.0100E+2" stays,
  // because a 1 comes later in the same fraction.
  const Case cases[] = {{"12.000", "12"},
                        {"1.0000000E+3", "1E+3"},
                        {"12.50", "12.50"},
                        {"12.", "12"},
                        {"12", "12"},
                        {"-0.00", "-0"},
                        {"1.000 2.5", "1 2.5"},
                        {".", ""},
                        {"1.0100E+2", "1.0100E+2"}};
  for (const Case& c : cases) {
    Text80 text = Text(c.text);
    StripZeroFraction(text);
    EXPECT_EQ(Trimmed(text), c.stripped) << c.text;
  }
}

TEST(IntToSignedText, SignAndDigits) {
  // INT32_MIN is the edge case: its magnitude 2147483648 does not fit a 32-bit signed integer, so
  // its digits cannot come from simply negating the value.
  const std::pair<std::int32_t, const char*> cases[] = {{0, "+0"},
                                                        {7, "+7"},
                                                        {-5, "-5"},
                                                        {32767, "+32767"},
                                                        {INT32_MIN, "-2147483648"},
                                                        {INT32_MAX, "+2147483647"}};
  for (const auto& [value, expected] : cases) {
    Text80 text;
    IntToSignedText(text, value);
    EXPECT_EQ(Trimmed(text), expected);
  }
}

// The exponent is that of the leading digit, whatever the sign: 0.099 is 9.9E-2 and gives -2,
// while 9.99 still gives 0. Zero has no leading digit and gives 0 by convention.
TEST(DecimalExponent, PowersOfTen) {
  const std::pair<float, int> cases[] = {
      {0, 0},      {1, 0},       {9.99f, 0},    {10, 1},       {12345, 4},  {-250, 2},     {0.5f, -1},
      {1e-5f, -5}, {0.099f, -2}, {FLT_MAX, 38}, {1e-45f, -45}, {1e37f, 37}, {-1e-37f, -37}};
  for (const auto& [value, exponent] : cases) {
    EXPECT_EQ(DecimalExponent(value), exponent) << value;
    if (value != 0) {
      // The mantissa comes from float arithmetic, so a power of ten may land a hair below 1; the
      // lower bound allows for that. The upper bound is strict, since a mantissa of 10 would need
      // two digits before the point.
      float m = std::fabs(Mantissa(value));
      EXPECT_GE(m, 0.9999999f) << value;
      EXPECT_LT(m, 10.0f) << value;
      EXPECT_EQ(Mantissa(value) < 0, value < 0) << value;
    }
  }
  // Infinity and NaN share the exponent 39, one above the 38 of FLT_MAX, so no finite float gives
  // it.
  EXPECT_EQ(DecimalExponent(std::numeric_limits<float>::infinity()), 39);
  EXPECT_EQ(DecimalExponent(-std::numeric_limits<float>::infinity()), 39);
  EXPECT_EQ(DecimalExponent(std::numeric_limits<float>::quiet_NaN()), 39);
  EXPECT_FLOAT_EQ(Mantissa(12345), 1.2345f);
  EXPECT_FLOAT_EQ(Mantissa(-0.25f), -2.5f);
}

// A text, whether reading it succeeds, and the value left afterwards, which is 0 after a failure.
struct ReadCase {
  std::string text;
  bool ok;
  float value;
};

class TextToRealCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextToRealCases, ValueAndSuccess) {
  const ReadCase& c = GetParam();
  // Starts at -1, a result no case expects, so a call that fails to store anything is noticed,
  // even where reading fails and 0 is due.
  float value = -1;
  EXPECT_EQ(TextToReal(Text(c.text), value), c.ok) << c.text;
  EXPECT_FLOAT_EQ(value, c.value) << c.text;
}

// The limit is 1E36: 36 nines pass, while "1E36" and "0.1E37" fail. The digits alone must stay
// below it too, so 38 ones fail even with "E-10" behind them. A sign with 79 zeros fails although
// its value is 0; it fills all 80 characters. Reading stops at the first character that does not
// fit, so "  5" gives 0 and "1e5" gives 1.
INSTANTIATE_TEST_SUITE_P(
    Rules, TextToRealCases,
    ::testing::Values(ReadCase{"12abc", true, 12}, ReadCase{"", true, 0}, ReadCase{"abc", true, 0},
                      ReadCase{"  5", true, 0}, ReadCase{"-2.5E+1", true, -25}, ReadCase{".5", true, 0.5f},
                      ReadCase{"5.", true, 5}, ReadCase{"+", true, 0}, ReadCase{"1E", true, 1},
                      ReadCase{"1E-", true, 1}, ReadCase{"1e5", true, 1}, ReadCase{"2.5E-3x", true, 0.0025f},
                      ReadCase{"1 2", true, 1}, ReadCase{"9.9E35", true, 9.9e35f},
                      ReadCase{std::string(36, '9'), true, 1e36f}, ReadCase{"1E36", false, 0},
                      ReadCase{"0.1E37", false, 0}, ReadCase{std::string(37, '1'), false, 0},
                      ReadCase{"0.00001E40", true, 1e35f}, ReadCase{"1E-60", true, 0},
                      ReadCase{std::string(38, '1') + "E-10", false, 0},
                      ReadCase{std::string(80, '1'), false, 0}, ReadCase{std::string(79, '1'), false, 0},
                      ReadCase{"-" + std::string(79, '0'), false, 0},
                      ReadCase{std::string(40, '0') + "1", true, 1}));

// The longest prefix that the number grammar accepts, read by strtof.
float StrtofOfPrefix(const std::string& text) {
  // Each part is optional, so the search matches every text, if need be with an empty prefix, for
  // which strtof returns 0. The cut is needed because strtof by itself would skip leading blanks
  // and accept a small 'e'.
  static const std::regex number("^[+-]?[0-9]*(\\.[0-9]*)?(E[+-]?[0-9]*)?");
  std::smatch match;
  std::regex_search(text, match, number);
  std::string prefix = match.str();
  return std::strtof(prefix.c_str(), nullptr);
}

TEST(TextToRealOracle, AgreesWithStrtof) {
  // The fixed seed makes each run try the same texts, so a failure can be repeated.
  std::mt19937 random(866);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  // Gives 0 to `most` digits; the empty string is wanted too, for numbers such as ".5" or a sign
  // alone.
  auto digits = [&](int most) {
    std::string s;
    for (int n = pick(most + 1); n > 0; --n) s += char('0' + pick(10));
    return s;
  };
  const char* kTails[] = {"", " ", "x", "E", ".", "+", "-1", " 5", "e3", "E+"};
  for (int i = 0; i < 20000; ++i) {
    // Up to six integer digits and an exponent up to 29: always below 1E36.
    std::string text;
    if (pick(3) == 0) text += pick(2) ? '+' : '-';
    text += digits(6);
    if (pick(2)) text += "." + digits(8);
    if (pick(2)) {
      text += 'E';
      if (pick(3)) text += pick(2) ? '+' : '-';
      // One exponent in four gets no digits, which leaves forms such as "2E" and "2E-" that must
      // read as 2.
      if (pick(4)) text += std::to_string(pick(30));
    }
    // A tail can end the number or continue it: "-1" after "5E" makes 5E-1, but after "5E3" it is
    // left unread.
    text += kTails[pick(10)];
    float value = -1;
    ASSERT_TRUE(TextToReal(Text(text), value)) << text;
    float expected = StrtofOfPrefix(text);
    // An expected 0 has to pass here, as both nextafter calls below return 0 for it. For other
    // values one call steps towards zero and the other away from it, with either sign.
    if (expected == value) continue;
    // One unit in the last place at most (the reading carries more digits than a float).
    EXPECT_TRUE(std::nextafter(expected, 0.0f) == value || std::nextafter(expected, 2 * expected) == value)
        << text << ": " << value << " against " << expected;
  }
}

}  // namespace
}  // namespace shell
