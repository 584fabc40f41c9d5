/*
 * Builds a run of one character, at most 80 long, and passes it to PLI for display.
 */
#include <algorithm>
#include <string>

#include "calclib.h"

namespace calclib {

void WLINE(const char& CH, const std::int32_t& N, const std::int32_t& ROW, const std::int32_t& COL) {
  if (N <= 0) return;
  const std::string line(static_cast<std::size_t>(std::min(N, 80)), CH);
  PLI(line, ROW, COL, "$", "$");
}

}  // namespace calclib
