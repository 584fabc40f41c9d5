// Numeric routines: guarded trigonometric functions, the 2x2 and N x N
// linear solvers and the root scan.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "calclib.h"

namespace calclib {

float TANGR(const float& X) {
  float c = std::cos(X);
  if (c > -1.0e-7f && c < 0.0f) c = -1.0e-8f;
  if (c > 0.0f && c < 1.0e-8f) c = 1.0e-8f;
  return std::sin(X) / c;
}

namespace {

// 1 - X^2, kept away from zero near X = +-1.
float GuardedCosineSquare(float x) {
  float t = 1.0f - x * x;
  if (t > -1.0e-4f && t < 1.0e-4f) t = 1.0e-8f;
  return t;
}

}  // namespace

float ASINR(const float& X) { return std::atan(X / std::sqrt(GuardedCosineSquare(X))); }

float ACOSR(const float& X) {
  constexpr float kRightAngle = 1.5708f;
  return kRightAngle - std::atan(X / std::sqrt(GuardedCosineSquare(X)));
}

void SOLV2(const float (&A)[4], const float (&B)[2], float (&X)[2]) {
  const float d = A[3] * A[0] - A[2] * A[1];
  const float x1 = (B[0] * A[3] - B[1] * A[2]) / d;
  const float x2 = (B[1] * A[0] - B[0] * A[1]) / d;
  X[0] = x1;
  X[1] = x2;
}

void GAUSS(std::span<float> A, std::span<float> B, const std::int32_t& N, std::int32_t& KS) {
  const std::int32_t n = N;
  KS = 0;
  if (n <= 0) return;
  const auto size = static_cast<std::size_t>(n);
  if (A.size() < size * size || B.size() < size) throw std::length_error("GAUSS: arrays smaller than N");
  // Element (i, j), counted from 1, of the column-stored matrix.
  auto a = [&](std::int32_t i, std::int32_t j) -> float& {
    return A[static_cast<std::size_t>(i - 1) + size * static_cast<std::size_t>(j - 1)];
  };
  auto b = [&](std::int32_t i) -> float& { return B[static_cast<std::size_t>(i - 1)]; };
  for (std::int32_t j = 1; j <= n; ++j) {
    std::int32_t pivotRow = j;
    float biggest = std::fabs(a(j, j));
    for (std::int32_t i = j + 1; i <= n; ++i) {
      if (std::fabs(a(i, j)) > biggest) {
        biggest = std::fabs(a(i, j));
        pivotRow = i;
      }
    }
    if (!(biggest > 0.0f)) {
      KS = 1;
      return;
    }
    const float pivot = a(pivotRow, j);
    for (std::int32_t k = j; k <= n; ++k) {
      std::swap(a(j, k), a(pivotRow, k));
      a(j, k) /= pivot;
    }
    std::swap(b(j), b(pivotRow));
    b(j) /= pivot;
    if (j == n) break;
    for (std::int32_t i = j + 1; i <= n; ++i) {
      for (std::int32_t k = j + 1; k <= n; ++k) a(i, k) -= a(i, j) * a(j, k);
      b(i) -= b(j) * a(i, j);
    }
  }
  for (std::int32_t j = 1; j <= n - 1; ++j) {
    const std::int32_t r = n - j;
    for (std::int32_t k = n; k >= r + 1; --k) b(r) -= a(r, k) * b(k);
  }
  KS = 0;
}

namespace {

// Bisection of the bracket (x1, x2), y1 being the value at x1 and the value
// at x2 of the other sign: halves it until it is narrower than ex or the
// function's magnitude at its middle is below ey.
float Bisect(ModelFunction F, float x1, float x2, float y1, float ex, float ey) {
  for (;;) {
    const float xm = (x1 + x2) / 2.0f;
    if (std::fabs(x1 - xm) < ex || xm == x1 || xm == x2) return xm;
    float x = xm, ym = 0;
    F(x, ym);
    if (std::fabs(ym) < ey) return xm;
    if (y1 * ym < 0.0f) {
      x2 = xm;
    } else {
      x1 = xm;
      y1 = ym;
    }
  }
}

}  // namespace

void ROOTS(ModelFunction F, const std::int32_t& M, const RootScan& PAR, std::span<float> R, std::int32_t& N) {
  (void)M;  // accepted, not read
  const RootScan scan = PAR;
  const float a = scan.start, b = scan.end, h = scan.step;
  const float ex = scan.argTolerance, ey = scan.valueTolerance;
  const auto capacity = static_cast<std::int32_t>(std::min<std::size_t>(R.size(), kMaxRoots));
  N = 1;
  if (!(h > 0.0f) || !std::isfinite(a) || !std::isfinite(b)) return;
  // The scan covers [a, b] to its end: a last step shorter than h is
  // examined too, and no point beyond b is taken as a root.
  float x1 = a;
  while (N - 1 < capacity && x1 <= b) {
    float x = x1, y1 = 0;
    F(x, y1);
    float root = x1;
    if (!(std::fabs(y1) < ey)) {
      const float x2 = std::min(x1 + h, b);
      if (!(x2 > x1)) return;  // x1 is b itself: the interval is done
      float y2 = 0;
      x = x2;
      F(x, y2);
      if (std::fabs(y2) < ey) {
        root = x2;
      } else if (y1 * y2 < 0.0f) {
        root = Bisect(F, x1, x2, y1, ex, ey);
      } else {
        if (x2 >= b) return;
        x1 = x2;
        continue;
      }
    }
    R[static_cast<std::size_t>(N - 1)] = root;
    ++N;
    x1 = root + h / 2.0f;
  }
}

}  // namespace calclib
