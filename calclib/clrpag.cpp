/*
 * Resets the first-output flag, selects the working colour and clears everything.
 */
#include "calclib.h"
#include "console.h"

namespace calclib {

void CLRPAG() {
  PliFirstOutput() = 0;
  SETCOL(1);
  PLI("\x1b[2J", 1, 1, "$", "$");
}

}  // namespace calclib
