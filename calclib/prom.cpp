/*
 * Writes the first N bytes of TEXT, or nothing when N is zero or negative.
 */
#include <algorithm>

#include "calclib.h"
#include "console.h"

namespace calclib {

void PROM(const std::int32_t& N, std::string_view TEXT) {
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(N, 0)), TEXT.size());
  if (count > 0) CurrentConsole().Write(TEXT.substr(0, count));
}

}  // namespace calclib
