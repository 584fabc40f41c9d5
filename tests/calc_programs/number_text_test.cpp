// Fixed-width fields as the reports write them, in both ways the programs
// treat values at the edges of a field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <cstring>
#include <random>
#include <vector>
#include <string>

#include "number_text.h"

namespace {

using calcprog::Blanks;
using calcprog::Fixed;
using calcprog::FixedStyle;
using calcprog::Integer;

constexpr FixedStyle kKeepsZeroSign{};
constexpr FixedStyle kForceReports{.dropsLeadingZeroToFit = false, .signsZero = false};

struct FixedCase {
  float value;
  int width, decimals;
  const char* keepsSign;  // the default style
  const char* unsigned_;  // leading zero kept, zero without sign
};

TEST(NumberText, FixedPointFieldsInBothStyles) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const FixedCase cases[] = {
      {1.0f, 3, 0, " 1.", " 1."},
      {-1.0f, 3, 0, "-1.", "-1."},
      {12.345f, 8, 3, "  12.345", "  12.345"},
      {-12.3456f, 8, 2, "  -12.35", "  -12.35"},
      {0.0f, 6, 3, " 0.000", " 0.000"},
      // A small negative value rounds to zero.
      {-0.0004f, 7, 3, " -0.000", "  0.000"},
      {-0.2f, 3, 0, "-0.", " 0."},
      // Only dropping the leading zero makes these fit.
      {0.5f, 4, 3, ".500", "****"},
      {-0.25f, 5, 3, "-.250", "*****"},
      // Too wide either way.
      {123456.0f, 6, 3, "******", "******"},
      {-10.0f, 5, 3, "*****", "*****"},
      {nan, 6, 3, "******", "******"},
      {inf, 4, 1, "****", "****"},
      {-inf, 4, 1, "****", "****"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(Fixed(c.value, c.width, c.decimals, kKeepsZeroSign), c.keepsSign)
        << c.value << " F" << c.width << "." << c.decimals;
    EXPECT_EQ(Fixed(c.value, c.width, c.decimals, kForceReports), c.unsigned_)
        << c.value << " F" << c.width << "." << c.decimals;
  }
  EXPECT_EQ(Fixed(-0.0004f, 7, 3), " -0.000") << "the default keeps the sign";
}

TEST(NumberText, IntegersAndBlanks) {
  EXPECT_EQ(Integer(7, 4), "   7");
  EXPECT_EQ(Integer(-7, 2), "-7");
  EXPECT_EQ(Integer(37, 2), "37");
  EXPECT_EQ(Integer(-37, 2), "**");
  EXPECT_EQ(Integer(123, 2), "**");
  EXPECT_EQ(Blanks(3), "   ");
  EXPECT_EQ(Blanks(0), "");
  EXPECT_EQ(Blanks(-2), "");
}

// The digits of a fixed-point field are the C library's "%.*f" of the value
// (the rounding of the programs' reports), over values of every magnitude,
// halves that round either way and random single-precision values.
TEST(NumberText, FixedDigitsAreThoseOfPrintf) {
  std::vector<float> values = {0.0f,   -0.0f,  0.5f,  1.5f,   2.5f,    -2.5f,
                               0.125f, 0.375f, 1e-8f, -1e-8f, 3.4e38f, -3.4e38f};
  for (int i = -2000; i <= 2000; ++i) values.push_back(float(i) / 8.0f);      // exact halves and quarters
  for (int i = 0; i < 3000; ++i) values.push_back(float(i) * 0.005f - 7.5f);  // near x.xx5
  // Around 2^33, where the conversion changes its method, and the smallest values.
  for (float v : {8589934592.0f, 8589933568.0f, 8589935616.0f, 17179869184.0f, 1.0e-45f, 1.1754942e-38f})
    values.insert(values.end(), {v, -v});
  std::mt19937 random(12345);
  std::uniform_int_distribution<std::uint32_t> bits;
  while (values.size() < 25000) {
    std::uint32_t b = bits(random);
    float v;
    std::memcpy(&v, &b, sizeof v);
    if (std::isfinite(v) && std::fabs(v) < 1e12f) values.push_back(v);
  }
  for (float v : values)
    for (int decimals = 0; decimals <= 9; ++decimals) {
      char expected[512];
      std::snprintf(expected, sizeof expected, "%.*f", decimals, double(v));
      std::string text = Fixed(v, 60, decimals, kKeepsZeroSign);
      std::string digits = text.substr(text.find_first_not_of(' '));
      std::string want = expected;
      if (decimals == 0) want += '.';
      ASSERT_EQ(digits, want) << "value " << v << ", " << decimals << " decimals";
    }
}

}  // namespace
