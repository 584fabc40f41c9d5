/*
 * Sounds the bell, then pauses only when N is not zero.
 */
#include "calclib.h"

namespace calclib {

void BEL(const std::int32_t& N, const std::int32_t& K) {
  PROM(1, "\a");
  if (N != 0) WAIT(N, K);
}

}  // namespace calclib
