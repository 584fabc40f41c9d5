// Console output and validated input, checked on the ANSI screen model.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "calclib_fixture.h"
#include "number_fields.h"

namespace calclib_test {
namespace {

using calclib::CLRSTR;
using calclib::ERASE;
using calclib::INREP;
using calclib::JINPU;
using calclib::LENSYM;
using calclib::PLI;
using calclib::ProgramEnded;
using calclib::RINPU;
using calclib::RLINE;
using tests::kBrightWhiteOnBlue;
using tests::kBrightWhiteOnGreen;
using tests::kBrightWhiteOnRed;
using tests::kWhiteOnBlack;

// ---------------------------------------------------------------------------
// Output

struct PliCase {
  // The position as passed to PLI, before it is brought into 24 rows and 80 columns.
  std::int32_t row, col;
  const char* record;
};

// The two texts are cut at their '$' and joined, so "A$ignored" and "B" give AB. Row -5 becomes 1,
// row 30 becomes 24, column 0 becomes 1 and column 99 becomes 80. Row 0 is not clamped: it means
// no cursor movement, and the column is then unused.
TEST_F(CalcTest, PliClampsThePositionAndWritesOneRecord) {
  const PliCase cases[] = {
      {-5, 10, "\x1b[1;10HAB"},
      {30, 5, "\x1b[24;5HAB"},
      {3, 0, "\x1b[3;1HAB"},
      {3, 99, "\x1b[3;80HAB"},
      {0, 5, "AB"},
      {12, 34, "\x1b[12;34HAB"},
  };
  for (const PliCase& c : cases) {
    // Records accumulate on the console, so the count of one below needs an empty start.
    console.ClearOutput();
    PLI("A$ignored", c.row, c.col, "B", "$");
    ASSERT_EQ(console.records().size(), 1u) << c.row << "," << c.col;
    EXPECT_EQ(console.records()[0], c.record) << c.row << "," << c.col;
  }
}

TEST_F(CalcTest, PliWithNothingToWriteLeavesTheFlag) {
  calclib::PliFirstOutput() = 0;
  // Two kinds of nothing: a text that ends at once with '$' or a zero byte, and one of zero
  // length. Row 0 adds no cursor movement, so no record is expected.
  PLI("$", 0, 7, "", std::string(1, '\0'));
  EXPECT_TRUE(console.records().empty());
  EXPECT_EQ(calclib::PliFirstOutput(), 0);
  PLI("x", 0, 0, "$", "$");
  EXPECT_EQ(calclib::PliFirstOutput(), 1);
  calclib::CLRPAG();
  EXPECT_EQ(calclib::PliFirstOutput(), 1);  // CLRPAG writes after clearing the flag
  Type({"1"});
  RINPU("", 5, 5, 0.0f, 0.0f);
  EXPECT_EQ(calclib::PliFirstOutput(), 0);  // a line was read
}

TEST_F(CalcTest, PliShowsAtMostEightyCharactersOfEachText) {
  const std::string hundred(100, 'Q');
  PLI(hundred, 2, 1, "$", "$");
  const tests::AnsiScreen screen = Screen();
  // The first 80 characters fill row 2 exactly; the empty row 3 shows that the other 20 were
  // dropped and not wrapped.
  EXPECT_EQ(screen.Row(2), std::string(80, 'Q'));
  EXPECT_EQ(screen.TrimmedRow(3), "");
}

TEST_F(CalcTest, ClrpagClearsTheScreenInBlue) {
  PLI("junk", 10, 10, "$", "$");
  calclib::CLRPAG();
  const tests::AnsiScreen screen = Screen();
  EXPECT_EQ(screen.TrimmedRow(10), "");
  // The last row is checked for its colour because the clear has to paint blank cells too, not
  // only erase text.
  EXPECT_TRUE(screen.UniformAttr(24, 1, 80, kBrightWhiteOnBlue));
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorCol(), 1);
}

// Fills rows 1..24 with 'X' in the working colour.
void FillScreen() {
  calclib::CLRPAG();
  const std::string row(80, 'X');
  // The screen model defers the wrap at column 80, so a full row 24 does not scroll the rows above
  // it.
  for (std::int32_t r = 1; r <= 24; ++r) PLI(row, r, 1, "$", "$");
}

TEST_F(CalcTest, ClrstrClearsToTheEndOrACountOfColumns) {
  FillScreen();
  // From column 10 a count of 80 runs past the edge and clears to the end of the row, leaving 9
  // characters. The next call clears 79 columns from column 1, so the X in column 80 stays.
  CLRSTR(5, 10, 80);
  CLRSTR(6, 1, 79);
  tests::AnsiScreen screen = Screen();
  EXPECT_EQ(screen.TrimmedRow(5), std::string(9, 'X'));
  EXPECT_EQ(screen.Row(6), std::string(79, ' ') + "X");
  EXPECT_EQ(screen.CursorRow(), 6);
  // The cursor is back at the first cleared column, not after the blanks.
  EXPECT_EQ(screen.CursorCol(), 1);
  console.ClearOutput();
  // Row 0 writes nothing here, unlike in ERASE, where it clears the whole screen.
  CLRSTR(0, 5, 10);
  EXPECT_TRUE(console.output().empty());
}

TEST_F(CalcTest, EraseClearsFromARowDownwards) {
  FillScreen();
  ERASE(10, 5);
  tests::AnsiScreen screen = Screen();
  EXPECT_EQ(screen.Row(9), std::string(80, 'X'));
  // Clearing starts at column 5 of row 10, so columns 1 to 4 survive; the rows below are cleared
  // from their first column.
  EXPECT_EQ(screen.TrimmedRow(10), "XXXX");
  for (int r = 11; r <= 24; ++r) EXPECT_EQ(screen.TrimmedRow(r), "") << r;
  EXPECT_EQ(screen.CursorRow(), 10);
  EXPECT_EQ(screen.CursorCol(), 5);

  FillScreen();
  // The last row has no rows below it, so only its own tail goes and the cursor must still return
  // to column 7.
  ERASE(24, 7);
  screen = Screen();
  EXPECT_EQ(screen.Row(23), std::string(80, 'X'));
  EXPECT_EQ(screen.TrimmedRow(24), "XXXXXX");
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.CursorCol(), 7);

  FillScreen();
  // With row 0 the column has no effect: row 1 does not keep its first two characters.
  ERASE(0, 3);
  screen = Screen();
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(screen.TrimmedRow(r), "") << r;
}

TEST(Lensym, CountsBeforeTheTerminator) {
  struct Case {
    std::string text;
    // A zero byte here selects the usual ends, '$' or a zero byte in the text. Another character
    // replaces them: with 'Z' the '$' of "ABC$" does not stop the count, which runs to its ceiling
    // of 80.
    char ch;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"ABC$", '\0', 3}, {std::string(100, 'A'), '\0', 80},
      {"A:B$", ':', 1},  {std::string("AB\0CD$", 6), '\0', 2},
      {"$ABC", '\0', 0}, {"ABC", '\0', 3},  // the end of the caller's text ends it too
      {"ABC$", 'Z', 80},
  };
  for (const Case& c : cases) EXPECT_EQ(LENSYM(c.text, c.ch), c.expected) << c.text;
}

TEST_F(CalcTest, ColoursAreTheFourAttributeSequences) {
  // Colours 4 and -1 are outside the range and write nothing, so six calls leave four records.
  for (std::int32_t k : {0, 1, 2, 3, 4, -1}) calclib::SETCOL(k);
  ASSERT_EQ(console.records().size(), 4u);
  EXPECT_EQ(console.records()[0], "\x1b[37;40;0m");
  EXPECT_EQ(console.records()[1], "\x1b[37;44;1m");
  EXPECT_EQ(console.records()[2], "\x1b[37;42;1m");
  EXPECT_EQ(console.records()[3], "\x1b[37;41;1m");
}

TEST_F(CalcTest, PrijAndPrirUseTheirNumberFields) {
  calclib::PRIJ("N=", 42, " !", 3, 1);
  calclib::PRIR("X=", 12.5f, "$", 4, 1);
  calclib::PRIJ("M=", 65536 + 7, "$", 5, 1);  // shown as a 16-bit value
  const tests::AnsiScreen screen = Screen();
  EXPECT_EQ(screen.TrimmedRow(3), "N=     42 !");
  // The real field is 15 wide and ends in four blanks, so with "X=" it takes 17 columns. Row is
  // used because TrimmedRow would drop those blanks.
  EXPECT_EQ(screen.Row(4).substr(0, 17), "X=   12.50000    ");
  EXPECT_EQ(screen.TrimmedRow(5), "M=      7");
}

// With seven digits, magnitudes from 0.1 up to below 10 million take the fixed form, with four
// blanks where the exponent would stand, and zero does too. The others here take the E form with a
// mantissa below 1, as 1.0e7 gives 0.1000000E+08. The literal 0.0999999999f is the same float as
// 0.1f and so prints alike.
TEST(NumberFields, GeneralFieldLayouts) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.5f, "  0.5000000    "},       {12.5f, "   12.50000    "},     {-12.5f, "  -12.50000    "},
      {1234567.0f, "   1234567.    "}, {1.0e7f, "  0.1000000E+08"},    {0.01f, "  0.1000000E-01"},
      {-0.01f, " -0.1000000E-01"},     {0.1f, "  0.1000000    "},      {0.0999999999f, "  0.1000000    "},
      {32766.0f, "   32766.00    "},   {-1.5e-20f, " -0.1500000E-19"}, {0.0f, "   0.000000    "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(calclib::GeneralField(c.value), c.text) << c.value;
    EXPECT_EQ(calclib::GeneralField(c.value).size(), 15u);
  }
  EXPECT_EQ(calclib::IntegerField(-32768), " -32768");
  EXPECT_EQ(calclib::IntegerField(0), "      0");
}

// The general field laid out with printf's own conversions: an independent
// source of the digits and their rounding.
std::string PrintfGeneralField(float value, int width, int digits) {
  // Pads on the left only; a text already wider than the field keeps all its characters.
  const auto justified = [](std::string text, int w) {
    if (static_cast<int>(text.size()) < w) text.insert(0, std::size_t(w) - text.size(), ' ');
    return text;
  };
  char buffer[64];
  // The E conversion has one digit before the point, so digits - 1 after it gives the wanted
  // number of significant digits.
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
  const char* e = std::strchr(buffer, 'e');
  // printf writes d.ddd and this field 0.dddd, so the exponent is one higher: 12.5 is 1.25e+01 and
  // gives 2. Taking it from the printed text includes a carry from rounding, such as 9.99 becoming
  // 10.
  const int exponent = std::atoi(e + 1) + 1;
  // The fixed form serves exponents 0 to digits. With seven digits, 0.5 has exponent 0 and gets 7
  // decimals, and 12.5 has exponent 2 and gets 5.
  if (exponent >= 0 && exponent <= digits) {
    std::snprintf(buffer, sizeof buffer, "%.*f", digits - exponent, static_cast<double>(value));
    std::string fixed = buffer;
    // With no decimals left printf omits the point, but the field keeps it, as in "1234567.".
    if (digits == exponent) fixed += '.';
    return justified(fixed, width - 4) + "    ";
  }
  std::string mantissa;
  // Keeps the digits only; the sign and the point are written again in the layout below.
  for (const char* p = buffer; p < e; ++p)
    if (*p >= '0' && *p <= '9') mantissa += *p;
  std::snprintf(buffer, sizeof buffer, "%c0.%sE%c%02d", value < 0 ? '-' : ' ', mantissa.c_str(),
                exponent < 0 ? '-' : '+', std::abs(exponent));
  return justified(buffer, width);
}

TEST(NumberFields, GeneralFieldHasPrintfDigits) {
  // Ties at every digit count, values at the edges of the fixed form, the
  // extremes of single precision, and random bit patterns of all magnitudes.
  std::vector<float> values = {0.5f,       1.5f,       2.5f,          0.125f,         0.375f,
                               1234.5f,    98765.25f,  0.05f,         9.999999f,      99999.995f,
                               1.0e-5f,    1.0e38f,    3.4028235e38f, 1.1754944e-38f, 1.0e-45f,
                               0.0999999f, 9999999.0f, 99999990.0f,   1.0e9f,         123456789.0f};
  std::mt19937 random(20261228);
  // The upper bound is the bit pattern of the largest finite float, so no infinity or NaN is
  // drawn. The sign bit stays clear and is supplied by the alternation below.
  std::uniform_int_distribution<std::uint32_t> bits(0, 0x7F7FFFFFu);
  for (int i = 0; i < 4000; ++i) {
    std::uint32_t pattern = bits(random);
    float v = 0;
    // Copies the bits unchanged; a conversion would turn the integer into a float of the same
    // value and lose the spread of exponents.
    std::memcpy(&v, &pattern, sizeof v);
    values.push_back(i % 2 ? v : -v);
  }
  std::uniform_real_distribution<float> ordinary(-1000.0f, 1000.0f);
  for (int i = 0; i < 2000; ++i) values.push_back(ordinary(random));
  for (float v : values) {
    // This skips negative zero as well, which printf would show with a minus sign. The layout of
    // zero is checked in the table above.
    if (v == 0.0f) continue;
    // Nine digits in the E form take 16 characters, one more than the width, so the comparison
    // also covers a field that overflows and keeps its text whole.
    for (int digits = 1; digits <= 9; ++digits)
      ASSERT_EQ(calclib::GeneralField(v, 15, digits), PrintfGeneralField(v, 15, digits))
          << v << " " << digits;
  }
}

// Blanks inside the number are skipped, so "1 2." is 12. The exponent may start with E, D or just
// its sign, so "1.5+2" is 150. A point after the exponent, a second point, no digits at all, or a
// value beyond single precision gives no number.
TEST(NumberFields, ReadingAGeneralField) {
  struct Case {
    const char* field;
    bool ok;
    float value;
  };
  const Case cases[] = {
      {"2.5             ", true, 2.5f},
      {"1 2.", true, 12.0f},
      {"1.E3", true, 1000.0f},
      {"1.5D2", true, 150.0f},
      {"1.5+2", true, 150.0f},
      {"-.5", true, -0.5f},
      {"+7.", true, 7.0f},
      {"abc.", false, 0},
      {" .", false, 0},
      {"1E3.", false, 0},
      {"1.e99", false, 0},
      {"1..", false, 0},
      {"2.5x", false, 0},
      {"-", false, 0},
  };
  for (const Case& c : cases) {
    const std::optional<float> got = calclib::ReadGeneralField(c.field);
    EXPECT_EQ(got.has_value(), c.ok) << c.field;
    // A wrong acceptance or refusal is already reported above; the value is compared only where
    // one was expected and returned.
    if (got && c.ok) {
      EXPECT_FLOAT_EQ(*got, c.value) << c.field;
    }
  }
}

// ---------------------------------------------------------------------------
// Bell, pause, error lines

TEST_F(CalcTest, PausesLastAboutThreeMillisecondsAPass) {
  calclib::BEL(3, 2);  // 301 passes
  // 301 passes of about 3 ms come to some 900 ms, inside the limits of 800 and 1200.
  EXPECT_GE(console.pausedMilliseconds(), 800);
  EXPECT_LE(console.pausedMilliseconds(), 1200);
  EXPECT_EQ(Screen().BellCount(), 1);
  const std::int64_t before = console.pausedMilliseconds();
  // A zero first argument adds no pause in either routine, whatever the second one is.
  calclib::BEL(0, 2);
  calclib::WAIT(0, 3);
  EXPECT_EQ(console.pausedMilliseconds(), before);
  calclib::WAIT(1, 1);  // 2 passes
  EXPECT_GT(console.pausedMilliseconds(), before);
  EXPECT_LT(console.pausedMilliseconds(), before + 20);
}

TEST_F(CalcTest, ErrorLinesShowOnRow24InRedThenClear) {
  calclib::CLRPAG();
  calclib::ERROR(0);
  calclib::ERROR(42);
  // The error line is wiped after its bell, so the final screen no longer has it; the output is
  // cut at the bell to see it.
  tests::AnsiScreen first = ScreenAtBell(1);
  EXPECT_EQ(first.Text(24, 10, 18), " - OШИБKA BBOДA - ");
  EXPECT_TRUE(first.UniformAttr(24, 10, 18, kBrightWhiteOnRed));
  tests::AnsiScreen second = ScreenAtBell(2);
  EXPECT_EQ(second.TrimmedRow(24), std::string(9, ' ') + "OШИБKA HOMEP -      42");
  const tests::AnsiScreen after = Screen();
  EXPECT_EQ(after.TrimmedRow(24), "");
  EXPECT_TRUE(after.UniformAttr(24, 1, 80, kBrightWhiteOnBlue));
  // Later output depends on this: the red of the message must not remain as the current colour.
  EXPECT_EQ(after.CurrentAttr(), kBrightWhiteOnBlue);
}

// ---------------------------------------------------------------------------
// Line input

TEST_F(CalcTest, RlineStoresTheLineAndItsTerminator) {
  std::array<char, 20> dest;
  // The filler makes an untouched byte visible in the checks below.
  dest.fill('#');
  std::int32_t len = -1;
  Type({"hello  "});
  calclib::CLRPAG();
  RLINE("NAME: ", dest, len, '!', 3, 5, 0);
  // The two trailing blanks are not counted. The terminator '!' is stored right after the text and
  // is not counted either, and the byte after it stays '#'.
  EXPECT_EQ(len, 5);
  EXPECT_EQ(std::string(dest.data(), 7), "hello!#");
  const tests::AnsiScreen screen = Screen();
  EXPECT_EQ(screen.TrimmedRow(3), "    NAME: hello");
  // Columns 5 to 15 hold the six characters of the prompt and the five of the reply.
  EXPECT_TRUE(screen.UniformAttr(3, 5, 11, kBrightWhiteOnGreen));
  EXPECT_EQ(screen.CurrentAttr(), kBrightWhiteOnBlue);  // colour 1 after a line
}

TEST_F(CalcTest, RlineLengths) {
  struct Case {
    std::string typed;
    // The limit is exclusive: 13 admits 12 characters. Zero sets no limit beyond the 79 columns of
    // a line.
    std::int32_t max;
    std::int32_t len;
  };
  const Case cases[] = {
      {"", 0, 1},                      // Enter alone: one blank
      {"   ", 0, 1},                   // blanks alone
      {std::string(80, 'W'), 0, 79},   // column 80 is never taken
      {std::string(79, 'W'), 80, 79},  // MAX 80: no limit
      {std::string(12, 'n'), 13, 12},  // MAX 13: up to 12
      {std::string(200, 'W'), 0, 79},  // a longer line is cut
  };
  for (const Case& c : cases) {
    // Room for the longest line, 79 characters, and its terminator.
    std::array<char, 80> dest;
    dest.fill('#');
    std::int32_t len = 0;
    console.AddLine(c.typed);
    RLINE("", dest, len, '\0', 1, 1, c.max);
    EXPECT_EQ(len, c.len) << c.typed.size() << " / " << c.max;
    // Keeps the index inside dest if the length check above has failed.
    if (c.len < 80) {
      EXPECT_EQ(dest[static_cast<std::size_t>(c.len)], 0);
    }
    if (c.typed.empty()) {
      // 32 is the blank that stands for an empty line, which is why its length is 1 and not 0.
      EXPECT_EQ(dest[0], 32);
    }
  }
}

TEST_F(CalcTest, RlineRefusesALineAsLongAsItsLimit) {
  std::array<char, 14> dest{};
  std::int32_t len = 0;
  // The first line has 13 characters, equal to the limit, and is refused; the message names the
  // largest length allowed, 12.
  Type({"abcdefghijklm", "short.dat"});
  calclib::CLRPAG();
  RLINE("FILE: ", dest, len, ' ', 11, 35, 13);
  EXPECT_EQ(len, 9);
  // The terminator here is a blank, hence the tenth character.
  EXPECT_EQ(std::string(dest.data(), 10), "short.dat ");
  const tests::AnsiScreen atBell = ScreenAtBell(1);
  EXPECT_EQ(atBell.TrimmedRow(24), " ДOПУCTИMO HE БOЛEE     12 ЗHAKOB");
  EXPECT_TRUE(atBell.UniformAttr(24, 2, 32, kBrightWhiteOnRed));
  EXPECT_GE(console.pausedMilliseconds(), 800);  // BEL(3, 2)
  const tests::AnsiScreen after = Screen();
  EXPECT_EQ(after.TrimmedRow(24), "");
  // The refused text was blanked; the second line shows in colour 1.
  EXPECT_EQ(after.TrimmedRow(11), std::string(34, ' ') + "FILE: short.dat");
  EXPECT_TRUE(after.UniformAttr(11, 41, 9, kBrightWhiteOnBlue));
  // The prompt takes columns 35 to 40 and keeps its green; only the reply after it changed colour.
  EXPECT_TRUE(after.UniformAttr(11, 35, 6, kBrightWhiteOnGreen));
}

TEST_F(CalcTest, RlineNeverWritesPastTheCallersBuffer) {
  std::array<char, 8> storage;
  storage.fill('#');
  std::int32_t len = 0;
  Type({"abcdefghij"});
  // The span covers 5 of the 8 bytes, and the last three are there to show an overrun.
  RLINE("", std::span<char>(storage.data(), 5), len, '!', 1, 1, 0);
  // The length is that of the typed line, not of the part stored. A caller with a short buffer
  // must not use it as an index, and the terminator was not stored either.
  EXPECT_EQ(len, 10);
  EXPECT_EQ(std::string(storage.data(), 8), "abcde###");
}

TEST_F(CalcTest, ReadErrorShowsTheInputErrorAndReadsAgain) {
  std::array<char, 80> dest{};
  std::int32_t len = 0;
  // Queued before the line, so the first read fails and the second gets "ok".
  console.AddReadError();
  Type({"ok"});
  RLINE("> ", dest, len, '\0', 4, 1, 0);
  EXPECT_EQ(len, 2);
  EXPECT_EQ(ScreenAtBell(1).Text(24, 10, 18), " - OШИБKA BBOДA - ");
}

TEST_F(CalcTest, DollarLineShowsTheAuthorsAndKeepsTheBuffer) {
  std::array<char, 80> dest;
  dest.fill('#');
  // An arbitrary value that must come back unchanged.
  std::int32_t len = 33;
  Type({"$anything"});
  RLINE("> ", dest, len, '\0', 4, 1, 0);
  // RLINE returns after the authors' screen and does not ask again itself. The length and the
  // buffer stay as the caller had them, so the caller decides what such a line means.
  EXPECT_EQ(len, 33);
  EXPECT_EQ(dest[0], '#');
  const tests::AnsiScreen screen = Screen();
  for (int row : {9, 12, 14, 16}) EXPECT_NE(screen.TrimmedRow(row), "") << row;
  EXPECT_EQ(screen.TrimmedRow(4), "");
  EXPECT_TRUE(screen.UniformAttr(1, 1, 80, kBrightWhiteOnBlue));
}

TEST_F(CalcTest, EndOfInputClearsTheScreenInBlackAndEndsNormally) {
  calclib::CLRPAG();
  PLI("question", 5, 5, "$", "$");
  std::array<char, 80> dest{};
  std::int32_t len = 0;
  try {
    RLINE("> ", dest, len, '\0', 6, 1, 0);
    // Reached only if no exception was thrown; without it a normal return would skip the status
    // check unnoticed.
    FAIL() << "RLINE returned at the end of input";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.status, 0);
  }
  const tests::AnsiScreen screen = Screen();
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(screen.TrimmedRow(row), "") << row;
  EXPECT_EQ(screen.AttrAt(12, 40), kWhiteOnBlack);
  EXPECT_GE(console.pausedMilliseconds(), 400);  // WAIT(2, 2)
  EXPECT_EQ(calclib::PliFirstOutput(), 1);       // set again by the clearing PLI
}

TEST_F(CalcTest, CtrlZInAPipedLineEndsTheInput) {
  // A line holding just this control byte ends the program like an input with no lines left.
  Type({"\x1a"});
  std::array<char, 80> dest{};
  std::int32_t len = 0;
  EXPECT_THROW(RLINE("", dest, len, '\0', 1, 1, 0), ProgramEnded);
}

// ---------------------------------------------------------------------------
// Numbers and choices

// Runs `call` on a console of its own that types `lines`; returns how many
// lines were left and the bells rung.
template <typename Call>
std::pair<std::size_t, int> RunTyped(std::vector<std::string> lines, Call call) {
  calclib::ScriptedConsole local(std::move(lines));
  // Declared after the console, so the scope ends before the console it refers to.
  calclib::ConsoleScope scope(local);
  call();
  tests::AnsiScreen screen;
  screen.FeedCp866(local.output());
  return {local.linesLeft(), screen.BellCount()};
}

TEST(Rinpu, ReadsNumbers) {
  struct Case {
    const char* typed;
    // Equal limits, as in 0 and 0, switch the range check off: 7 and -1500 pass. Otherwise both
    // ends belong to the range, as 1 and 2 show.
    float min, max;
    bool refused;
    float expected;
  };
  const Case cases[] = {
      {"2,5", 0, 0, false, 2.5f},
      {"7", 0, 0, false, 7.0f},
      {"-1.5E3", 0, 0, false, -1500.0f},
      {" 0.25 ", 0, 1, false, 0.25f},
      {"1", 1, 2, false, 1.0f},
      {"2", 1, 2, false, 2.0f},
      {"1E3", 0, 0, true, 0},  // with its appended '.' it is not a number
      {"", 0, 0, true, 0},     // an empty line is no number
      {"3", 0, 2, true, 0},
  };
  for (const Case& c : cases) {
    float value = 0;
    // The spare "0,5" is read only when the first line is refused, so none or one line is left.
    // The limits of a refused case must therefore admit 0.5, or the call would run out of input.
    auto [left, bells] = RunTyped({c.typed, "0,5"}, [&] { value = RINPU("X = ", 5, 10, c.min, c.max); });
    EXPECT_EQ(bells > 0, c.refused) << c.typed;
    EXPECT_EQ(left, c.refused ? 0u : 1u) << c.typed;
    EXPECT_EQ(value, c.refused ? 0.5f : c.expected) << c.typed;
  }
}

TEST_F(CalcTest, RinpuRefusesAValueOutsideItsLimits) {
  calclib::CLRPAG();
  // One line for each way to fail, then a good one: 0 is below 0.01, 11 is above 10 and "abc" is
  // no number. The bells follow in that order.
  Type({"0", "11", "abc", "5"});
  EXPECT_EQ(RINPU("L = ", 7, 20, 0.01f, 10.0f), 5.0f);
  const tests::AnsiScreen below = ScreenAtBell(1);
  EXPECT_EQ(below.TrimmedRow(24), " MИHИMAЛЬHOE ЗHAЧEHИE ДЛЯ ДAHHOГO ПAPAMETPA =  0.1000000E-01");
  EXPECT_TRUE(below.UniformAttr(24, 2, 59, kBrightWhiteOnRed));
  const tests::AnsiScreen above = ScreenAtBell(2);
  EXPECT_EQ(above.TrimmedRow(24), " MAKCИMAЛЬHOE ЗHAЧEHИE ДЛЯ ДAHHOГO ПAPAMETPA =   10.00000");
  EXPECT_EQ(ScreenAtBell(3).Text(24, 10, 18), " - OШИБKA BBOДA - ");
  const tests::AnsiScreen after = Screen();
  // Only the accepted reply is left after the prompt; the longer refused ones were blanked.
  EXPECT_EQ(after.TrimmedRow(7), std::string(19, ' ') + "L = 5");
  EXPECT_EQ(after.TrimmedRow(24), "");
}

TEST_F(CalcTest, JinpuRoundsHalvesAwayFromZero) {
  struct Case {
    const char* typed;
    std::int32_t expected;
  };
  // A half moves away from zero on both sides, so -2.5 gives -3 and not -2, while 2.49 and -2.49
  // move towards it.
  const Case cases[] = {{"2.5", 3}, {"-2.5", -3}, {"2.49", 2}, {"-2.49", -2}, {"0", 0}, {"32766", 32766}};
  for (const Case& c : cases) {
    Type({c.typed});
    EXPECT_EQ(JINPU("N = ", 3, 3, 0, 0), c.expected) << c.typed;
  }
}

TEST_F(CalcTest, JinpuLimits) {
  // Equal limits do not remove the range here as they do in RINPU: 50000 is above 32766 and -32768
  // is one below the minimum.
  Type({"50000", "-32768", "4"});
  EXPECT_EQ(JINPU("", 3, 3, 7, 7), 4);  // equal limits: -32767..32766
  EXPECT_EQ(ScreenAtBell(1).TrimmedRow(24), " MAKCИMAЛЬHOE ЗHAЧEHИE ДЛЯ ДAHHOГO ПAPAMETPA =   32766.00");
  EXPECT_EQ(ScreenAtBell(2).TrimmedRow(24), " MИHИMAЛЬHOE ЗHAЧEHИE ДЛЯ ДAHHOГO ПAPAMETPA =  -32767.00");
  // 5 and 0 lie just outside 1 to 4; 1 is accepted, so the lower limit itself is allowed.
  Type({"5", "0", "1"});
  EXPECT_EQ(JINPU("", 3, 3, 1, 4), 1);
  // The console keeps its output across both calls, so this is two refusals from each.
  EXPECT_EQ(Screen().BellCount(), 4);
}

TEST(Inrep, ChoosesAnItem) {
  struct Case {
    // Items are separated by ':' and may hold alternatives separated by ',', so "B" picks the
    // first item of "a,b:d".
    const char* list;
    // Case does not matter and a shortened item will do, as "y" for "yes". An exact item beats a
    // longer one: "AB" picks the second of "A:AB". Extra characters, a leading blank or an empty
    // line are refused.
    const char* reply;
    std::int32_t expected;  // 0: refused
  };
  const Case cases[] = {
      {"Y:N$", "y", 1},
      {"Y:N$", "Y", 1},
      {"Y:N$", "n", 2},
      {"Y:N$", "YES", 0},
      {"Y:N$", "", 0},
      {"1:2:3", "2", 2},
      {"1:2:3", "22", 0},
      {"ABC:ABD", "AB", 0},
      {"ABC:ABD", "ABD", 2},
      {"A:AB", "AB", 2},
      {"A:AB", "A", 1},
      {"a,b:d", "B", 1},
      {"yes:no", "y", 1},
      {"Да:Нет", "Н", 2},
      {"Y:N$", " y", 0},
      // A tie with the best so far refuses the reply at once, even when an
      // exact item follows; a lower score after an exact one does not.
      {"ABC:ABD:AB", "AB", 0},
      {"AB:ABC:ABD", "AB", 1},
  };
  for (const Case& c : cases) {
    std::string list = cp866::Text(c.list);
    // The '$' ends the list, so it has to go before another item can be appended.
    if (list.back() == '$') list.pop_back();
    std::int32_t got = 0;
    auto [left, bells] = RunTyped({c.reply, "Z9"}, [&] { got = INREP("? ", list + ":Z9$", 5, 5); });
    // A refused reply is asked again; the spare "Z9" then picks the added item.
    const std::int32_t items = static_cast<std::int32_t>(std::count(list.begin(), list.end(), ':')) + 2;
    if (c.expected == 0) {
      // A refusal shows as the number of the added item: "Y:N" has one colon, so "Z9" is item 3,
      // which no expected value in the table equals.
      EXPECT_EQ(got, items) << c.list << " / " << c.reply;
      EXPECT_EQ(bells, 1);
    } else {
      EXPECT_EQ(got, c.expected) << c.list << " / " << c.reply;
      // The unread spare line shows that the reply was taken at the first attempt.
      EXPECT_EQ(left, 1u);
    }
  }
}

TEST_F(CalcTest, DollarLineRepeatsThePreviousNumberAndReply) {
  // A '$' line leaves the earlier reply in place, so the second question reads 2.5 again although
  // nothing was typed for it.
  Type({"2,5", "$"});
  EXPECT_EQ(RINPU("A = ", 3, 3, 0.0f, 0.0f), 2.5f);
  EXPECT_EQ(RINPU("B = ", 4, 3, 0.0f, 0.0f), 2.5f);
  Type({"n", "$"});
  EXPECT_EQ(INREP("? ", "Y:N", 5, 5), 2);
  // The repeated reply is matched against the list of this call; the same item comes out because
  // both lists are the same.
  EXPECT_EQ(INREP("? ", "Y:N", 5, 5), 2);
}

}  // namespace
}  // namespace calclib_test
