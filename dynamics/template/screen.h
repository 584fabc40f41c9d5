// The dynamics programs' names for the shared screen helpers and number
// fields, and the two console wrappers only they use.
#pragma once

#include <cstdint>
#include <string_view>

#include "number_text.h"
#include "screen_text.h"

namespace dynamics {

using calcprog::AskToCorrect;
using calcprog::AskYes;
using calcprog::Blanks;
using calcprog::Cp;
using calcprog::Fixed;
using calcprog::Integer;
using calcprog::Show;

// A real typed after `prompt` at ROW, COL, without limits.
float AskReal(std::string_view prompt, std::int32_t row, std::int32_t col);

// The bell with the usual short pause.
void Bell();

}  // namespace dynamics
