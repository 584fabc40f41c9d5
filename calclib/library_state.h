// The state the library keeps between calls, gathered in one place.
#pragma once

#include <array>
#include <cstdint>

namespace calclib {

class Console;

struct LibraryState {
  // 1 once PLI has written since the screen was cleared or a line was read.
  std::int32_t pliFirstOutput = 0;
  // RINPU's number field and its length, kept for a '$' line.
  std::array<char, 16> rinpuField{};
  std::int32_t rinpuLength = 0;
  // INREP's reply and its length, kept for a '$' line.
  std::array<char, 20> inrepReply{};
  std::int32_t inrepLength = 0;
  // The console installed by a test; nullptr: standard input and output.
  Console* console = nullptr;
};

LibraryState& State();

}  // namespace calclib
