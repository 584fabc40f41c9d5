#include <array>

#include "calclib.h"
#include "console.h"
#include "cp866.h"

namespace calclib {

namespace {

// The screen that a line beginning with '$' shows instead of being taken.
void ShowAuthors() {
  static const std::string kLines[] = {
      cp866::Text("РАСЧЕТНЫЕ ПРОГРАММЫ КУРСОВОГО ПРОЕКТА"),
      cp866::Text("по теории механизмов и машин"),
      cp866::Text("Разработка: кафедра теории механизмов и машин"),
      cp866::Text("Продолжайте ввод"),
  };
  CLRPAG();
  PLI(kLines[0], 9, 22, "$", "$");
  PLI(kLines[1], 12, 26, "$", "$");
  PLI(kLines[2], 14, 18, "$", "$");
  PLI(kLines[3], 16, 32, "$", "$");
}

}  // namespace

void RLINE(std::string_view PROMPT, std::span<char> DEST, std::int32_t& LEN, const char& TERM,
           const std::int32_t& ROW, const std::int32_t& COL, const std::int32_t& MAX) {
  static const std::string kTooLong = cp866::Text("ДOПУCTИMO HE БOЛEE");
  static const std::string kSigns = cp866::Text(" ЗHAKOB");
  const std::int32_t row = ROW, col = COL, max = MAX;
  const char term = TERM;
  SETCOL(2);
  PLI(PROMPT, row, col, "$", "$");
  for (;;) {
    std::string typed;
    const ReadStatus status = CurrentConsole().ReadLine(typed);
    if (status == ReadStatus::kEndOfInput) {
      PliFirstOutput() = 0;
      EXIT();
    }
    if (status == ReadStatus::kLine) {
      std::array<char, 80> line;
      line.fill(' ');
      typed.copy(line.data(), line.size());
      if (line[0] == '$') {
        ShowAuthors();
        return;
      }
      PliFirstOutput() = 0;
      SETCOL(1);
      std::int32_t length = 1;  // a line of blanks counts as one character
      for (std::int32_t i = 79; i >= 1; --i) {
        if (line[static_cast<std::size_t>(i - 1)] != ' ') {
          length = i;
          break;
        }
      }
      LEN = length;
      if (max == 0 || max == 80 || length < max) {
        // The buffer receives the line and, after it, the terminator; a
        // caller's buffer shorter than that gets what fits.
        for (std::int32_t i = 0; i <= length && static_cast<std::size_t>(i) < DEST.size(); ++i) {
          DEST[static_cast<std::size_t>(i)] = i < length ? line[static_cast<std::size_t>(i)] : term;
        }
        return;
      }
      SETCOL(3);
      PRIJ(kTooLong, max - 1, kSigns, 24, 2);
      BEL(3, 2);
      SETCOL(1);
      CLRSTR(24, 0, 0);
    } else {
      ERROR(0);
    }
    // Blank what was typed; the cursor stands after the prompt again.
    CLRSTR(row, col + LENSYM(PROMPT, '\0'), LEN);
  }
}

}  // namespace calclib
