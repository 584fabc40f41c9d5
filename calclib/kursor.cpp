/*
 * Sends a bare cursor move through PLI; row 0 sends nothing.
 */
#include "calclib.h"

namespace calclib {

void KURSOR(const std::int32_t& ROW, const std::int32_t& COL) {
  if (ROW != 0) PLI("$", ROW, COL, "$", "$");
}

}  // namespace calclib
