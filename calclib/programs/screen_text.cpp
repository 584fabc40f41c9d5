#include "screen_text.h"

#include <array>
#include <cstdlib>

#include "calclib.h"
#include "console.h"
#include "cp866.h"

namespace calcprog {
namespace {

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string Cp(std::string_view utf8) { return cp866::Text(utf8); }

void Show(std::int32_t row, std::int32_t col, std::string_view utf8) {
  // A text of a few lines is converted on the stack.
  char bytes[512];
  if (utf8.size() > sizeof bytes) {
    calclib::PLI(Cp(utf8), row, col, "", "");
    return;
  }
  calclib::PLI(std::string_view(bytes, cp866::FromUtf8Into(utf8, bytes)), row, col, "", "");
}

float AskReal(std::string_view prompt, std::int32_t row, std::int32_t col) {
  const float noLimits = 0.0f;
  return calclib::RINPU(Cp(prompt), row, col, noLimits, noLimits);
}

bool AskYes(std::string_view question, std::int32_t row, std::int32_t col) {
  return calclib::INREP(Cp(question), "Y:N", row, col) == 1;
}

void AskToCorrect(std::int32_t row, std::int32_t col) { Show(row, col, kCorrectIt); }

std::string AskFileName(std::int32_t row, std::int32_t col, std::int32_t limit) {
  std::array<char, 81> line{};
  while (true) {
    // RLINE leaves the length alone after a '$' line (the authors' screen).
    const std::int32_t noLine = -1;
    std::int32_t length = noLine;
    calclib::RLINE("", line, length, ' ', row, col, limit + 1);
    if (length == noLine) continue;
    std::string name = Trimmed(std::string_view(line.data(), static_cast<std::size_t>(length)));
    if (!name.empty()) return name;
    // An empty line names no file: say so and ask again.
    calclib::ERROR(0);
    calclib::CLRSTR(row, col, length);
  }
}

void EndOnFileFailure(std::int32_t row, std::int32_t col, std::string_view message,
                      std::string_view cp866Name, std::string_view after, std::string_view reason) {
  const std::int32_t first = 1, toTheEnd = 0;
  // The host's reason (an English text of the system) as far as one row holds it.
  constexpr std::size_t kReasonWidth = 78;
  std::string reasonText = "(" + std::string(reason) + ")";
  if (reasonText.size() > kReasonWidth) reasonText.resize(kReasonWidth);
  calclib::SETCOL(1);
  calclib::CLRSTR(row, first, toTheEnd);
  calclib::CLRSTR(row + 1, first, toTheEnd);
  calclib::SETCOL(3);
  calclib::PLI(Cp(message), row, col, std::string(cp866Name), Cp(after));
  calclib::PLI(cp866::FromUtf8(reasonText), row + 1, col, "", "");
  calclib::BEL(2, 2);
  calclib::SETCOL(0);
  EndProgram(1);
}

void EndProgram(int status) {
  calclib::CurrentConsole().End(status);
  std::exit(status);  // End does not return; this keeps the promise for the compiler
}

}  // namespace calcprog
