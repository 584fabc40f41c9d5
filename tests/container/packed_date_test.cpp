// Packed dates: the stored bits of the years 1950 to 1999, and the years
// after 1999 in the codes those never use.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "container.h"

namespace {

using namespace shell;

// Dates are packed from text or numbers, taken apart again and compared in calendar order. A
// packed date holds the day in its low 5 bits, the month in the next 4 and a year code from 0 to
// 127 in the top 7. The codes do not rise with the years, so comparing dates needs
// PackedDateOrder.
std::string Text(const std::array<char, 8>& text) { return std::string(text.begin(), text.end()); }

TEST(PackedDate, Table) {
  struct Case {
    const char* text;
    int yearCode;
    int year;
  };
  const Case cases[] = {
      {"31/12/91", 105, 1991}, {"01/01/50", 0, 1950},  {"15/06/63", 13, 1963}, {"01/01/64", 78, 1964},
      {"31/12/99", 113, 1999}, {"01/01/00", 14, 2000}, {"15/01/26", 40, 2026}, {"31/12/49", 63, 2049},
  };
  for (const Case& c : cases) {
    PackedDate date = PackDate(c.text);
    // From 1964 to 1999 the code is the years since 1950 plus 64: 1991 gives 41 + 64 = 105. Later
    // years fill the gap from 14 on.
    EXPECT_EQ(date >> 9, c.yearCode) << c.text;
    EXPECT_EQ(PackedYear(date), c.year) << c.text;
    EXPECT_EQ(Text(UnpackDate(date)), c.text);
  }
  PackedDate date = PackDate("31/12/91");
  EXPECT_EQ(date & 31, 31);
  EXPECT_EQ((date >> 5) & 15, 12);
  EXPECT_EQ((date >> 9) & 63, 41);
  EXPECT_TRUE(date & 0x8000);
}

TEST(PackedDate, DigitsCountByTheirLowFourBits) {
  // A, B and C end in the bits of 1, 2 and 3, and the separators are not looked at.
  EXPECT_EQ(PackDate("0A.0B-9C"), PackDate("01/02/93"));
  EXPECT_EQ(Text(UnpackDate(PackDate("07-08-95"))), "07/08/95");
}

// Every one of the 128 codes stands for its own year, 1950 to 2077.
TEST(PackedDate, EveryYearCodeDecodes) {
  std::set<int> years;
  for (int code = 0; code < 128; ++code) {
    int year = PackedYear(PackedDate(code << 9));
    years.insert(year);
    // Day and month 0 leave the low 9 bits empty, so the result is the code alone.
    EXPECT_EQ(PackFullDate(0, 0, year), PackedDate(code << 9)) << year;
  }
  EXPECT_EQ(years.size(), 128u);
  EXPECT_EQ(*years.begin(), 1950);
  EXPECT_EQ(*years.rbegin(), 2077);
  EXPECT_EQ(PackFullDate(1, 1, 2063) >> 9, 77);
  // Codes 78 to 113 belong to 1964 to 1999, so 2064 jumps from 77 to 114.
  EXPECT_EQ(PackFullDate(1, 1, 2064) >> 9, 114);
  EXPECT_EQ(PackFullDate(1, 1, 2077) >> 9, 127);
}

TEST(PackedDate, OrderFollowsTheCalendar) {
  const char* dates[] = {"01/01/50", "31/12/63", "01/01/64", "02/01/64", "01/02/64",
                         "31/12/99", "01/01/00", "15/01/26", "31/12/49"};
  for (std::size_t i = 1; i < std::size(dates); ++i)
    EXPECT_LT(PackedDateOrder(PackDate(dates[i - 1])), PackedDateOrder(PackDate(dates[i]))) << dates[i];
  EXPECT_LT(PackedDateOrder(PackFullDate(31, 12, 2063)), PackedDateOrder(PackFullDate(1, 1, 2064)));
}

}  // namespace
