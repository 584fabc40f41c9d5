/*
 * Wraps two shared screen calls for the force programs, converting the Enter prompt to CP866 and
 * fixing the place of file failures.
 */
#include "screen.h"

#include "calclib.h"

namespace forces {

void AskEnter(std::string_view promptUtf8, std::int32_t row, std::int32_t col) {
  calclib::INREP(Cp(promptUtf8), " ", row, col);
}

void EndWithFileError(std::string_view utf8Before, std::string_view cp866Name, std::string_view utf8After,
                      std::string_view reason) {
  calcprog::EndOnFileFailure(21, 2, utf8Before, cp866Name, utf8After, reason);
}

}  // namespace forces
