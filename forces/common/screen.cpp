#include "screen.h"

#include "calclib.h"

namespace forces {

void AskEnter(std::string_view promptUtf8, std::int32_t row, std::int32_t col) {
  calclib::INREP(Cp(promptUtf8), " ", row, col);
}

void EndWithFileError(std::string_view utf8Before, std::string_view cp866Name,
                      std::string_view utf8After) {
  calclib::SETCOL(3);
  calclib::PLI(Cp(utf8Before), 24, 2, cp866Name, Cp(utf8After));
  calclib::BEL(3, 2);
  calclib::SETCOL(0);
  calcprog::EndProgram(1);
}

}  // namespace forces
