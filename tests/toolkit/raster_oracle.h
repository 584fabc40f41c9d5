// An independent rasteriser for the drawing tests: a canvas of pixel values
// with the clip window and the four write modes, lines by Bresenham's rule
// and ellipses by the midpoint rule, each decision taken by evaluating the
// ellipse's implicit function at the midpoint itself.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace oracle {

struct Canvas {
  int width = 0, height = 0;
  std::uint8_t valueMask = 0x0F;  // the bits a pixel holds
  int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
  int writeMode = 0;
  std::vector<std::uint8_t> v;

  Canvas(int w, int h, std::uint8_t mask)
      : width(w),
        height(h),
        valueMask(mask),
        clipRight(w),
        clipBottom(h),
        v(std::size_t(w) * std::size_t(h), 0) {}

  std::uint8_t At(int x, int y) const { return v[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }

  void Put(int x, int y, std::uint8_t colour, int mode) {
    if (x < clipLeft || x >= clipRight || y < clipTop || y >= clipBottom) return;
    std::uint8_t& p = v[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    colour &= valueMask;
    switch (mode) {
      case 0:
        p = colour;
        break;
      case 1:
        p &= colour;
        break;
      case 2:
        p |= colour;
        break;
      default:
        p ^= colour;
        break;
    }
  }
  void Put(int x, int y, std::uint8_t colour) { Put(x, y, colour, writeMode); }
  void Fill(std::uint8_t colour) {
    for (auto& p : v) p = colour & valueMask;
  }
  void Rect(int x, int y, int w, int h, std::uint8_t colour) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) Put(x + i, y + j, colour);
  }
};

// The points of a line: d_major + 1 of them from (x0, y0); the error starts
// at 2 d_minor - d_major, the minor coordinate steps when it is not negative.
template <typename Point>
void Line(int x0, int y0, int x1, int y1, Point point) {
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int stepX = x1 < x0 ? -1 : 1, stepY = y1 < y0 ? -1 : 1;
  if (dx >= dy) {
    int e = 2 * dy - dx;
    for (int i = 0, x = x0, y = y0; i <= dx; ++i, x += stepX) {
      point(x, y);
      if (e >= 0) {
        y += stepY;
        e += 2 * (dy - dx);
      } else {
        e += 2 * dy;
      }
    }
  } else {
    int e = 2 * dx - dy;
    for (int i = 0, x = x0, y = y0; i <= dy; ++i, y += stepY) {
      point(x, y);
      if (e >= 0) {
        x += stepX;
        e += 2 * (dx - dy);
      } else {
        e += 2 * dx;
      }
    }
  }
}

// One quadrant of the ellipse x^2/a^2 + y^2/b^2 = 1 from (a, 0) to (0, b):
// while the curve is steeper than 45 degrees the row steps and the column
// follows when the midpoint (x - 1/2, y + 1) is not inside; then the column
// steps and the row follows when the midpoint (x - 1, y + 1/2) is not outside.
template <typename Step>
void Quadrant(int a, int b, Step step) {
  const long long a2 = 1LL * a * a, b2 = 1LL * b * b;
  // 4 F(x - 1/2, y + 1) and 4 F(x - 1, y + 1/2), F = b^2 x^2 + a^2 y^2 - a^2 b^2.
  auto steepMid = [&](long long x, long long y) {
    return b2 * (2 * x - 1) * (2 * x - 1) + 4 * a2 * (y + 1) * (y + 1) - 4 * a2 * b2;
  };
  auto flatMid = [&](long long x, long long y) {
    return 4 * b2 * (x - 1) * (x - 1) + a2 * (2 * y + 1) * (2 * y + 1) - 4 * a2 * b2;
  };
  long long x = a, y = 0;
  while (a2 * y < b2 * x) {
    step(int(x), int(y));
    if (steepMid(x, y) >= 0) --x;
    ++y;
  }
  while (x >= 0) {
    step(int(x), int(y));
    if (flatMid(x, y) <= 0) ++y;
    --x;
  }
}

// The outline points of the ellipse with centre (cx, cy); each distinct once.
template <typename Point>
void EllipseOutline(int cx, int cy, int a, int b, Point point) {
  Quadrant(a, b, [&](int x, int y) {
    point(cx + x, cy + y);
    if (x) point(cx - x, cy + y);
    if (y) point(cx + x, cy - y);
    if (x && y) point(cx - x, cy - y);
  });
}

// The filled ellipse: each row once, from its widest point.
template <typename Run>
void EllipseFill(int cx, int cy, int a, int b, Run run) {
  int last = -1;
  Quadrant(a, b, [&](int x, int y) {
    if (y == last) return;
    last = y;
    run(cx - x, cy + y, 2 * x + 1);
    if (y) run(cx - x, cy - y, 2 * x + 1);
  });
}

}  // namespace oracle
