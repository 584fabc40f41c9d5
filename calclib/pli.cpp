#include <algorithm>
#include <charconv>
#include <string>

#include "calclib.h"
#include "console.h"

namespace calclib {

void PLI(std::string_view T1, const std::int32_t& ROW, const std::int32_t& COL, std::string_view T2,
         std::string_view T3) {
  const std::int32_t row = ROW;  // read before anything is written
  const std::int32_t col = COL;
  // The cursor move (at most "\x1b[24;80H") and three texts of at most 80
  // characters each.
  char record[8 + 3 * 80];
  char* end = record;
  if (row != 0) {
    *end++ = '\x1b';
    *end++ = '[';
    end = std::to_chars(end, record + 8, std::clamp(row, 1, 24)).ptr;
    *end++ = ';';
    end = std::to_chars(end, record + 8, std::clamp(col, 1, 80)).ptr;
    *end++ = 'H';
  }
  for (std::string_view text : {T1, T2, T3}) {
    const std::size_t length = static_cast<std::size_t>(LENSYM(text, '\0'));
    end = std::copy_n(text.data(), length, end);
  }
  if (end == record) return;
  // The record is sent without a line end before or after it.
  CurrentConsole().Write(std::string_view(record, static_cast<std::size_t>(end - record)));
  PliFirstOutput() = 1;
}

}  // namespace calclib
