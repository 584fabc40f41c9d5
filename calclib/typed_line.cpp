/*
 * Filters a CP866 line byte by byte; past the limit bytes are dropped, but a later 1Ah still
 * counts.
 */
#include "typed_line.h"

namespace calclib {

std::optional<std::string> AsTyped(std::string_view cp866Line) {
  std::string out;
  for (char ch : cp866Line) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte == 0x1A) return std::nullopt;
    if (byte < 0x20 || byte == 0x7F) continue;
    if (out.size() < kTypedLineLimit) out += ch;
  }
  return out;
}

}  // namespace calclib
