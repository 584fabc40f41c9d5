// The mouse driver interface (interrupt 33h). No front end provides a
// mouse yet, so the machine behaves as one without a driver.
#include "services.h"

namespace pc {

void MouseService(Machine& m, Regs& r) {
  (void)m;
  // No mouse driver is loaded: the reset call says so, and every other
  // call returns with the registers as they were.
  if (r.ax == 0x0000) {
    r.ax = 0;
    r.bx = 0;
  }
}

}  // namespace pc
