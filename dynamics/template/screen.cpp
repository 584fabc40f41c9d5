#include "screen.h"

#include "calclib.h"

namespace dynamics {

float AskReal(std::string_view prompt, std::int32_t row, std::int32_t col) {
  return calclib::RINPU(Cp(prompt), row, col, 0.0f, 0.0f);
}

void Bell() { calclib::BEL(1, 2); }

}  // namespace dynamics
