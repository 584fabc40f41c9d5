// Small helpers for the matching tests: 80-character texts from UTF-8.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "cp866.h"
#include "line_string.h"

namespace shell::testing {

// The CP866 text of a UTF-8 literal, blank-padded (or cut) to 80 characters.
inline Text80 TextOf(std::string_view utf8) {
  const std::string bytes = cp866::Text(utf8);
  Text80 text = BlankText80();
  std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), kLineWidth), text.begin());
  return text;
}

// A line string of the CP866 text of a UTF-8 literal.
inline LineString Line(std::string_view utf8) { return MakeLineString(cp866::Text(utf8)); }

inline std::string Utf8(const LineString& line) { return cp866::ToUtf8(LineView(line)); }

}  // namespace shell::testing
