// The shell utilities: the clock texts and elapsed time on the virtual
// clock, the lesson's random numbers, flag bits, colour attributes, text
// length and free disk space.
#include <gtest/gtest.h>

#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "pc_fixture.h"
#include "shell/utilities.h"

using namespace shell;

namespace {

class Clock : public PcTest {};

// 10:15 is minute 10 * 60 + 15 = 615 of the day. The hour has no field of its own, and the date is
// not checked here.
TEST_F(Clock, TimeStampHoldsMinutesAndSecondsOfTheDay) {
  SetClock("2026-01-15T10:15:40");
  TimeStampRecord stamp;
  TimeStamp(stamp);
  EXPECT_EQ(stamp.minutes, 615);
  EXPECT_EQ(stamp.seconds, 40);
  // As the saved-state record keeps it: two little-endian 32-bit words.
  unsigned char bytes[8];
  std::memcpy(bytes, &stamp, sizeof bytes);
  // 615 is 0x0267, so its low byte 0x67 comes first. The comparison ties the record to this field
  // order and to 32-bit fields, so reordering or widening them fails here.
  const unsigned char expected[8] = {0x67, 0x02, 0, 0, 40, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(bytes, expected, 8));
}

struct ElapsedCase {
  const char* name;
  const char* stampAt;
  const char* readAt;
  std::int32_t seconds;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ElapsedCase. Without it a failing case is printed as raw bytes.
void PrintTo(const ElapsedCase& c, std::ostream* os) { *os << c.name; }

class Elapsed : public PcTest, public ::testing::WithParamInterface<ElapsedCase> {};

TEST_P(Elapsed, WholeSecondsSinceTheStamp) {
  const ElapsedCase& c = GetParam();
  SetClock(c.stampAt);
  TimeStampRecord stamp;
  TimeStamp(stamp);
  SetClock(c.readAt);
  // Starts at -1 because 0 is a valid answer (NoTimeAtAll); a call that leaves the result
  // untouched then fails.
  std::int32_t seconds = -1;
  ElapsedSeconds(stamp, seconds);
  EXPECT_EQ(seconds, c.seconds);
}

// A reading earlier in the day than the stamp counts as the next day. For OverMidnight the stamp
// is 1439 * 60 + 50 = 86390 and the reading 10, so 10 - 86390 + 86400 gives 20. The two long cases
// near a day's length, such as 86399, also need more than 16 bits. Each name becomes part of a
// test name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Elapsed,
    ::testing::Values(ElapsedCase{"SameMinute", "2026-01-15T10:15:40", "2026-01-15T10:15:41", 1},
                      ElapsedCase{"AcrossMinutes", "2026-01-15T10:15:40", "2026-01-15T10:17:05", 85},
                      ElapsedCase{"NoTimeAtAll", "2026-01-15T10:15:40", "2026-01-15T10:15:40", 0},
                      ElapsedCase{"OverMidnight", "2026-01-15T23:59:50", "2026-01-16T00:00:10", 20},
                      ElapsedCase{"WholeDayButOneSecond", "2026-01-15T00:00:00", "2026-01-15T23:59:59",
                                  86399},
                      ElapsedCase{"OverMidnightLong", "2026-01-15T22:00:00", "2026-01-16T01:30:00", 12600}),
    [](const ::testing::TestParamInfo<ElapsedCase>& info) { return info.param.name; });

TEST_F(Clock, DateAndTimeTextsKeepTheRestOfTheLine) {
  Text80 text = BlankText80();
  // Filling with 'x' instead of blanks makes any write past the eight characters of a text
  // visible.
  text.fill('x');
  SetClock("1994-03-07T09:05:03");
  DateText(text);
  EXPECT_EQ(std::string(text.data(), 9), "07/03/94x");
  TimeText(text);
  EXPECT_EQ(std::string(text.data(), 9), "09:05:03x");
  SetClock("2026-12-31T23:59:59");
  DateText(text);
  EXPECT_EQ(std::string(text.data(), 8), "31/12/26");
  TimeText(text);
  EXPECT_EQ(std::string(text.data(), 8), "23:59:59");
  EXPECT_EQ(std::string(text.data() + 8, 72), std::string(72, 'x'));
}

TEST(SecondsToClock, HoursMinutesSeconds) {
  // 32767 is the largest 16-bit input: 9 * 3600 = 32400 leaves 367, which is 6 minutes and 7
  // seconds. Hours therefore stay below 10 and the text fits in 8 characters.
  const std::map<std::int16_t, std::string> cases = {
      {0, "00:00:00"}, {59, "00:00:59"}, {60, "00:01:00"}, {3661, "01:01:01"}, {32767, "09:06:07"}};
  for (const auto& [seconds, expected] : cases) {
    // The array has no room for a terminating NUL, so the string below is built with an explicit
    // length.
    std::array<char, 8> text{};
    SecondsToClock(seconds, text);
    EXPECT_EQ(std::string(text.data(), 8), expected) << seconds;
  }
}

// The seed is passed by reference and moves on with each draw. The numbers agree with a remainder
// plus one taken from the new seed: 13849 mod 10 is 9, which gives 10.
TEST(Random, FirstDrawFromSeedZero) {
  std::uint16_t seed = 0;
  EXPECT_EQ(Random(seed, 10), 10);
  EXPECT_EQ(seed, 13849);
}

TEST(Random, OneGivesOne) {
  std::uint16_t seed = 12345;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random(seed, 1), 1);
}

// The generator runs through all 65536 seeds before it repeats, so over
// one period a power of two as n gets every result equally often, and the
// draws stay within 1 to n whatever the seed's sign.
TEST(Random, FullPeriodAndEvenSpread) {
  for (std::int16_t n : {2, 8, 64}) {
    std::uint16_t seed = 777;
    std::map<int, int> counts;
    for (int i = 0; i < 65536; ++i) {
      std::int16_t r = Random(seed, n);
      ASSERT_GE(r, 1);
      ASSERT_LE(r, n);
      ++counts[r];
    }
    EXPECT_EQ(seed, 777) << "period of the seed";
    // The map holds only results that were drawn, so a missing one would slip past the loop below
    // without this check on the size.
    ASSERT_EQ(counts.size(), std::size_t(n));
    for (const auto& [value, count] : counts) EXPECT_EQ(count, 65536 / n) << "n " << n << " value " << value;
  }
}

TEST(Random, OddRangeStaysInside) {
  // 40000 is negative when read as a signed 16-bit number, so the range is tested from such a seed
  // at once. 7 does not divide 65536, so an even spread cannot be asked for here.
  std::uint16_t seed = 40000;
  for (int i = 0; i < 65536; ++i) {
    std::int16_t r = Random(seed, 7);
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 7);
  }
}

TEST(Bits, EachBitOfAFlagByte) {
  for (int n = 0; n <= 6; ++n) {
    EXPECT_EQ(Power2(n), 1 << n);
    // 0x2A has bits 1, 3 and 5 set, so the loop meets both set and clear bits. The calls build on
    // each other: the value is clear at bit n when FlipBit starts, so the first flip must set it
    // and the second clear it.
    std::uint8_t value = 0x2A;
    const bool wasSet = (0x2A >> n) & 1;
    EXPECT_EQ(TestBit(value, n), wasSet) << n;
    SetBit(value, n);
    EXPECT_EQ(value, 0x2A | (1 << n)) << n;
    SetBit(value, n);
    EXPECT_EQ(value, 0x2A | (1 << n)) << "setting a set bit changes nothing";
    ClearBit(value, n);
    EXPECT_EQ(value, 0x2A & ~(1 << n)) << n;
    ClearBit(value, n);
    EXPECT_EQ(value, 0x2A & ~(1 << n)) << "clearing a clear bit changes nothing";
    FlipBit(value, n);
    EXPECT_TRUE(TestBit(value, n));
    FlipBit(value, n);
    EXPECT_FALSE(TestBit(value, n));
  }
}

TEST(Attributes, MakeAndSplit) {
  EXPECT_EQ(MakeAttribute(1, 14), 0x1E);
  std::uint8_t background = 0, foreground = 0;
  SplitAttribute(0x1E, background, foreground);
  EXPECT_EQ(background, 1);
  EXPECT_EQ(foreground, 14);
  // The counter is an int because an 8-bit one would wrap to 0 and never reach 256. The round trip
  // over every value also shows that a background of 8 to 15 survives.
  for (int a = 0; a < 256; ++a) {
    SplitAttribute(std::uint8_t(a), background, foreground);
    ASSERT_EQ(MakeAttribute(background, foreground), a);
  }
  // 0x1F shifted left by 4 is 0x1F0; with 0x0F it makes 0x1FF, and the low 8 bits are 0xFF.
  EXPECT_EQ(MakeAttribute(0x1F, 0x0F), 0xFF) << "kept to 8 bits";
}

TEST(TrimmedLength, LastNonBlankPosition) {
  Text80 text = BlankText80();
  EXPECT_EQ(TrimmedLength(text), 0);
  text[79] = 'z';
  EXPECT_EQ(TrimmedLength(text), 80);
  text = BlankText80();
  text[0] = 'a';
  text[4] = 'b';
  // Positions count from 1, and blanks between letters count too: 'b' at index 4 gives 5.
  EXPECT_EQ(TrimmedLength(text), 5);
}

class Style : public PcTest {};

// The caller's colours are kept; the screen fields come from the adapter's
// state, not from the caller.
TEST_F(Style, SetThenGetBringsTheScreenFieldsUpToDate) {
  toolkit::WindowStyle style = toolkit::kShellDefaultStyle;
  style.text = {14, 1};
  style.styleFlags = toolkit::kStyleDoubleBorder;
  // These four values deliberately disagree with the fixture's 80 by 25 text mode and its mouse,
  // so the checks below fail if they are merely handed back.
  style.textRows = 3;
  style.textColumns = 7;
  style.mousePresent = 0;
  style.textModeFlag = 0;
  SetWindowStyle(style);
  toolkit::WindowStyle back{};
  GetWindowStyle(back);
  EXPECT_EQ(back.text.foreground, 14);
  EXPECT_EQ(back.text.background, 1);
  EXPECT_EQ(back.styleFlags, toolkit::kStyleDoubleBorder);
  EXPECT_EQ(back.textRows, 25);
  EXPECT_EQ(back.textColumns, 80);
  EXPECT_NE(back.textModeFlag, 0);
  EXPECT_EQ(back.cellWidth, 8);
  EXPECT_EQ(back.mousePresent, 0xFFFF) << "the stand-in's mouse driver answers";
}

TEST(FreeBytesOf, ProductKeptTo31Bits) {
  EXPECT_EQ(FreeBytesOf(64, 100, 512), 64 * 100 * 512);
  // 64 * 65535 * 512 is 32767 below the 31-bit limit, so it must come back exact. Doubling the
  // first factor gives 4294901760, which would read as -65536 in a signed 32-bit result; the limit
  // is returned instead. The product of three 0xFFFF needs 48 bits, so 32-bit arithmetic is not
  // enough even before the cut.
  EXPECT_EQ(FreeBytesOf(64, 0xFFFF, 512), 2147450880);
  EXPECT_EQ(FreeBytesOf(128, 0xFFFF, 512), 0x7FFFFFFF) << "a large disk must not wrap";
  EXPECT_EQ(FreeBytesOf(0xFFFF, 0xFFFF, 0xFFFF), 0x7FFFFFFF);
  EXPECT_EQ(FreeBytesOf(64, 0, 512), 0);
}

// Drive B is a real folder, drive Q one that does not exist: a path names
// its drive by a single letter before ':' or a blank.
class DiskFree : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    // The process id keeps test processes running at the same time from sharing, and then
    // deleting, one folder.
    folder_ = std::filesystem::temp_directory_path() / ("disk_free_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    ::setenv("PC_DRIVE_B", folder_.c_str(), 1);
    ::setenv("PC_DRIVE_Q", "/nonexistent/disk_free_q", 1);
  }
  // The environment belongs to the whole process, so the drives are removed here or later tests
  // would see them.
  void TearDown() override {
    ::unsetenv("PC_DRIVE_B");
    ::unsetenv("PC_DRIVE_Q");
    std::filesystem::remove_all(folder_);
  }
  static std::int32_t Free(std::string_view path) {
    // -1 tells an untouched result from the 0 that a drive without an answer gives.
    std::int32_t bytes = -1;
    DiskFreeBytes(path, bytes);
    return bytes;
  }
  std::filesystem::path folder_;
};

TEST_F(DiskFree, DriveOfThePath) {
  EXPECT_GT(Free("b:\\kin1_3.dat"), 0);
  EXPECT_GT(Free("B:"), 0);
  EXPECT_EQ(Free("q:\\stat.db1"), 0) << "a drive DOS cannot answer for has no room";
  EXPECT_EQ(Free("Q stat"), 0) << "a blank ends the drive letter too";
  // Drive Q gives 0, so a positive result proves that the leading q was not taken as a drive
  // letter.
  EXPECT_GT(Free("q.db1"), 0) << "no drive letter: the current drive";
  EXPECT_GT(Free("qq:x"), 0) << "two letters are no drive";
  EXPECT_GT(Free(""), 0);
}

}  // namespace
