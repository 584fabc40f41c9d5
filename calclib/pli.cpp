#include <algorithm>
#include <string>

#include "calclib.h"
#include "console.h"

namespace calclib {

void PLI(std::string_view T1, const std::int32_t& ROW, const std::int32_t& COL, std::string_view T2,
         std::string_view T3) {
  const std::int32_t row = ROW;  // read before anything is written
  const std::int32_t col = COL;
  std::string record;
  if (row != 0) {
    record +=
        "\x1b[" + std::to_string(std::clamp(row, 1, 24)) + ";" + std::to_string(std::clamp(col, 1, 80)) + "H";
  }
  for (std::string_view text : {T1, T2, T3}) {
    record.append(text.substr(0, static_cast<std::size_t>(LENSYM(text, '\0'))));
  }
  if (record.empty()) return;
  // The record is sent without a line end before or after it.
  CurrentConsole().Write(record);
  PliFirstOutput() = 1;
}

}  // namespace calclib
