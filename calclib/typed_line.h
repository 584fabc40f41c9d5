// How a line that did not come from the keyboard is made to look typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calclib {

// Most characters the line editor takes on one line.
inline constexpr std::size_t kTypedLineLimit = 80;

// The line as the line editor would have taken it from the same keys: control
// characters dropped, at most kTypedLineLimit characters. A Ctrl-Z (1Ah) ends
// the input, as it does at the keyboard: then nothing is returned.
std::optional<std::string> AsTyped(std::string_view cp866Line);

}  // namespace calclib
