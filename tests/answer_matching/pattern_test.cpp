// The pattern language: one pattern against one answer, the expression
// builder, the expression evaluator and the term matcher.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "answer_matching.h"
#include "test_text.h"

namespace shell {
namespace {

using testing::TextOf;

Text80 Bytes80(const std::string& bytes) {
  Text80 text = BlankText80();
  std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), kLineWidth), text.begin());
  return text;
}

struct PatternCase {
  const char* pattern;
  const char* answer;
  bool matches;
};

std::ostream& operator<<(std::ostream& out, const PatternCase& c) {
  return out << "pattern '" << c.pattern << "' answer '" << c.answer << "'";
}

class PatternLanguage : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternLanguage, MatchesAsWritten) {
  const PatternCase& c = GetParam();
  const Text80 answer = TextOf(c.answer);
  EXPECT_EQ(MatchAnswerPattern(TextOf(c.pattern), answer, StandardPatternCharacters()), c.matches);
}

// Patterns and answers as they reach the matcher, upper-cased already.
const PatternCase kPatternCases[] = {
    // Literal text, anywhere in the answer, inside words and across blanks.
    {"ABD", "XABDX", true},
    {"ABD", "ABXD", false},
    {"#A B", "A B", true},
    {"#A*B", "A X B", true},
    // Exactly one character; the blank after the answer's text counts.
    {"A%D", "AD", false},
    {"A%D", "ABD", true},
    {"@A%", "A", true},
    // Zero or more of one character, all of them.
    {"A&BD", "ABBBD", true},
    {"A&BD", "AD", true},
    {"@A&BB", "ABB", false},
    {"@A&BC", "ABBBC", true},
    {"@A&", "A", false},
    {"#A&,B", "A,,B", true},
    // Literal characters.
    {"^*A", "*A", true},
    {"^*A", "BA", false},
    {"#A^,B", "A,B", true},
    {"@A^", "A", false},
    // Runs: shortest first, lengthened when the rest fails; a final run takes all.
    {"@A*D", "ADXD", true},
    {"@A*D", "AXDX", false},
    {"@A*", "A", true},
    {"@A*", "AXYZ", true},
    {"@*", "ANY TEXT", true},
    {"@A*B*C", "AXBYBC", true},
    {"@A*B*C", "AXBYBCD", false},
    {"@A**D", "AXYD", true},
    // A run before a set ends where the set accepts; before a negated set it is empty.
    {"@A*[XY]Z", "AQQYZ", true},
    {"@A*[XY]Z", "AXQYZ", true},
    {"@A*[_X]B", "AQB", true},
    {"@A*[_X]B", "AQQB", false},
    // Character sets, ranges by code value, negation, a set left open.
    {"A[BX]D", "AXD", true},
    {"A[BX]D", "AYD", false},
    {"[A-D]", "B", true},
    {"@[A-CX-Z]", "Y", true},
    {"@[A-CX-Z]", "D", false},
    {"[_AB]", "D", true},
    {"[_AB]", "A", false},
    {"@[А-Я]", "Ж", true},
    {"@[А-Я]", "Ё", false},
    {"@[А-Я]", "1", false},
    {"@[_А-Я]", "Q", true},
    {"@A[BC", "AC", true},
    // Optional parts, all or nothing, compared literally.
    {R"(AB\DE\F)", "ABF", true},
    {R"(AB\DE\F)", "ABDEF", true},
    {R"(AB\DE\F)", "ABDF", false},
    {R"(@AB\DE\)", "ABD", false},
    {R"(@A\%\B)", "A%B", true},
    {R"(@A\%\B)", "AXB", false},
    {R"(@A\BC)", "ABC", false},
    // Abbreviations: the longest beginning that the answer follows.
    {R"(AB\-DEX\F)", "ABDF", true},
    {R"(AB\-DEX\F)", "ABF", true},
    {R"(AB\-DEX\F)", "ABDXF", false},
    {R"(@AB\-DEX\)", "ABDEX", true},
    {R"(@ТЕОР\-ЕМА\)", "ТЕОРЕ", true},
    // Automatic mode: every word somewhere, in any order; punctuation literal.
    {"A B", "B A", true},
    {"A B", "A", false},
    {"   A     B", "XBXAX", true},
    {"A,B", "A,B", true},
    {"A,B", "AB", false},
    {"A.B", "AB", false},
    {"(A)", "(A)", true},
    {"(A)", "A", false},
    {"A$B", "A$B", true},
    {"A$B", "AB", false},
    {"A#B!C", "A#B!C", true},
    // Explicit expressions: no precedence, operators apply from right to left.
    {"#A!B", "B", true},
    {"#A!B", "C", false},
    {"#A$B!D", "D", false},
    {"#A$B!D", "AD", true},
    {"#\"A$B", "A", true},
    {"#\"A$B", "AB", false},
    {"#\"A", "B", true},
    {"#(A!B)$D", "BD", true},
    {"#(A!B)$D", "AB", false},
    {"#A B", "A", false},
    {"#A B", "BA", true},
    // Malformed expressions never match.
    {"#A,B", "A", false},
    {"#A,B", "B", false},
    {"#A,B", "A,B", false},
    {"#(A$B", "AB", false},
    {"#A$B)", "AB", false},
    {"#A$", "A", false},
    {"#$A", "A", false},
    {"#\"", "A", false},
    {"#", "A", false},
    {"", "A", false},
    {"@", "A", false},
    // Whole mode: the answer from its first character to its end.
    {"@ABD", "ABD", true},
    {"@ABD", "XABD", false},
    {"@ABD", "ABDX", false},
    // All-words groups: strict ones allow only blanks, ',' and ';' besides the words.
    {"@$A B$", "B,A", true},
    {"@$A B$", "AB", true},
    {"@$A B$", ";A B", true},
    {"@$A B$", "A B;", false},
    {"@$A B$", "A.B", false},
    {"@$A B$", "A X B", false},
    {"@$A B$", "A", false},
    {"@$A B$", "A B A", false},
    {"@$A* B$", "A X B", true},
    {"@$A* B$", "X A B", false},
    {"@$A% B$", "AX B", true},
    {"@$AB A$", "A AB", true},
    {"@$A B", "A B", false},
    {"@$A$B", "A   B", true},
    {"@X$A B$Y", "XBAY", true},
    {"@X$A B$Y", "XBAZ", false},
    // Any-words groups: at least one word, each at most once.
    {"@#AB DE#", "DE", true},
    {"@#AB DE#", "AB DE", true},
    {"@#AB DE#", "DE DE", false},
    {"@#AB DE#", "XY", false},
    {"@#AB DE", "AB", false},
};

INSTANTIATE_TEST_SUITE_P(Table, PatternLanguage, ::testing::ValuesIn(kPatternCases));

TEST(PatternLanguage, LeavesTheAnswerUnchanged) {
  const Text80 answer = TextOf("A B C");
  const Text80 before = answer;
  MatchAnswerPattern(TextOf("@$C A B$"), answer, StandardPatternCharacters());
  EXPECT_EQ(answer, before);
}

TEST(PatternLanguage, FollowsTheCharactersItIsGiven) {
  PatternCharacters pc = StandardPatternCharacters();
  pc.chars[2] = '?';  // exactly one character
  pc.chars[3] = '+';  // any run
  const Text80 abc = TextOf("ABC");
  EXPECT_TRUE(MatchAnswerPattern(TextOf("A?C"), abc, pc));
  EXPECT_TRUE(MatchAnswerPattern(TextOf("@A+"), abc, pc));
  EXPECT_FALSE(MatchAnswerPattern(TextOf("A%C"), abc, pc));
  EXPECT_TRUE(MatchAnswerPattern(TextOf("A%C"), TextOf("A%C"), pc));
  EXPECT_FALSE(MatchAnswerPattern(TextOf("@A*"), abc, pc));
}

TEST(PatternLanguage, StandardCharactersAreTheDriversSet) {
  const PatternCharacters pc = StandardPatternCharacters();
  EXPECT_EQ(std::string(pc.chars.data(), 15), "^&%*[]_-$!\"$#@\\");
}

TEST(PatternLanguage, LongPatternsKeepTheirClosingParenthesis) {
  // 80 characters of words and commas: the expression grows past 80 characters.
  std::string pattern;
  std::string answer;
  while (pattern.size() + 4 <= kLineWidth) {
    pattern += "A,B ";
    answer += "A,B";
  }
  ASSERT_LE(pattern.size(), static_cast<std::size_t>(kLineWidth));
  EXPECT_TRUE(MatchAnswerPattern(TextOf(pattern), TextOf("XA,BX"), StandardPatternCharacters()));
  EXPECT_FALSE(MatchAnswerPattern(TextOf(pattern), TextOf("AB"), StandardPatternCharacters()));
}

TEST(PatternLanguage, ManyRunsStayQuick) {
  // Backtracking over many runs must not explode on a failing answer.
  const Text80 pattern = TextOf("@*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*B");
  const Text80 answer = TextOf(std::string(80, 'A'));
  EXPECT_FALSE(MatchAnswerPattern(pattern, answer, StandardPatternCharacters()));
}

TEST(PatternLanguage, AnyCourseDataIsSafeToMatch) {
  // Patterns and answers of arbitrary special characters, up to the full 80:
  // every one is decided, and (under the sanitizers) nothing is read outside its buffer.
  const std::string alphabet = "^&%*[]_-$!\"#@\\(),.:; AB\x80\xff";
  std::mt19937 random(1140);
  auto randomText = [&](std::size_t maxLength) {
    std::string text(random() % (maxLength + 1), ' ');
    for (char& ch : text) ch = alphabet[random() % alphabet.size()];
    return text;
  };
  int matches = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::size_t longest = i % 10 == 0 ? 80 : 12;
    matches += MatchAnswerPattern(Bytes80(randomText(longest)), Bytes80(randomText(longest)),
                                  StandardPatternCharacters());
  }
  EXPECT_GT(matches, 0);
}

struct ExpressionCase {
  const char* pattern;
  const char* expression;
  bool whole;
};

TEST(BuildPatternExpression, ChoosesTheModeByTheFirstCharacter) {
  const ExpressionCase cases[] = {
      {"A B", "(A$B)", false},
      {"   A    B", "(A$B)", false},
      {"A,B", "(A^,B)", false},
      {"X.Y:Z;W", "(X^.Y^:Z^;W)", false},
      {"A$B!C\"D#E(F)", "(A^$B^!C^\"D^#E^(F^))", false},
      {"A*B %", "(A*B$%)", false},
      {"", "()", false},
      {"#A$B C", "A$B C", false},
      {"@$A B$ X", "$A B$ X", true},
      {"@", "", true},
  };
  for (const ExpressionCase& c : cases) {
    std::string expression;
    bool whole = !c.whole;
    BuildPatternExpression(TextOf(c.pattern), expression, whole, StandardPatternCharacters());
    EXPECT_EQ(expression, c.expression) << c.pattern;
    EXPECT_EQ(whole, c.whole) << c.pattern;
  }
}

struct EvaluationCase {
  const char* expression;
  bool value;
};

TEST(EvaluateExpression, AppliesOperatorsFromRightToLeft) {
  const EvaluationCase cases[] = {
      {"1", true},
      {"0", false},
      {" 1 ", true},
      {"1$1", true},
      {"1$0", false},
      {"0!1", true},
      {"0!0", false},
      {"\"0", true},
      {"\"1", false},
      {"\"\"1", true},
      {"0$1!1", false},  // 0 AND (1 OR 1), not (0 AND 1) OR 1
      {"\"1$0", true},   // NOT (1 AND 0), not (NOT 1) AND 0
      {"(0$1)!1", true},
      {"1!0$0", true},
      {"11", true},
      {"10", false},
      {"(1)(1)", true},
      {"1 1 0", false},
      {"((1))", true},
      // Malformed.
      {"", false},
      {"()", false},
      {"1,1", false},
      {"1.1", false},
      {"2", false},
      {"(1", false},
      {"1)", false},
      {")1(", false},
      {"1$", false},
      {"$1", false},
      {"1$$1", false},
      {"!", false},
      {"\"", false},
  };
  for (const EvaluationCase& c : cases) {
    EXPECT_EQ(EvaluateExpression(c.expression, StandardPatternCharacters()), c.value)
        << "'" << c.expression << "'";
  }
}

struct TermCase {
  const char* answer;
  const char* term;
  int start;
  bool whole;
  int position;  // 0 = no match
  int length;
};

TEST(MatchPatternWords, ReportsWhereAndHowLong) {
  const TermCase cases[] = {
      {"XABDX", "ABD", 1, false, 2, 3},  {"XABDX", "ABD", 2, false, 2, 3}, {"XABDX", "ABD", 3, false, 0, 0},
      {"XABDX", "ABD", -5, false, 2, 3}, {"XAYZ", "A*", 1, false, 2, 3},   {"XAYZ", "A*Z", 1, false, 2, 3},
      {"AB AB", "AB", 2, false, 4, 2},   {"A", "A%", 1, false, 1, 2},      {"ABC", "", 1, false, 0, 0},
      {"XABD", "ABD", 1, true, 0, 0},    {"XABD", "ABD", 2, true, 2, 3},   {"ABDX", "ABD", 1, true, 0, 0},
      {"AB", "A*", 1, true, 1, 2},       {"", "A", 1, false, 0, 0},
  };
  for (const TermCase& c : cases) {
    int length = -1;
    const int position =
        MatchPatternWords(TextOf(c.answer), c.term, c.start, length, c.whole, StandardPatternCharacters());
    EXPECT_EQ(position, c.position) << c.term << " in " << c.answer << " from " << c.start;
    EXPECT_EQ(length, c.length) << c.term << " in " << c.answer << " from " << c.start;
  }
}

TEST(MatchPatternWords, ReadsTheWhole80Characters) {
  std::string answer(79, 'A');
  answer += 'B';
  int length = 0;
  EXPECT_EQ(MatchPatternWords(TextOf(answer), "AB", 1, length, false, StandardPatternCharacters()), 79);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(MatchPatternWords(TextOf(answer), "B%", 1, length, false, StandardPatternCharacters()), 0);
  EXPECT_EQ(MatchPatternWords(TextOf(answer), "@*B", 1, length, false, StandardPatternCharacters()), 0);
  EXPECT_EQ(MatchPatternWords(TextOf(answer), "*B", 1, length, true, StandardPatternCharacters()), 1);
  EXPECT_EQ(length, 80);
}

}  // namespace
}  // namespace shell
