// Choosing the branch entry: typed answers against the patterns, keys by the
// key names the patterns contain, case folding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answer_matching.h"
#include "test_text.h"
#include "toolkit/keys.h"

namespace shell {
namespace {

using testing::TextOf;
using namespace toolkit;

// A branch table of patterns; entry n targets frame n, so the frame number
// tells which entry was chosen.
class BranchChoice : public ::testing::Test {
 protected:
  // Entry i gets frame i + 1, which leaves 0 free to mean that no entry was chosen. Clearing first
  // lets one test set several tables in turn.
  void SetTable(std::vector<std::string> patterns) {
    entries_.clear();
    for (std::size_t i = 0; i < patterns.size(); ++i) {
      BranchEntry entry;
      entry.pattern = TextOf(patterns[i]);
      entry.value = static_cast<std::uint16_t>(i % 2);
      entry.section = {'L', 'E', 'S', 'S', 'O', 'N', ' ', ' '};
      entry.frame = static_cast<std::uint16_t>(i + 1);
      entries_.push_back(entry);
    }
  }

  // The chosen entry's number, 0 when the result was left untouched.
  int Choose(std::uint16_t key, const std::string& typed) {
    // Answer, exit key and length are members because EvaluateBranches may rewrite them; the tests
    // read them back after the call.
    answer_ = TextOf(typed);
    exitKey_ = key;
    // Counted in CP866 bytes, one per letter: "привет" gives 6, although its UTF-8 literal has 12
    // bytes.
    length_ = static_cast<std::uint16_t>(cp866::Text(typed).size());
    BranchEntry result;
    result.frame = 0;
    // Built anew on each call, so a test can change caseFolding_ between two calls without setting
    // the table again.
    const BranchTable table{entries_, caseFolding_};
    EvaluateBranches(table, result, answer_, StandardPatternCharacters(), exitKey_, length_);
    return result.frame;
  }

  // The field is padded to 80 characters, so tests compare just its beginning; count must not
  // exceed 80.
  std::string AnswerStart(std::size_t count) const { return std::string(answer_.data(), count); }

  std::vector<BranchEntry> entries_;
  bool caseFolding_ = true;
  Text80 answer_{};
  std::uint16_t exitKey_ = 0;
  std::uint16_t length_ = 0;
};

TEST_F(BranchChoice, OneEntryAnswersEverything) {
  SetTable({"ABC"});
  EXPECT_EQ(Choose(kKeyEnter, "ABC"), 1);
  EXPECT_EQ(Choose(kKeyEnter, "XYZ"), 1);
}

// "BA" gives 1 because pattern A is looked for anywhere in the answer and is tried before B. "X"
// matches nothing and falls through to entry 3.
TEST_F(BranchChoice, FirstMatchingEntryWinsAndTheLastIsNeverTested) {
  SetTable({"A", "B", "D"});
  EXPECT_EQ(Choose(kKeyEnter, "D"), 3);
  EXPECT_EQ(Choose(kKeyEnter, "B"), 2);
  EXPECT_EQ(Choose(kKeyEnter, "BA"), 1);
  EXPECT_EQ(Choose(kKeyEnter, "X"), 3);
  SetTable({"A", "@B"});
  EXPECT_EQ(Choose(kKeyEnter, "Q"), 2);  // the last entry's pattern does not match, yet it is chosen
}

// A search through the patterns could not end at entry 1, since "A" does not occur in a blank
// answer; the empty answer is decided before it.
TEST_F(BranchChoice, EmptyAnswerTakesTheFirstEntry) {
  SetTable({"A", "%", "C"});
  EXPECT_EQ(Choose(kKeyEnter, ""), 1);
}

TEST_F(BranchChoice, EmptyTableLeavesTheResultUntouched) {
  SetTable({});
  EXPECT_EQ(Choose(kKeyEnter, "A"), 0);
  EXPECT_EQ(Choose(kKeyF1, ""), 0);
}

// KeyNameToCode yields none of these four codes. Entry 1 shows that the typed "C" is not matched
// and that the key is not handled as an unbound one, as both would give entry 3.
TEST_F(BranchChoice, OtherExitKeysTakeTheFirstEntry) {
  SetTable({"A", "F1 TAB", "C"});
  for (const std::uint16_t key :
       {std::uint16_t{9}, std::uint16_t{284}, std::uint16_t{263}, std::uint16_t{257}}) {
    EXPECT_EQ(Choose(key, "C"), 1) << key;
    EXPECT_EQ(exitKey_, key);
    EXPECT_EQ(length_, 1);
  }
}

// A bound key is turned into an answer: the field becomes the name in angle brackets, the exit key
// becomes Enter, and the length counts the name without brackets, so "<F1>" gives 2.
TEST_F(BranchChoice, KeyNamedTwiceIsBoundToTheLaterEntry) {
  SetTable({"A", "F1", "B", "F1 ESC", "C"});
  EXPECT_EQ(Choose(kKeyF1, "typed"), 4);
  EXPECT_EQ(exitKey_, kKeyEnter);
  EXPECT_EQ(AnswerStart(4), "<F1>");
  EXPECT_EQ(length_, 2);

  // The empty answer does not lead to entry 1 here, as it does with Enter.
  EXPECT_EQ(Choose(kKeyEsc, ""), 4);
  EXPECT_EQ(exitKey_, kKeyEnter);
  EXPECT_EQ(AnswerStart(5), "<ESC>");
  EXPECT_EQ(length_, 3);
}

// Other keys are named in this table, so F2 goes to the last entry, and key, answer and length
// stay as they were.
TEST_F(BranchChoice, UnboundKeyTakesTheLastEntry) {
  SetTable({"A", "F1", "B", "F1 ESC", "C"});
  EXPECT_EQ(Choose(kKeyF2, "typed"), 5);
  EXPECT_EQ(exitKey_, kKeyF2);
  EXPECT_EQ(AnswerStart(5), "typed");
  EXPECT_EQ(length_, 5);
}

// "F10" and "FA" look like key names but have no code, so this table names no key at all. The
// typed "B" is dropped by setting the length to 0.
TEST_F(BranchChoice, NoKeyNamedTakesTheFirstEntryWithNoAnswer) {
  SetTable({"A", "B", "F10 FA"});
  for (const std::uint16_t key : {kKeyF1, kKeyF9, kKeyEsc, kKeyUp, kKeyDown, kKeyPgUp, kKeyPgDn}) {
    EXPECT_EQ(Choose(key, "B"), 1) << key;
    EXPECT_EQ(length_, 0);
    EXPECT_EQ(exitKey_, key);
  }
}

TEST_F(BranchChoice, EveryKeyNameFindsItsKey) {
  // "REST" keeps "ESC" from being the last entry; otherwise an unrecognised Esc would land on
  // entry 6 as well and the test would still pass.
  SetTable({"<F1>,<F2>;<F3>", "F4 F5 F6", "F7<F8>F9", "UP;DWN", "PGUP,PGDWN", "ESC", "REST"});
  const struct {
    std::uint16_t key;
    int entry;
    const char* answer;
  } cases[] = {
      {kKeyF1, 1, "<F1>"},      {kKeyF2, 1, "<F2>"},   {kKeyF3, 1, "<F3>"},    {kKeyF4, 2, "<F4>"},
      {kKeyF5, 2, "<F5>"},      {kKeyF6, 2, "<F6>"},   {kKeyF7, 3, "<F7>"},    {kKeyF8, 3, "<F8>"},
      {kKeyF9, 3, "<F9>"},      {kKeyUp, 4, "<UP>"},   {kKeyDown, 4, "<DWN>"}, {kKeyPgUp, 5, "<PGUP>"},
      {kKeyPgDn, 5, "<PGDWN>"}, {kKeyEsc, 6, "<ESC>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Choose(c.key, ""), c.entry) << c.answer;
    EXPECT_EQ(AnswerStart(std::string(c.answer).size()), c.answer);
    EXPECT_EQ(length_, std::string(c.answer).size() - 2);
  }
}

TEST_F(BranchChoice, TokensEndAfterSixCharacters) {
  // "ESCESCESC" is the tokens "ESCESC" and "ESC"; "PGDWNESC" is "PGDWNE" and "SC".
  SetTable({"A", "ESCESCESC", "PGDWNESC F1F2", "Z"});
  // Entry 3 would win as the later one if the end of "PGDWNESC" were read as ESC.
  EXPECT_EQ(Choose(kKeyEsc, ""), 2);
  EXPECT_EQ(Choose(kKeyPgDn, ""), 4);
  // "F1F2" has no separator, so it is one token of four characters and names no key.
  EXPECT_EQ(Choose(kKeyF1, ""), 4);
}

TEST_F(BranchChoice, CaseFoldingAppliesToKeyNames) {
  SetTable({"A", "f1 esc", "Z"});
  EXPECT_EQ(Choose(kKeyF1, ""), 2);
  EXPECT_EQ(AnswerStart(4), "<F1>");
  caseFolding_ = false;
  // Names are known in upper case only, so without folding "f1 esc" binds nothing and the first
  // entry is taken, not the last.
  EXPECT_EQ(Choose(kKeyF1, ""), 1);  // no entry names a key
  EXPECT_EQ(length_, 0);
}

TEST_F(BranchChoice, CaseFoldingAppliesToLatinAndCyrillicAnswers) {
  SetTable({"привет", "Mechanism", "другое"});
  EXPECT_EQ(Choose(kKeyEnter, "ПРИВЕТ"), 1);
  EXPECT_EQ(Choose(kKeyEnter, "mechanism"), 2);
  EXPECT_EQ(Choose(kKeyEnter, "ПрИвЕт"), 1);
  caseFolding_ = false;
  // Here 3 is the fallback to the last entry, not a match with its pattern.
  EXPECT_EQ(Choose(kKeyEnter, "ПРИВЕТ"), 3);
  EXPECT_EQ(Choose(kKeyEnter, "привет"), 1);
  EXPECT_EQ(Choose(kKeyEnter, "mechanism"), 3);
}

TEST_F(BranchChoice, CaseFoldingLeavesTheAnswerFieldAlone) {
  SetTable({"ABC", "X"});
  EXPECT_EQ(Choose(kKeyEnter, "abc"), 1);
  EXPECT_EQ(AnswerStart(3), "abc");
}

// A token must equal a name in full and in upper case: "F1X", "F" and "up" all give 0.
TEST(KeyNameToCode, KnowsExactlyTheKeyNames) {
  const struct {
    const char* token;
    std::uint16_t code;
  } cases[] = {
      {"F1", 265}, {"F2", 266}, {"F3", 267}, {"F4", 278},  {"F5", 279},  {"F6", 280},   {"F7", 281},
      {"F8", 282}, {"F9", 283}, {"UP", 261}, {"ESC", 269}, {"DWN", 262}, {"PGUP", 286}, {"PGDWN", 287},
      {"F0", 0},   {"FA", 0},   {"F", 0},    {"F10", 0},   {"F1X", 0},   {"DOWN", 0},   {"PGDN", 0},
      {"up", 0},   {"Esc", 0},  {"ES", 0},   {"", 0},      {"ENTER", 0},
  };
  for (const auto& c : cases) {
    KeyNameToken token;
    const std::string name = c.token;
    std::copy(name.begin(), name.end(), token.text.begin());
    token.length = static_cast<std::uint16_t>(name.size());
    EXPECT_EQ(KeyNameToCode(token), c.code) << "'" << c.token << "'";
  }
}

}  // namespace
}  // namespace shell
