// The 80-character line strings and their operations, at their limits.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "line_string.h"
#include "test_text.h"

namespace shell {
namespace {

using testing::Line;

// Blanks within the length are kept, so a comparison also checks trailing blanks that belong to
// the line.
std::string Text(const LineString& line) { return std::string(LineView(line)); }

// Every character after the length must be a blank.
::testing::AssertionResult BlankAfterLength(const LineString& line) {
  for (int i = line.length; i < kLineWidth; ++i) {
    if (line.text[i] != ' ') return ::testing::AssertionFailure() << "character " << i + 1 << " not blank";
  }
  return ::testing::AssertionSuccess();
}

// The test writes straight into text, so LineLength has to work out the length before it is read.
// Blanks between characters count: 'A' at index 0 and 'B' at index 5 give 6.
TEST(LineString, LengthIsTheLastNonBlank) {
  LineString line;
  LineLength(line);
  EXPECT_EQ(GetLineLength(line), 0);
  line.text[0] = 'A';
  line.text[5] = 'B';
  LineLength(line);
  EXPECT_EQ(GetLineLength(line), 6);
  line.text[79] = 'Z';
  LineLength(line);
  EXPECT_EQ(GetLineLength(line), 80);
  ClearLine(line);
  EXPECT_EQ(GetLineLength(line), 0);
  EXPECT_TRUE(BlankAfterLength(line));
}

TEST(LineString, MakeCutsAt80) {
  const LineString line = MakeLineString(std::string(100, 'X'));
  EXPECT_EQ(line.length, 80);
  EXPECT_EQ(Text(line), std::string(80, 'X'));
}

TEST(LineString, AppendCutsAt80) {
  LineString a = MakeLineString(std::string(50, 'A'));
  AppendLine(a, MakeLineString(std::string(50, 'B')));
  EXPECT_EQ(Text(a), std::string(50, 'A') + std::string(30, 'B'));
  AppendLine(a, Line("C"));
  EXPECT_EQ(a.length, 80);
  EXPECT_EQ(a.text[79], 'B');

  // Source and target are the same line, so the append must not follow its own growing length. The
  // trailing blank of "AB " counts as text and stays between the copies.
  LineString self = Line("AB ");
  AppendLine(self, self);
  EXPECT_EQ(Text(self), "AB AB ");
  LineString empty;
  AppendLine(empty, Line(""));
  EXPECT_EQ(empty.length, 0);
}

TEST(LineString, FindInLine) {
  // The cut drops the 'Z', which leaves dots at positions 7 to 78, 'X' at 79 and 'Y' at 80. So
  // "XYZ" is not found, and ".." is found from 77 but not from 78. A start below 1 works as 1, and
  // an empty pattern gives 0.
  const LineString text = MakeLineString("ABCABC" + std::string(72, '.') + "XYZ");  // 81 cut to 80
  ASSERT_EQ(text.length, 80);
  const struct {
    const char* pattern;
    int start;
    int position;
  } cases[] = {
      {"ABC", 1, 1}, {"ABC", 2, 4}, {"ABC", 5, 0}, {"ABC", 0, 1},  {"ABC", -7, 1},
      {"CA", 1, 3},  {"XY", 1, 79}, {"XYZ", 1, 0}, {"Y", 80, 80},  {"Y", 81, 0},
      {"Q", 1, 0},   {"", 1, 0},    {"..", 78, 0}, {"..", 77, 77},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindInLine(text, Line(c.pattern), c.start), c.position) << c.pattern << " from " << c.start;
  }
  EXPECT_EQ(FindInLine(Line("AB"), Line("ABC"), 1), 0);
}

// Positions count from 1. A negative count takes the characters before the position: 5,-2 copies
// positions 3 and 4, "CD". The range is clipped to the line only after it is worked out, so 0,3
// covers 0 to 2 and gives "AB", not "ABC".
TEST(LineString, CopyLine) {
  const LineString text = Line("ABCDEFGHIJ");
  const struct {
    int position;
    int count;
    const char* result;
  } cases[] = {
      {3, 4, "CDEF"}, {5, -2, "CD"}, {1, -3, ""},  {3, -5, "AB"}, {9, 5, "IJ"}, {0, 3, "AB"},
      {11, 1, ""},    {3, 0, ""},    {10, 1, "J"}, {11, -1, "J"}, {-3, 5, "A"}, {1, 80, "ABCDEFGHIJ"},
  };
  for (const auto& c : cases) {
    // Old content longer than the results shows whether the rest of the target is blanked.
    LineString out = Line("previous content");
    CopyLine(out, text, c.position, c.count);
    EXPECT_EQ(Text(out), c.result) << c.position << "," << c.count;
    EXPECT_TRUE(BlankAfterLength(out));
  }
  const LineString full = MakeLineString(std::string(79, 'A') + "B");
  LineString out;
  CopyLine(out, full, 80, 5);
  EXPECT_EQ(Text(out), "B");
  // Position 81 lies just past the line, yet counting 80 back from it covers the whole line.
  CopyLine(out, full, 81, -80);
  EXPECT_EQ(out.length, 80);
  LineString same = Line("ABCDEF");
  CopyLine(same, same, 2, 3);
  EXPECT_EQ(Text(same), "BCD");
  EXPECT_TRUE(BlankAfterLength(same));
}

// The range follows the same rule as in CopyLine: 5,-2 removes positions 3 and 4, and 0,2 removes
// just the 'A'. A range wholly outside the text changes nothing.
TEST(LineString, DeleteFromLine) {
  const struct {
    int position;
    int count;
    const char* result;
  } cases[] = {
      {3, 2, "ABEFGH"},   {5, -2, "ABEFGH"},  {1, 8, ""},        {6, 10, "ABCDE"},
      {9, 1, "ABCDEFGH"}, {1, 0, "ABCDEFGH"}, {0, 2, "BCDEFGH"}, {8, 1, "ABCDEFG"},
  };
  for (const auto& c : cases) {
    LineString line = Line("ABCDEFGH");
    DeleteFromLine(line, c.position, c.count);
    EXPECT_EQ(Text(line), c.result) << c.position << "," << c.count;
    EXPECT_TRUE(BlankAfterLength(line));
  }
  LineString full = MakeLineString(std::string(79, 'A') + "B");
  // The 'B' moves from position 80 to 79, and the freed last position must become a blank.
  DeleteFromLine(full, 1, 1);
  EXPECT_EQ(Text(full), std::string(78, 'A') + "B");
  EXPECT_EQ(full.text[79], ' ');
}

// Valid positions run from 1 to the length plus 1, where the addition is appended: for "ABC", 4
// appends, while 0 and 5 leave the line as it is.
TEST(LineString, InsertIntoLine) {
  const struct {
    int position;
    const char* addition;
    const char* result;
  } cases[] = {
      {1, "XY", "XYABC"}, {2, "XY", "AXYBC"}, {4, "XY", "ABCXY"},
      {5, "XY", "ABC"},   {0, "XY", "ABC"},   {2, "", "ABC"},
  };
  for (const auto& c : cases) {
    LineString line = Line("ABC");
    InsertIntoLine(line, Line(c.addition), c.position);
    EXPECT_EQ(Text(line), c.result) << c.position << "," << c.addition;
    EXPECT_TRUE(BlankAfterLength(line));
  }
  LineString nearly = MakeLineString(std::string(78, 'A') + "BC");
  // Two positions remain from 79 on, so "XY" fills them; the 'Z' and the old "BC" are lost.
  InsertIntoLine(nearly, Line("XYZ"), 79);
  EXPECT_EQ(Text(nearly), std::string(78, 'A') + "XY");
  LineString full = MakeLineString(std::string(80, 'A'));
  // Position 81 is the length plus 1, but a full line has no room there.
  InsertIntoLine(full, Line("B"), 81);
  EXPECT_EQ(Text(full), std::string(80, 'A'));
  InsertIntoLine(full, Line("B"), 1);
  EXPECT_EQ(Text(full), "B" + std::string(79, 'A'));
  LineString empty;
  InsertIntoLine(empty, Line("Q"), 1);
  EXPECT_EQ(Text(empty), "Q");
}

// A temporary file holding the given bytes, open for reading.
std::FILE* FileWith(const std::string& bytes) {
  // tmpfile opens in binary update mode, so CR, LF and 1Ah reach ReadLine unchanged. The caller
  // closes the file, which also deletes it.
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  // Between writing and reading the same stream the position has to be set anew.
  std::rewind(file);
  return file;
}

// CR LF, LF alone and CR alone each end a line. Of the 92-character line the first 80 are kept and
// the rest is skipped, so "AFTER" comes next. "LAST" has no line end and still counts as a line.
TEST(LineFile, ReadLineTakesDosAndUnixLineEnds) {
  const std::string longLine = std::string(80, 'L') + "REST OF LINE";
  std::FILE* file = FileWith("FIRST\r\n\r\nSECOND\n" + longLine + "\r\nAFTER\rLAST");
  LineString line;
  // The nullptr stands for the overlong line, whose expected text is 80 times 'L'.
  const char* expected[] = {"FIRST", "", "SECOND", nullptr, "AFTER", "LAST"};
  for (const char* text : expected) {
    ASSERT_EQ(ReadLine(file, line), kLineOk);
    EXPECT_EQ(Text(line), text ? std::string(text) : std::string(80, 'L'));
    EXPECT_TRUE(BlankAfterLength(line));
  }
  EXPECT_EQ(ReadLine(file, line), kLineEndOfFile);
  EXPECT_EQ(line.length, 0);
  EXPECT_EQ(ReadLine(file, line), kLineEndOfFile);
  std::fclose(file);
}

TEST(LineFile, CtrlZEndsTheFile) {
  std::FILE* file = FileWith(
      "ONE\r\nTWO\x1A"
      "GARBAGE\r\n");
  LineString line;
  ASSERT_EQ(ReadLine(file, line), kLineOk);
  ASSERT_EQ(ReadLine(file, line), kLineOk);
  EXPECT_EQ(Text(line), "TWO");
  EXPECT_EQ(ReadLine(file, line), kLineEndOfFile);
  // A second call shows that reading does not go on with the bytes behind the 1Ah.
  EXPECT_EQ(ReadLine(file, line), kLineEndOfFile);
  std::fclose(file);
}

// The length field alone decides how much is written: the three trailing blanks go out, and after
// length is set to 3 just "ANS" does, though text still holds the whole word.
TEST(LineFile, WriteLineWritesTheLengthAndCrLf) {
  std::FILE* file = std::tmpfile();
  LineString line = Line("ANSWER   ");
  ASSERT_EQ(WriteLine(file, line), kLineOk);
  line.length = 3;
  ASSERT_EQ(WriteLine(file, line), kLineOk);
  ASSERT_EQ(WriteLine(file, LineString{}), kLineOk);
  ASSERT_EQ(WriteLine(file, MakeLineString(std::string(80, 'W'))), kLineOk);
  std::rewind(file);
  std::string bytes;
  for (int ch = std::fgetc(file); ch != EOF; ch = std::fgetc(file)) bytes += static_cast<char>(ch);
  EXPECT_EQ(bytes, "ANSWER   \r\nANS\r\n\r\n" + std::string(80, 'W') + "\r\n");
  std::fclose(file);
}

TEST(LineFile, WriteLineReportsAFullDisk) {
  std::FILE* file = std::fopen("/dev/full", "wb");
  if (!file) GTEST_SKIP() << "no /dev/full here";
  // Without a buffer the write fails inside WriteLine; a buffered stream could hold the bytes back
  // and fail only at a later flush.
  std::setvbuf(file, nullptr, _IONBF, 0);
  EXPECT_EQ(WriteLine(file, Line("TEXT")), kLineFileError);
  std::fclose(file);
}

}  // namespace
}  // namespace shell
