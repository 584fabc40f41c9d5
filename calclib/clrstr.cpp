/*
 * Overwrites 1 to 79 characters with blanks, or sends the erase-to-line-end sequence for other
 * lengths.
 */
#include "calclib.h"

namespace calclib {

void CLRSTR(const std::int32_t& ROW, const std::int32_t& COL, const std::int32_t& LEN) {
  const std::int32_t row = ROW, col = COL, len = LEN;
  if (row == 0) return;
  if (len > 0 && len < 80) {
    WLINE(' ', len, row, col);
    KURSOR(row, col);
  } else {
    PLI("\x1b[K", row, col, "$", "$");
  }
}

}  // namespace calclib
