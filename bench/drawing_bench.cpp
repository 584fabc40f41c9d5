// The graphics kernel's cost on the stand-in PC: filling and clearing a
// 640 x 480 16-colour page and drawing 10,000 lines, with the time per pixel.
#include <chrono>
#include <cstdio>
#include <functional>

#include "pc/machine.h"
#include "toolkit/drawing.h"
#include "toolkit/kernel.h"
#include "toolkit/toolkit_state.h"

namespace {

// Runs work once and prints its total time and the time per pixel. The pixel count is the divisor
// of the last figure, so it must not be zero.
void Measure(const char* what, long pixels, const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-34s %10.3f ms %12ld pixels %8.2f ns/pixel\n", what, seconds * 1e3, pixels,
              seconds * 1e9 / double(pixels));
}

}  // namespace

int main() {
  pc::Settings settings;
  pc::TheMachine().PowerOn(settings);
  toolkit::TheToolkit() = toolkit::ToolkitState{};
  if (toolkit::SetVideoMode(0x12) != 0) return 1;
  // One page is 307,200 pixels, so each of the two twenty-pass runs below is charged with
  // 6,144,000.
  constexpr long kPage = 640L * 480L;
  Measure("ClearScreen x 20", 20 * kPage, [] {
    for (int i = 0; i < 20; ++i) toolkit::ClearScreen(std::uint16_t(i % 16));
  });
  Measure("FillRectangle 640x480 x 20", 20 * kPage, [] {
    for (int i = 0; i < 20; ++i) {
      toolkit::SetForeground(std::uint16_t(i % 16));
      toolkit::FillRectangle(0, 0, 640, 480);
    }
  });
  // Counted before the timed run, so this arithmetic stays out of the measured time.
  long linePixels = 0;
  for (int i = 0; i < 10000; ++i) {
    // These four formulas must stay equal to the arguments of DrawLine below, or the time per
    // pixel is divided by the wrong count. For i = 1 the line runs from (37, 91) to (353, 229) and
    // counts max(316, 138) + 1 = 317 pixels.
    int x0 = (i * 37) % 640, y0 = (i * 91) % 480, x1 = (i * 53 + 300) % 640, y1 = (i * 29 + 200) % 480;
    linePixels += std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
  }
  Measure("DrawLine x 10000", linePixels, [] {
    for (int i = 0; i < 10000; ++i) {
      toolkit::SetForeground(std::uint16_t(i % 16));
      toolkit::DrawLine((i * 37) % 640, (i * 91) % 480, (i * 53 + 300) % 640, (i * 29 + 200) % 480);
    }
  });
  return 0;
}
