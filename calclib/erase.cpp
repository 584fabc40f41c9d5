/*
 * Clears the rest of one row, then whole rows down to 24, and returns the cursor.
 */
#include "calclib.h"

namespace calclib {

void ERASE(const std::int32_t& ROW, const std::int32_t& COL) {
  const std::int32_t row = ROW, col = COL;
  CLRSTR(row, col, 0);
  if (row == 24) return;
  for (std::int32_t r = row + 1; r <= 24; ++r) CLRSTR(r, 1, 0);
  KURSOR(row, col);
}

}  // namespace calclib
