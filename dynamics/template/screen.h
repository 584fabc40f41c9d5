// The dynamics programs' names for the shared screen helpers and number
// fields, and the bell they ring.
#pragma once

#include "number_text.h"
#include "screen_text.h"

namespace dynamics {

using calcprog::AskReal;
using calcprog::AskToCorrect;
using calcprog::AskYes;
using calcprog::Blanks;
using calcprog::Cp;
using calcprog::Fixed;
using calcprog::Integer;
using calcprog::Show;

// The bell with the usual short pause.
void Bell();

}  // namespace dynamics
