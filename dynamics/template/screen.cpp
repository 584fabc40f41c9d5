#include "screen.h"

#include "calclib.h"
#include "cp866.h"

namespace dynamics {

std::string Cp(std::string_view utf8) { return cp866::Text(utf8); }

void Show(std::int32_t row, std::int32_t col, std::string_view utf8) {
  calclib::PLI(Cp(utf8), row, col, "", "");
}

float AskReal(std::string_view prompt, std::int32_t row, std::int32_t col) {
  return calclib::RINPU(Cp(prompt), row, col, 0.0f, 0.0f);
}

bool AskYes(std::string_view question, std::int32_t row, std::int32_t col) {
  return calclib::INREP(Cp(question), "Y:N", row, col) == 1;
}

void Bell() { calclib::BEL(1, 2); }

void AskToCorrect(std::int32_t row) {
  Show(row, 18, "исправьте, пожалуйста, ошибку и повторите ввод");
}

}  // namespace dynamics
