// The answer matcher: a pattern of a branch table against a typed answer.
// Input: the pattern, a line feed, the answer (CP866 bytes, 80 at most each).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "answer_matching.h"

namespace {

shell::Text80 Line(std::string_view text) {
  shell::Text80 line;
  line.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), line.size()), line.begin());
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t cut = input.find('\n');
  std::string_view pattern = input.substr(0, cut);
  std::string_view answer = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
  shell::MatchAnswerPattern(Line(pattern), Line(answer), shell::StandardPatternCharacters());
  return 0;
}
