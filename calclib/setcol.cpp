#include "calclib.h"

namespace calclib {

void SETCOL(const std::int32_t& K) {
  // Each a complete attribute sequence of ten characters.
  static constexpr std::string_view kColours[] = {
      "\x1b[37;40;0m",  // white on black
      "\x1b[37;44;1m",  // bright white on blue: the working colour
      "\x1b[37;42;1m",  // bright white on green: typed input
      "\x1b[37;41;1m",  // bright white on red: errors
  };
  if (K < 0 || K > 3) return;
  PROM(10, kColours[K]);
}

}  // namespace calclib
