// The force programs' names for the shared screen helpers, and the two
// screens only they use.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen_text.h"

namespace forces {

using calcprog::AskFileName;
using calcprog::AskReal;
using calcprog::AskToCorrect;
using calcprog::AskYes;
using calcprog::Cp;
using calcprog::Show;

// "для продолжения нажмите Enter" at ROW, COL, waiting for Enter.
void AskEnter(std::string_view promptUtf8, std::int32_t row, std::int32_t col);

// Shows a file failure on row 21 and the host's reason on row 22 in red and
// ends the program with status 1.
[[noreturn]] void EndWithFileError(std::string_view utf8Before, std::string_view cp866Name,
                                   std::string_view utf8After, std::string_view reason);

}  // namespace forces
