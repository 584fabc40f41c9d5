/*
 * Reads a real through RINPU within 16-bit limits and rounds it, so 2.5 gives 3 and -2.5 gives -3.
 * Equal limits are replaced by the widest range, since RINPU would take them as no check.
 */
#include "calclib.h"

namespace calclib {

std::int32_t JINPU(std::string_view PROMPT, const std::int32_t& ROW, const std::int32_t& COL,
                   const std::int32_t& MIN, const std::int32_t& MAX) {
  const auto min16 = static_cast<std::int16_t>(static_cast<std::uint16_t>(MIN));
  const auto max16 = static_cast<std::int16_t>(static_cast<std::uint16_t>(MAX));
  float lower = -32767.0f, upper = 32766.0f;
  if (min16 != max16) {
    lower = min16;
    upper = max16;
  }
  const float x = RINPU(PROMPT, ROW, COL, lower, upper);
  // Rounded to the nearest integer, halves away from zero.
  return static_cast<std::int32_t>(x >= 0 ? x + 0.5f : x - 0.5f);
}

}  // namespace calclib
