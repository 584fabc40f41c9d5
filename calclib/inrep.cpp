/*
 * Asks until a reply picks one item of a colon-separated list whose items may hold comma-separated
 * alternatives. List and reply are both capitalised, so the case of Latin letters does not matter.
 * A refused reply brings the error line, is wiped from the screen and is asked for again.
 */
#include <algorithm>
#include <string>

#include "calclib.h"
#include "library_state.h"

namespace calclib {

namespace {

char LatinCapital(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// Score of one alternative: the reply equal to it scores its length + 1, a
// proper prefix of it (an abbreviation) its length, anything else 0.
std::int32_t AlternativeScore(std::string_view alternative, std::string_view reply) {
  if (alternative.size() < reply.size() || alternative.substr(0, reply.size()) != reply) return 0;
  const auto length = static_cast<std::int32_t>(reply.size());
  // The extra point lets a full match beat an abbreviation: with A:AB the reply A scores 2 and 1,
  // and item 1 is chosen.
  return alternative.size() == reply.size() ? length + 1 : length;
}

// The item of `list` that `reply` chooses, 0 when none or more than one.
std::int32_t ChooseItem(std::string_view list, std::string_view reply) {
  std::int32_t best = 0, result = 0, number = 0;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view item = list.substr(start, end - start);
    ++number;
    std::int32_t score = 0;
    std::size_t from = 0;
    while (from <= item.size()) {
      std::size_t comma = item.find(',', from);
      if (comma == std::string_view::npos) comma = item.size();
      score = std::max(score, AlternativeScore(item.substr(from, comma - from), reply));
      from = comma + 1;
    }
    // With AB:AC the reply A scores 1 in both items, so neither is chosen.
    if (score > 0 && score == best) return 0;  // ambiguous
    if (score > best) {
      best = score;
      result = number;
    }
    start = end + 1;
  }
  return result;
}

}  // namespace

std::int32_t INREP(std::string_view PROMPT, std::string_view LIST, const std::int32_t& ROW,
                   const std::int32_t& COL) {
  const std::int32_t row = ROW, col = COL;
  std::string list(LIST.substr(0, static_cast<std::size_t>(LENSYM(LIST, '\0'))));
  std::transform(list.begin(), list.end(), list.begin(), LatinCapital);
  LibraryState& state = State();
  for (;;) {
    RLINE(PROMPT, state.inrepReply, state.inrepLength, '\0', row, col, 20);
    std::string reply(state.inrepReply.data(),
                      static_cast<std::size_t>(std::clamp(state.inrepLength, 0, 19)));
    // An empty reply is matched as one space, so a list can offer a blank alternative for a bare
    // Enter.
    if (reply.empty()) reply.assign(1, ' ');
    std::transform(reply.begin(), reply.end(), reply.begin(), LatinCapital);
    const std::int32_t chosen = ChooseItem(list, reply);
    if (chosen != 0) return chosen;
    ERROR(0);
    // The wipe begins just after the prompt's shown part.
    CLRSTR(row, col + LENSYM(PROMPT, '\0'), state.inrepLength);
  }
}

}  // namespace calclib
