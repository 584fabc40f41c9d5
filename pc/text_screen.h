// The text page the display shows, read from video memory the way the
// adapter scans it out (mode, display start and hardware cursor), shared by
// the front ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

class Machine;

struct TextScreen {
  static constexpr int kRows = 25, kColumns = 80;
  std::array<std::uint8_t, kRows * kColumns> chars{};  // CP866
  std::array<std::uint8_t, kRows * kColumns> attrs{};  // background x 16 + foreground
  int columns = 80;                                    // of the mode; cells beyond are blank
  bool graphics = false;                               // a graphics mode is shown (cells are blank)
  bool cursorVisible = false;
  int cursorRow = 0, cursorColumn = 0;
  std::uint8_t cursorStart = 0, cursorEnd = 0;  // scan lines
  bool operator==(const TextScreen&) const = default;
};

TextScreen ReadShownScreen(Machine& m);

// The screen as the headless screen file holds it: the title line, 25 lines
// of 80 characters in UTF-8, then 25 lines of 80 attribute bytes in hex.
std::string FormatScreenDump(const TextScreen& screen, const std::string& title);

// The same into `out` without allocating (safe in a signal handler);
// returns the bytes written, 0 when `size` is too small.
constexpr std::size_t kScreenDumpMaxBytes = 256 + TextScreen::kRows * (TextScreen::kColumns * 3 + 1) +
                                            TextScreen::kRows * (TextScreen::kColumns * 2 + 1);
std::size_t FormatScreenDumpInto(char* out, std::size_t size, const TextScreen& screen, const char* title);

}  // namespace pc
