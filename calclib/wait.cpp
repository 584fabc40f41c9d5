#include "calclib.h"
#include "console.h"

namespace calclib {

// Length of one pass of the pause loop. The loop used to spin for a pass
// count and lasted microseconds on today's processors; a pass is now a fixed
// time, so BEL(3, 2) keeps a message on the screen for about a second.
constexpr std::int64_t kPassMilliseconds = 3;

void WAIT(const std::int32_t& N, const std::int32_t& K) {
  if (N == 0) return;
  const std::int64_t n = N;
  std::int64_t counter = n * 10;
  if (K == 1)
    counter = n;
  else if (K == 2)
    counter = n * 100;
  else if (K == 3)
    counter = n * 6000;
  const std::int64_t passes = counter >= 0 ? counter + 1 : 1;
  CurrentConsole().Pause(passes * kPassMilliseconds);
}

}  // namespace calclib
