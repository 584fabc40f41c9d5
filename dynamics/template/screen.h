// Small wrappers over the calculation library's console routines for the
// system's texts, which stand in the source as UTF-8 literals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dynamics {

// The CP866 bytes of a UTF-8 text.
std::string Cp(std::string_view utf8);

// Shows a text at ROW, COL.
void Show(std::int32_t row, std::int32_t col, std::string_view utf8);

// A real typed after `prompt` at ROW, COL, without limits.
float AskReal(std::string_view prompt, std::int32_t row, std::int32_t col);

// A yes/no question ("Y:N"); true for Y.
bool AskYes(std::string_view question, std::int32_t row, std::int32_t col);

// The bell with the usual short pause.
void Bell();

// "исправьте, пожалуйста, ошибку и повторите ввод" at ROW, column 18.
void AskToCorrect(std::int32_t row);

}  // namespace dynamics
