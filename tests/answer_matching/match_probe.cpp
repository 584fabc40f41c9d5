// Reads lines "pattern<TAB>answer" (CP866 bytes) from standard input and
// writes one line per input line: 1 when the pattern matches the answer,
// 0 when it does not. Used by the regular-expression comparison.
#include <algorithm>
#include <iostream>
#include <string>

#include "answer_matching.h"

namespace {

shell::Text80 TextOf(const std::string& bytes) {
  shell::Text80 text = shell::BlankText80();
  std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), shell::kLineWidth), text.begin());
  return text;
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      std::cerr << "line without a tab: " << line << "\n";
      return 2;
    }
    const bool matches = shell::MatchAnswerPattern(TextOf(line.substr(0, tab)), TextOf(line.substr(tab + 1)),
                                                   shell::StandardPatternCharacters());
    std::cout << (matches ? '1' : '0') << '\n';
  }
  return 0;
}
