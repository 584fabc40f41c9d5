/*
 * Rings the bell by passing 1 and 2 to calclib's BEL.
 */
#include "screen.h"

#include "calclib.h"

namespace dynamics {

void Bell() { calclib::BEL(1, 2); }

}  // namespace dynamics
