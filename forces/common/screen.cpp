#include "screen.h"

#include <array>
#include <cstdlib>

#include "calclib.h"
#include "console.h"
#include "cp866.h"

namespace forces {

std::string Cp(std::string_view utf8) { return cp866::Text(utf8); }

void Put(std::int32_t row, std::int32_t col, std::string_view utf8) {
  calclib::PLI(Cp(utf8), row, col, "", "");
}

void PutCorrectPlease(std::int32_t row) {
  Put(row, 18, "исправьте, пожалуйста, ошибку и повторите ввод");
}

bool AskYes(std::string_view promptUtf8, std::int32_t row, std::int32_t col) {
  return calclib::INREP(Cp(promptUtf8), "Y:N", row, col) == 1;
}

void AskEnter(std::string_view promptUtf8, std::int32_t row, std::int32_t col) {
  calclib::INREP(Cp(promptUtf8), " ", row, col);
}

namespace {

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string ReadFileName(std::int32_t row, std::int32_t col) {
  while (true) {
    std::array<char, 14> field{};
    std::int32_t length = 0;
    calclib::RLINE("", field, length, ' ', row, col, 14);
    const int shown = length < 0 ? 0 : (length > 13 ? 13 : length);
    std::string name = Trimmed(std::string_view(field.data(), shown));
    if (!name.empty()) return name;
    calclib::ERROR(0);
    calclib::CLRSTR(row, col, 14);
  }
}

void EndWithFileError(std::string_view utf8Before, std::string_view cp866Name,
                      std::string_view utf8After) {
  calclib::SETCOL(3);
  calclib::PLI(Cp(utf8Before), 24, 2, cp866Name, Cp(utf8After));
  calclib::BEL(3, 2);
  calclib::SETCOL(0);
  calclib::CurrentConsole().End(1);
  std::abort();  // End does not return
}

}  // namespace forces
