#include "answer_matching.h"

#include <algorithm>
#include <vector>

#include "case_conversion.h"
#include "toolkit/keys.h"

namespace shell {

namespace {

constexpr int kKeySlotCount = 14;
constexpr int kKeyTokenWidth = 6;
constexpr int kGroupWordWidth = 20;
constexpr int kGroupWordCount = 40;

int Code(char ch) { return static_cast<unsigned char>(ch); }

// Upper case as the case conversion gives it: Latin and Cyrillic letters.
void UpcaseText(Text80& text) {
  for (char& ch : text) ChangeCase('U', ch);
}

// The characters that separate terms of an expression and words of a group.
bool IsTermSeparator(char ch, const PatternCharacters& pc) {
  switch (ch) {
    case ' ':
    case ',':
    case '.':
    case ':':
    case ';':
    case '(':
    case ')':
      return true;
    default:
      return ch == pc.andOperator() || ch == pc.orOperator() || ch == pc.notOperator() ||
             ch == pc.explicitMode();
  }
}

// End (exclusive) of the term that starts at `i`: the run up to the next
// separator, a literal or repeat mark taking the character after it along.
std::size_t TermEnd(std::string_view text, std::size_t i, const PatternCharacters& pc) {
  while (i < text.size() && !IsTermSeparator(text[i], pc)) {
    const bool escapes = text[i] == pc.literal() || text[i] == pc.repeat();
    i += (escapes && i + 1 < text.size()) ? 2 : 1;
  }
  return i;
}

// The answer as the term matcher reads it: 80 characters, blank-padded, its
// length the position of the last non-blank character.
class AnswerText {
 public:
  explicit AnswerText(const Text80& text) : text_(text), length_(TrimmedLength(text)) {}
  int length() const { return length_; }
  const Text80& text() const { return text_; }
  // The character at a 1-based position; -1 past the 80-character buffer.
  int at(int position) const {
    return position >= 1 && position <= kLineWidth ? Code(text_[position - 1]) : -1;
  }

 private:
  const Text80& text_;
  int length_;
};

struct GroupWords {
  std::vector<std::string> words;
  bool loose = false;
};

// Cuts a word group's text into words like terms. An unescaped run mark is
// removed from its word and makes the group loose; a word left empty by that
// is no word. Words are cut to 20 characters and sorted longest first.
GroupWords CutGroupWords(std::string_view text, const PatternCharacters& pc) {
  GroupWords group;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsTermSeparator(text[i], pc)) {
      ++i;
      continue;
    }
    const std::size_t end = TermEnd(text, i, pc);
    std::string word;
    while (i < end) {
      const char ch = text[i];
      if ((ch == pc.literal() || ch == pc.repeat()) && i + 1 < end) {
        word += ch;
        word += text[i + 1];
        i += 2;
        continue;
      }
      if (ch == pc.anyRun()) {
        group.loose = true;
      } else {
        word += ch;
      }
      ++i;
    }
    if (word.size() > kGroupWordWidth) word.resize(kGroupWordWidth);
    if (!word.empty() && group.words.size() < kGroupWordCount) group.words.push_back(word);
  }
  std::stable_sort(group.words.begin(), group.words.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return group;
}

// Matches one term at given answer positions. Every element but the run
// mark is deterministic, so whether the rest of the term matches depends
// only on the term and answer positions; failures found once are remembered
// and never tried again.
class TermMatcher {
 public:
  TermMatcher(const Text80& answer, std::string_view term, bool whole, PatternCharacters pc)
      : answer_(answer), term_(term), whole_(whole), pc_(pc), failed_((term.size() + 1) * kPositions, 0) {}

  // The answer position after the match of the whole term from `position`, 0 for no match.
  int MatchAt(int position) { return Match(0, position); }

 private:
  static constexpr int kPositions = kLineWidth + 2;  // answer positions 1 to 81

  int Match(std::size_t t, int a);
  int Finish(int a) const { return whole_ && a <= answer_.length() ? 0 : a; }
  int MatchRun(std::size_t t, int a);
  bool MatchSet(std::size_t& t, int& a) const;
  bool MatchOptional(std::size_t& t, int& a) const;
  bool MatchWordGroup(std::size_t& t, int& a) const;

  char& Failed(std::size_t t, int a) { return failed_[t * kPositions + a]; }

  AnswerText answer_;
  std::string_view term_;
  bool whole_;
  PatternCharacters pc_;
  std::vector<char> failed_;
};

int TermMatcher::Match(std::size_t t, int a) {
  const std::size_t n = term_.size();
  for (;;) {
    if (t >= n) return Finish(a);
    const char ch = term_[t];
    if (ch == pc_.literal()) {
      if (t + 1 >= n || answer_.at(a) != Code(term_[t + 1])) return 0;
      ++a;
      t += 2;
    } else if (ch == pc_.repeat()) {
      if (t + 1 >= n) return 0;
      while (answer_.at(a) == Code(term_[t + 1])) ++a;  // all of them, none given back
      t += 2;
    } else if (ch == pc_.anyOne()) {
      if (answer_.at(a) < 0) return 0;
      ++a;
      ++t;
    } else if (ch == pc_.anyRun()) {
      return MatchRun(t, a);
    } else if (ch == pc_.setOpen()) {
      if (!MatchSet(t, a)) return 0;
    } else if (ch == pc_.optional()) {
      if (!MatchOptional(t, a)) return 0;
    } else if (whole_ && (ch == pc_.allWords() || ch == pc_.explicitMode())) {
      if (!MatchWordGroup(t, a)) return 0;
    } else {
      if (answer_.at(a) != Code(ch)) return 0;
      ++a;
      ++t;
    }
  }
}

// Any run of the answer's characters, the shortest first.
int TermMatcher::MatchRun(std::size_t t, int a) {
  const std::size_t next = t + 1;
  const int last = std::max(a, answer_.length() + 1);
  if (next == term_.size()) return last;  // a final run takes everything that is left
  const bool beforeNegatedSet =
      term_[next] == pc_.setOpen() && next + 1 < term_.size() && term_[next + 1] == pc_.setNegation();
  if (beforeNegatedSet) return Match(next, a);  // the run is empty
  for (int end = a; end <= last; ++end) {
    if (Failed(next, end)) continue;
    if (const int result = Match(next, end)) return result;
    Failed(next, end) = 1;
  }
  return 0;
}

// One character that the set at `t` contains (or, negated, does not contain).
bool TermMatcher::MatchSet(std::size_t& t, int& a) const {
  const std::size_t n = term_.size();
  std::size_t i = t + 1;
  const bool negated = i < n && term_[i] == pc_.setNegation();
  if (negated) ++i;
  std::size_t close = i;
  while (close < n && term_[close] != pc_.setClose()) ++close;
  const int ch = answer_.at(a);
  bool contains = false;
  while (i < close) {
    if (i + 2 < close && term_[i + 1] == pc_.rangeMark()) {
      contains = contains || (Code(term_[i]) <= ch && ch <= Code(term_[i + 2]));
      i += 3;
    } else {
      contains = contains || Code(term_[i]) == ch;
      ++i;
    }
  }
  t = close < n ? close + 1 : n;  // a set without its closing character ends the term
  if (ch < 0 || contains == negated) return false;
  ++a;
  return true;
}

// An optional part, all or nothing, or an abbreviation, as long as the answer follows it.
bool TermMatcher::MatchOptional(std::size_t& t, int& a) const {
  const std::size_t close = term_.find(pc_.optional(), t + 1);
  if (close == std::string_view::npos) return false;
  std::string_view text = term_.substr(t + 1, close - t - 1);
  const bool abbreviation = !text.empty() && text.front() == pc_.rangeMark();
  if (abbreviation) text.remove_prefix(1);
  int taken = 0;
  while (taken < static_cast<int>(text.size()) && answer_.at(a + taken) == Code(text[taken])) {
    ++taken;
  }
  if (!abbreviation && taken != 0 && taken != static_cast<int>(text.size())) return false;
  a += taken;
  t = close + 1;
  return true;
}

// A group of words: all of them ($...$) or at least one (#...#), each once,
// in any order, starting at the answer position `a`.
bool TermMatcher::MatchWordGroup(std::size_t& t, int& a) const {
  const char mark = term_[t];
  const bool allWords = mark == pc_.allWords();
  std::size_t close = t + 1;
  while (close < term_.size() && !(term_[close] == mark && term_[close - 1] != pc_.literal())) {
    ++close;
  }
  if (close >= term_.size()) return false;
  const GroupWords group = CutGroupWords(term_.substr(t + 1, close - t - 1), pc_);

  Text80 work = answer_.text();
  int furthest = a - 1;
  std::size_t found = 0;
  for (const std::string& word : group.words) {
    int length = 0;
    const int position = MatchPatternWords(work, word, a, length, false, pc_);
    if (position == 0) continue;
    ++found;
    for (int p = position; p < position + length && p <= kLineWidth; ++p) work[p - 1] = ' ';
    furthest = std::max(furthest, std::min(position + length - 1, kLineWidth));
  }
  if (found == 0 || (allWords && found < group.words.size())) return false;

  if (group.loose) {
    if (a <= kLineWidth && work[a - 1] != ' ') return false;
  } else {
    for (int p = a; p <= furthest; ++p) {
      const char ch = work[p - 1];
      if (ch != ' ' && ch != ',' && ch != ';') return false;
    }
  }
  a = furthest + 1;
  while (a <= answer_.length() && answer_.at(a) == ' ') ++a;
  t = close + 1;
  return true;
}

// The characters that automatic mode takes literally inside a word.
bool IsAutoEscaped(char ch, const PatternCharacters& pc) {
  switch (ch) {
    case ',':
    case '.':
    case ':':
    case ';':
    case '(':
    case ')':
      return true;
    default:
      return ch == pc.andOperator() || ch == pc.orOperator() || ch == pc.notOperator() ||
             ch == pc.explicitMode();
  }
}

bool IsExpressionValue(char ch) { return ch == '0' || ch == '1'; }

void UnpackKeyTokens(const Text80& pattern, std::vector<KeyNameToken>& tokens) {
  auto isSeparator = [](char ch) { return ch == ' ' || ch == ',' || ch == ';' || ch == '<' || ch == '>'; };
  int i = 0;
  while (i < kLineWidth) {
    if (isSeparator(pattern[i])) {
      ++i;
      continue;
    }
    KeyNameToken token;
    while (i < kLineWidth && !isSeparator(pattern[i]) && token.length < kKeyTokenWidth) {
      token.text[token.length++] = pattern[i++];
    }
    tokens.push_back(token);
  }
}

struct KeySlot {
  std::uint16_t code = 0;  // 0 = free
  KeyNameToken token;
  std::size_t entry = 0;  // index into the table
};

bool IsBranchKey(std::uint16_t key) {
  using namespace toolkit;
  switch (key) {
    case kKeyF1:
    case kKeyF2:
    case kKeyF3:
    case kKeyF4:
    case kKeyF5:
    case kKeyF6:
    case kKeyF7:
    case kKeyF8:
    case kKeyF9:
    case kKeyEsc:
    case kKeyUp:
    case kKeyDown:
    case kKeyPgUp:
    case kKeyPgDn:
      return true;
    default:
      return false;
  }
}

// The key path: the key names in the patterns bind keys to entries.
void ChooseByKey(const BranchTable& table, BranchEntry& entry, Text80& answer, std::uint16_t& exitKey,
                 std::uint16_t& answerLength) {
  std::array<KeySlot, kKeySlotCount> slots{};
  for (std::size_t index = 0; index < table.entries.size(); ++index) {
    Text80 pattern = table.entries[index].pattern;
    if (table.caseFolding) UpcaseText(pattern);
    std::vector<KeyNameToken> tokens;
    UnpackKeyTokens(pattern, tokens);
    for (const KeyNameToken& token : tokens) {
      const std::uint16_t code = KeyNameToCode(token);
      if (code == 0) continue;
      for (KeySlot& slot : slots) {
        if (slot.code == code || slot.code == 0) {
          slot = {code, token, index};
          break;
        }
      }
    }
  }
  if (slots[0].code == 0) {
    answerLength = 0;  // no entry names a key: the result stays entry 1
    return;
  }
  for (const KeySlot& slot : slots) {
    if (slot.code == 0) break;
    if (slot.code != exitKey) continue;
    entry = table.entries[slot.entry];
    exitKey = toolkit::kKeyEnter;
    answer[0] = '<';
    std::copy_n(slot.token.text.begin(), slot.token.length, answer.begin() + 1);
    answer[slot.token.length + 1] = '>';
    answerLength = slot.token.length;
    return;
  }
  entry = table.entries.back();
}

// The answer path: the first entry but the last whose pattern matches.
void ChooseByAnswer(const BranchTable& table, BranchEntry& entry, const Text80& answer,
                    PatternCharacters chars, std::uint16_t answerLength) {
  if (answerLength == 0 || table.entries.empty()) return;
  Text80 typed = answer;
  if (table.caseFolding) UpcaseText(typed);
  for (std::size_t index = 0; index + 1 < table.entries.size(); ++index) {
    Text80 pattern = table.entries[index].pattern;
    if (table.caseFolding) UpcaseText(pattern);
    if (MatchAnswerPattern(pattern, typed, chars)) {
      entry = table.entries[index];
      return;
    }
  }
  entry = table.entries.back();  // the branch for every other answer, never tested
}

}  // namespace

PatternCharacters StandardPatternCharacters() {
  PatternCharacters pc;
  const std::string_view standard = "^&%*[]_-$!\"$#@\\";
  pc.chars.fill(' ');
  std::copy(standard.begin(), standard.end(), pc.chars.begin());
  return pc;
}

void EvaluateBranches(const BranchTable& table, BranchEntry& entry, Text80& answer, PatternCharacters chars,
                      std::uint16_t& exitKey, std::uint16_t& answerLength) {
  if (!table.entries.empty()) entry = table.entries.front();
  if (exitKey == toolkit::kKeyEnter) {
    ChooseByAnswer(table, entry, answer, chars, answerLength);
  } else if (IsBranchKey(exitKey)) {
    ChooseByKey(table, entry, answer, exitKey, answerLength);
  }
}

std::uint16_t KeyNameToCode(const KeyNameToken& token) {
  using namespace toolkit;
  static constexpr std::array<LogicalKeyCode, 9> kFunctionKeys = {kKeyF1, kKeyF2, kKeyF3, kKeyF4, kKeyF5,
                                                                  kKeyF6, kKeyF7, kKeyF8, kKeyF9};
  const std::string_view name(token.text.data(), std::min<std::size_t>(token.length, kKeyTokenWidth));
  if (name.size() == 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
    return kFunctionKeys[name[1] - '1'];
  }
  if (name == "UP") return kKeyUp;
  if (name == "ESC") return kKeyEsc;
  if (name == "DWN") return kKeyDown;
  if (name == "PGUP") return kKeyPgUp;
  if (name == "PGDWN") return kKeyPgDn;
  return 0;
}

void BuildPatternExpression(const Text80& pattern, std::string& expression, bool& whole,
                            PatternCharacters chars) {
  const int length = TrimmedLength(pattern);
  const std::string_view text(pattern.data(), length);
  expression.clear();
  whole = false;
  if (length > 0 && text[0] == chars.wholeMode()) {
    whole = true;
    expression = text.substr(1);
    return;
  }
  if (length > 0 && text[0] == chars.explicitMode()) {
    expression = text.substr(1);
    return;
  }
  // Automatic mode: every word must occur somewhere in the answer.
  expression += '(';
  bool betweenWords = false;
  for (std::size_t i = text.find_first_not_of(' '); i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == ' ') {
      betweenWords = true;
      continue;
    }
    if (betweenWords) expression += chars.andOperator();
    betweenWords = false;
    if (IsAutoEscaped(ch, chars)) expression += chars.literal();
    expression += ch;
  }
  expression += ')';
}

bool MatchAnswerPattern(const Text80& pattern, const Text80& answer, PatternCharacters chars) {
  std::string expression;
  bool whole = false;
  BuildPatternExpression(pattern, expression, whole, chars);
  int matchedLength = 0;
  if (whole) return MatchPatternWords(answer, expression, 1, matchedLength, true, chars) > 0;

  // Each term becomes '1' or '0' by whether it occurs anywhere in the answer.
  std::string values;
  std::size_t i = 0;
  while (i < expression.size()) {
    if (IsTermSeparator(expression[i], chars)) {
      values += expression[i++];
      continue;
    }
    const std::size_t end = TermEnd(expression, i, chars);
    const std::string_view term = std::string_view(expression).substr(i, end - i);
    values += MatchPatternWords(answer, term, 1, matchedLength, false, chars) > 0 ? '1' : '0';
    i = end;
  }
  return EvaluateExpression(values, chars);
}

int MatchPatternWords(const Text80& answer, std::string_view term, int start, int& matchedLength, bool whole,
                      PatternCharacters chars) {
  matchedLength = 0;
  if (term.empty()) return 0;
  start = std::max(start, 1);
  TermMatcher matcher(answer, term, whole, chars);
  if (whole) {
    if (start > kLineWidth + 1) return 0;
    const int end = matcher.MatchAt(start);
    if (end == 0) return 0;
    matchedLength = end - start;
    return start;
  }
  const int length = TrimmedLength(answer);
  for (int position = start; position <= length; ++position) {
    if (const int end = matcher.MatchAt(position)) {
      matchedLength = end - position;
      return position;
    }
  }
  return 0;
}

bool EvaluateExpression(std::string_view expression, PatternCharacters chars) {
  const char andOp = chars.andOperator();
  const char orOp = chars.orOperator();
  const char notOp = chars.notOperator();
  auto isOperator = [&](char ch) { return ch == andOp || ch == orOp || ch == notOp; };

  std::string infix;
  int depth = 0;
  for (const char ch : expression) {
    if (ch == ' ') continue;
    if (ch == '(') {
      ++depth;
    } else if (ch == ')') {
      if (--depth < 0) return false;
    } else if (!IsExpressionValue(ch) && !isOperator(ch)) {
      return false;
    }
    infix += ch;
  }
  if (depth != 0) return false;

  // To postfix without precedence: within one level the operators apply from right to left.
  std::string postfix;
  std::string stack;
  for (const char ch : infix) {
    if (IsExpressionValue(ch)) {
      postfix += ch;
    } else if (ch == ')') {
      while (stack.back() != '(') {
        postfix += stack.back();
        stack.pop_back();
      }
      stack.pop_back();
    } else {
      stack += ch;
    }
  }
  postfix.append(stack.rbegin(), stack.rend());

  // Values left side by side are combined with AND.
  std::vector<bool> values;
  for (const char ch : postfix) {
    if (IsExpressionValue(ch)) {
      values.push_back(ch == '1');
    } else if (ch == notOp) {
      if (values.empty()) return false;
      values.back() = !values.back();
    } else {
      if (values.size() < 2) return false;
      const bool right = values.back();
      values.pop_back();
      values.back() = ch == andOp ? (values.back() && right) : (values.back() || right);
    }
  }
  if (values.empty()) return false;
  return std::all_of(values.begin(), values.end(), [](bool v) { return v; });
}

}  // namespace shell
