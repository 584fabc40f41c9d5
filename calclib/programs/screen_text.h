// Small helpers over the calculation library's console for the system's
// texts, which stand in the source as UTF-8 literals and reach the console
// as CP866 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace calcprog {

// The CP866 bytes of a UTF-8 text.
std::string Cp(std::string_view utf8);

// Shows a text at ROW, COL.
void Show(std::int32_t row, std::int32_t col, std::string_view utf8);

// A real typed after `prompt` at ROW, COL, without limits.
float AskReal(std::string_view prompt, std::int32_t row, std::int32_t col);

// A yes/no question ("Y:N"); true for Y.
bool AskYes(std::string_view question, std::int32_t row, std::int32_t col);

// The request that follows every refused value.
inline constexpr std::string_view kCorrectIt = "исправьте, пожалуйста, ошибку и повторите ввод";

// kCorrectIt at ROW, COL.
void AskToCorrect(std::int32_t row, std::int32_t col = 18);

// The longest file name the student may type.
inline constexpr std::int32_t kFileNameLimit = 13;

// A file name typed at ROW, COL with an empty prompt: at most `limit`
// characters, trimmed of blanks. A '$' line (the authors' screen) is asked
// again; an empty line gets the library's input error and is asked again.
// CP866 bytes.
std::string AskFileName(std::int32_t row, std::int32_t col, std::int32_t limit = kFileNameLimit);

// Ends the program through the console (which restores the terminal) with
// the exit status.
[[noreturn]] void EndProgram(int status);

// Ends the program (status 1) after a file of the student's could not be
// created or written: `message` (UTF-8) followed by the file's name (CP866)
// and `after` (UTF-8) at ROW, COL, and the host's reason on the row below,
// both in the error colour on rows cleared first.
[[noreturn]] void EndOnFileFailure(std::int32_t row, std::int32_t col, std::string_view message,
                                   std::string_view cp866Name, std::string_view after,
                                   std::string_view reason);

}  // namespace calcprog
