#include "calclib.h"

namespace calclib {

std::int32_t LENSYM(std::string_view TEXT, const char& CH) {
  // The end of the caller's text counts as its NUL.
  for (std::int32_t i = 0; i < 80; ++i) {
    if (static_cast<std::size_t>(i) >= TEXT.size()) return CH == '\0' ? i : 80;
    const char ch = TEXT[static_cast<std::size_t>(i)];
    if (CH == '\0' ? (ch == '\0' || ch == '$') : ch == CH) return i;
  }
  return 80;
}

}  // namespace calclib
