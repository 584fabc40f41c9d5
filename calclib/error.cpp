/*
 * Shows an error in colour 3, rings and pauses so it can be read, then selects colour 1 before the
 * row is cleared.
 */
#include "calclib.h"
#include "cp866.h"

namespace calclib {

void ERROR(const std::int32_t& N) {
  static const std::string kNumbered = cp866::Text("OШИБKA HOMEP - ");
  static const std::string kInput = cp866::Text(" - OШИБKA BBOДA - ");
  const std::int32_t n = N;
  SETCOL(3);
  if (n != 0) {
    PRIJ(kNumbered, n, "$", 24, 10);
  } else {
    PLI(kInput, 24, 10, "$", "$");
  }
  BEL(2, 2);
  SETCOL(1);
  CLRSTR(24, 1, 0);
}

}  // namespace calclib
