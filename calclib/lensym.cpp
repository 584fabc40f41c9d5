#include <algorithm>
#include <cstring>

#include "calclib.h"

namespace calclib {

std::int32_t LENSYM(std::string_view TEXT, const char& CH) {
  // The search stops after 80 characters; the end of the caller's text
  // counts as its NUL.
  const std::size_t limit = std::min<std::size_t>(TEXT.size(), 80);
  const char ch = CH;
  if (limit == 0) return ch == '\0' ? 0 : 80;
  const char* text = TEXT.data();
  if (limit <= 16) {
    // A short text: the loop costs less than the library's searches.
    for (std::size_t i = 0; i < limit; ++i) {
      if (ch == '\0' ? (text[i] == '\0' || text[i] == '$') : text[i] == ch)
        return static_cast<std::int32_t>(i);
    }
    return ch == '\0' ? static_cast<std::int32_t>(limit) : 80;
  }
  if (ch != '\0') {
    const void* found = std::memchr(text, ch, limit);
    return found ? static_cast<std::int32_t>(static_cast<const char*>(found) - text) : 80;
  }
  // A NUL or a '$' ends the text.
  std::size_t end = limit;
  if (const void* nul = std::memchr(text, '\0', end))
    end = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
  if (const void* dollar = std::memchr(text, '$', end))
    end = static_cast<std::size_t>(static_cast<const char*>(dollar) - text);
  return static_cast<std::int32_t>(end);
}

}  // namespace calclib
