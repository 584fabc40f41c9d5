// Small helpers over the calculation library's console for the force
// programs: the system's texts stand here as UTF-8 and go out as CP866.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace forces {

// The CP866 bytes of a UTF-8 text.
std::string Cp(std::string_view utf8);

// PLI of one text at ROW, COL.
void Put(std::int32_t row, std::int32_t col, std::string_view utf8);

// The library's message "исправьте, пожалуйста, ошибку и повторите ввод" at ROW, column 18.
void PutCorrectPlease(std::int32_t row);

// A Y/N question (INREP with "Y:N"): true for Y.
bool AskYes(std::string_view promptUtf8, std::int32_t row, std::int32_t col);

// "для продолжения нажмите Enter" at ROW, COL, waiting for Enter.
void AskEnter(std::string_view promptUtf8, std::int32_t row, std::int32_t col);

// Reads a file name with RLINE into a 14-character field (at most 13
// characters) at ROW, COL; blanks around it are dropped. An empty line is
// refused with the library's input error and asked again. CP866 bytes.
std::string ReadFileName(std::int32_t row, std::int32_t col);

// Shows a failure on row 24 in red and ends the program with status 1.
[[noreturn]] void EndWithFileError(std::string_view utf8Before, std::string_view cp866Name,
                                   std::string_view utf8After);

}  // namespace forces
