// Numeric routines against independent checks.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "calclib.h"

namespace {

using calclib::ACOSR;
using calclib::ASINR;
using calclib::GAUSS;
using calclib::ROOTS;
using calclib::RootScan;
using calclib::SOLV2;
using calclib::TANGR;

// The tolerances follow the size of the results. Near a right angle the tangent runs from about
// 1e6 to 1e8, so those checks compare a ratio or a value rebuilt from the clamped cosine.
TEST(GuardedFunctions, TangentAtAndBesideItsBand) {
  EXPECT_EQ(TANGR(0.0f), 0.0f);
  const float halfPi = 1.5707964f;  // cos is about -4.4e-8: inside the band
  // The expected divisor keeps the cosine's negative sign, giving about -1e8. Floats of that size
  // lie 8 apart, so a tolerance of 1 demands the very same float.
  EXPECT_NEAR(TANGR(halfPi), std::sin(halfPi) / -1.0e-8f, 1.0f);
  const float below = 1.5707963f - 1.0e-6f;  // cos about 1e-6: outside the band
  EXPECT_NEAR(TANGR(below) / (std::sin(below) / std::cos(below)), 1.0f, 1e-6);
  for (float x = -1.4f; x < 1.4f; x += 0.1f)
    EXPECT_NEAR(TANGR(x), std::tan(x), 1e-5f * (1 + std::fabs(std::tan(x))));
}

TEST(GuardedFunctions, ArcsineAndArccosine) {
  EXPECT_NEAR(ASINR(0.5f), std::asin(0.5), 1e-6);
  // The clamped root is 1e-4, so the arctangent is that of 10000, about 1.5706963, and the result
  // is near 0.0001037 instead of 0.
  EXPECT_NEAR(ACOSR(1.0f), 1.5708f - std::atan(1.0f / std::sqrt(1.0e-8f)), 1e-7);
  EXPECT_NEAR(ACOSR(1.0f), 0.0001f, 0.00002f);
  EXPECT_NEAR(ASINR(1.0f), 1.5707, 0.0002);
  // The true arcsine here is about -1.5619, outside the tolerance, so this passes only if the
  // clamped value is used.
  EXPECT_NEAR(ASINR(-0.99996f), -1.5707, 0.0002);  // inside the band
  for (float x = -0.99f; x <= 0.99f; x += 0.03f) {
    EXPECT_NEAR(ASINR(x), std::asin(x), 2e-6) << x;
    // The stored right angle is 1.5708, a little above pi/2.
    EXPECT_NEAR(ACOSR(x), std::acos(x) + (1.5708f - 1.57079633f), 2e-6) << x;
  }
}

TEST(Solv2, SolvesBySubstitution) {
  float x[2];
  SOLV2({2, 0, 0, 4}, {2, 4}, x);
  EXPECT_FLOAT_EQ(x[0], 1);
  EXPECT_FLOAT_EQ(x[1], 1);
  // The matrix is stored by columns: x0 + 3*x1 = 5 and 2*x0 + 4*x1 = 6 give -1 and 2. Read by rows
  // it would give -4 and 4.5. The diagonal case above cannot tell the two apart.
  SOLV2({1, 2, 3, 4}, {5, 6}, x);
  EXPECT_FLOAT_EQ(x[0], -1);
  EXPECT_FLOAT_EQ(x[1], 2);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-3, 3);
  for (int i = 0; i < 200; ++i) {
    const float a[4] = {u(rng), u(rng), u(rng), u(rng)};
    const float b[2] = {u(rng), u(rng)};
    const double det = double(a[0]) * a[3] - double(a[2]) * a[1];
    // A small determinant magnifies float rounding beyond the 1e-4 allowed for the residuals. With
    // this limit no unknown exceeds 36 in size.
    if (std::fabs(det) < 0.5) continue;
    SOLV2(a, b, x);
    EXPECT_NEAR(a[0] * double(x[0]) + a[2] * double(x[1]), b[0], 1e-4);
    EXPECT_NEAR(a[1] * double(x[0]) + a[3] * double(x[1]), b[1], 1e-4);
  }
}

TEST(Gauss, SmallCases) {
  std::int32_t ks = -1;
  std::vector<float> a{0}, b{1};
  GAUSS(a, b, 1, ks);
  EXPECT_EQ(ks, 1);
  // The zero in the first pivot place forces a row exchange. The equations read x1 = 3 and x0 = 5,
  // and the solution replaces b.
  a = {0, 1, 1, 0};
  b = {3, 5};
  GAUSS(a, b, 2, ks);
  EXPECT_EQ(ks, 0);
  EXPECT_FLOAT_EQ(b[0], 5);
  EXPECT_FLOAT_EQ(b[1], 3);
}

TEST(Gauss, ResidualsOfLargerSystems) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1, 1);
  for (std::int32_t n : {3, 13, 14, 15}) {
    for (int trial = 0; trial < 20; ++trial) {
      std::vector<float> a(n * n), b(n);
      for (float& v : a) v = u(rng);
      for (std::int32_t i = 0; i < n; ++i) a[i + n * i] += 2.0f;  // keep it well conditioned
      for (float& v : b) v = u(rng);
      // GAUSS returns the solution in b, so the residuals need the system as it was before the
      // call.
      const std::vector<float> a0 = a, b0 = b;
      std::int32_t ks = -1;
      GAUSS(a, b, n, ks);
      ASSERT_EQ(ks, 0);
      for (std::int32_t i = 0; i < n; ++i) {
        double sum = 0;
        for (std::int32_t j = 0; j < n; ++j) sum += double(a0[i + n * j]) * b[j];
        EXPECT_NEAR(sum, b0[i], 1e-3) << "n=" << n << " row " << i;
      }
    }
  }
}

TEST(Gauss, SingularMatrix) {
  // Column-stored 3x3 whose third row is the sum of the first two.
  std::vector<float> a{1, 2, 3, 4, 5, 9, 7, 8, 15};
  // This right side fits the dependent rows (1 + 2 = 3), so solutions exist, yet ks must still
  // report the matrix as singular.
  std::vector<float> b{1, 2, 3};
  std::int32_t ks = 0;
  GAUSS(a, b, 3, ks);
  EXPECT_EQ(ks, 1);
  std::vector<float> zeros(9, 0.0f), b2{1, 1, 1};
  GAUSS(zeros, b2, 3, ks);
  EXPECT_EQ(ks, 1);
}

// Functions with known roots for ROOTS.
float gShift = 0;
// A model function receives only x and y, so the root's place comes through gShift, which must be
// set before ROOTS runs.
void Linear(float& x, float& y) { y = x - gShift; }
void Sine(float& x, float& y) { y = std::sin(x); }
void FastSine(float& x, float& y) { y = std::sin(20.0f * x); }
void Zero(float&, float& y) { y = 0.0f; }
int gCalls = 0;
// The value jumps from 0 to 0.3 at x = 0.5 and never turns negative, so roots can come only from
// the zero stretch.
void CountedZeroStretch(float& x, float& y) {
  ++gCalls;
  y = x < 0.5f ? 0.0f : x - 0.2f;
}

struct RootCase {
  const char* name;
  calclib::ModelFunction f;
  float shift;
  // The first three values are the start, the end and the step of the scan.
  RootScan scan;
  std::vector<float> roots;
};

TEST(Roots, FindsKnownRoots) {
  const float pi = calclib::PI;
  // The first sine scan starts just above 0 to keep the root at 0 out of the expected list.
  const RootCase cases[] = {
      {"x-0.5", Linear, 0.5f, {0, 1, 0.1f, 1e-4f, 1e-6f}, {0.5f}},
      {"sin", Sine, 0, {1e-6f, 2 * pi + 1e-6f, pi / 6, 1e-4f, 1e-8f}, {pi, 2 * pi}},
      {"sin from 0.1", Sine, 0, {0.1f, 2 * pi + 0.1f, pi / 6, 1e-4f, 1e-8f}, {pi, 2 * pi}},
      // A root in the last step, which is shorter than the others.
      {"last partial step", Linear, 0.95f, {0, 0.97f, 0.1f, 1e-5f, 1e-7f}, {0.95f}},
      // A root at the very end of the interval.
      {"end of interval", Linear, 1.0f, {0, 1, 0.3f, 1e-5f, 1e-6f}, {1.0f}},
      {"no root", Linear, 5.0f, {0, 1, 0.1f, 1e-5f, 1e-6f}, {}},
  };
  for (const RootCase& c : cases) {
    gShift = c.shift;
    std::array<float, 10> r{};
    std::int32_t n = -1;
    ROOTS(c.f, 4, c.scan, r, n);
    // n comes back as one more than the number of roots stored: 1 for none, 3 for two.
    ASSERT_EQ(n, static_cast<std::int32_t>(c.roots.size()) + 1) << c.name;
    for (std::size_t i = 0; i < c.roots.size(); ++i) EXPECT_NEAR(r[i], c.roots[i], 2e-4) << c.name;
  }
}

TEST(Roots, StoresAtMostTenRoots) {
  std::array<float, 12> r{};
  // The filler shows whether the eleventh place was written, since the limit of ten holds even for
  // a table of twelve.
  r.fill(-1);
  std::int32_t n = 0;
  ROOTS(FastSine, 4, RootScan{0.01f, 10, 0.02f, 1e-5f, 1e-7f}, r, n);  // 63 roots in the interval
  EXPECT_EQ(n, 11);
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(r[k], (k + 1) * calclib::PI / 20, 1e-4) << k;
  EXPECT_EQ(r[10], -1);
  std::array<float, 3> small{};
  ROOTS(FastSine, 4, RootScan{0.01f, 10, 0.02f, 1e-5f, 1e-7f}, small, n);
  EXPECT_EQ(n, 4);  // a shorter table is not overrun
}

TEST(Roots, EndsWhenTheFunctionIsZeroOverAStretch) {
  std::array<float, 10> r{};
  std::int32_t n = 0;
  ROOTS(Zero, 4, RootScan{0, 0.2f, 0.1f, 1e-4f, 1e-6f}, r, n);
  EXPECT_EQ(n, 6);  // 0, 0.05, ..., 0.2: one every half step, none beyond the end
  EXPECT_NEAR(r[4], 0.2f, 1e-6);
  ROOTS(Zero, 4, RootScan{0, 100, 0.1f, 1e-4f, 1e-6f}, r, n);
  EXPECT_EQ(n, 11);
  gCalls = 0;
  // Half steps of 0.05 from 0 to 0.45 fill all ten places before the function leaves zero. The
  // call count bounds the work spent on this.
  ROOTS(CountedZeroStretch, 4, RootScan{0, 1, 0.1f, 1e-4f, 1e-6f}, r, n);
  EXPECT_EQ(n, 11);
  EXPECT_LT(gCalls, 100);
  // n still holds 11 from the scan before, so ROOTS must set it to 1 even when it scans nothing.
  ROOTS(Zero, 4, RootScan{0, 1, 0.0f, 1e-4f, 1e-6f}, r, n);  // no step: no scan
  EXPECT_EQ(n, 1);
}

}  // namespace
