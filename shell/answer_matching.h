// Branch tables and answer matching: which entry of a frame's branch table
// applies to the key or the typed answer with which the student left the
// frame. Keys are looked up by the key names in the patterns; typed answers
// are matched against the patterns with the pattern language (literals,
// wildcards, character sets, optional and abbreviated parts, word groups, and
// AND, OR and NOT of such terms). Scoring and going to the target are the
// lesson driver's work.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "line_string.h"

namespace shell {

// One branch-table entry, unpacked from the frame's packed table.
struct BranchEntry {
  Text80 pattern = BlankText80();  // blank-padded; trailing blanks are not significant
  std::uint16_t value = 0;         // the entry's value byte (0 right, 1 wrong, ...)
  std::array<char, 8> section{};   // target section; the current one when the entry names none
  std::uint16_t frame = 0;         // target frame, 1 to 256
};

// The characters of the pattern language, by position 1 to 15 (positions 16
// to 20 carry nothing). The lesson driver fills the record before each
// evaluation; it is passed by value through every matching step.
struct PatternCharacters {
  std::array<char, 20> chars{};

  char at(int position) const { return chars[position - 1]; }
  char literal() const { return at(1); }  // take the next character literally
  char repeat() const { return at(2); }   // zero or more of the next character
  char anyOne() const { return at(3); }   // exactly one character
  char anyRun() const { return at(4); }   // any run of characters
  char setOpen() const { return at(5); }
  char setClose() const { return at(6); }
  char setNegation() const { return at(7); }  // first character inside a set
  char rangeMark() const { return at(8); }    // range in a set; abbreviation in an optional part
  char andOperator() const { return at(9); }
  char orOperator() const { return at(10); }
  char notOperator() const { return at(11); }
  char allWords() const { return at(12); }      // opens and closes an all-words group
  char explicitMode() const { return at(13); }  // first pattern character; any-words group
  char wholeMode() const { return at(14); }     // first pattern character
  char optional() const { return at(15); }      // opens and closes an optional part
};

// The set the lesson driver hands over: ^ & % * [ ] _ - $ ! " $ # @ \ .
PatternCharacters StandardPatternCharacters();

// A key-name token of a pattern: up to 6 characters.
struct KeyNameToken {
  std::array<char, 6> text{};
  std::uint16_t length = 0;
};

// What the choice of an entry reads of the lesson's course slot: the frame's
// branch table, unpacked in table order up to its end mark (an empty span for
// a table whose first byte is the end mark 127), and the slot's
// case-folding switch (1 = patterns and answers are upper-cased first).
struct BranchTable {
  std::span<const BranchEntry> entries;
  bool caseFolding = true;
};

// Chooses the entry for the key or typed answer with which the student left
// the frame. `answer` is the answer field's text, `answerLength` the typed
// answer's length and `exitKey` the logical key code (toolkit/keys.h). A key that a pattern
// names turns into the typed answer "<name>" with exit key Enter.
void EvaluateBranches(const BranchTable& table, BranchEntry& entry, Text80& answer, PatternCharacters chars,
                      std::uint16_t& exitKey, std::uint16_t& answerLength);

// The logical key code a key-name token names, 0 when it names no key.
std::uint16_t KeyNameToCode(const KeyNameToken& token);

// One pattern against one answer (both 80 characters).
bool MatchAnswerPattern(const Text80& pattern, const Text80& answer, PatternCharacters chars);

// The pattern's mode and expression: in whole mode the one term that must
// match the whole answer, else an expression of terms and operators.
void BuildPatternExpression(const Text80& pattern, std::string& expression, bool& whole,
                            PatternCharacters chars);

// Matches one term against the answer from `start` (values below 1 count as
// 1). Returns the 1-based position where the match starts (0 = no match) and
// sets the matched length. In whole mode only `start` is tried and the term
// must use the answer up.
int MatchPatternWords(const Text80& answer, std::string_view term, int start, int& matchedLength, bool whole,
                      PatternCharacters chars);

// Evaluates an expression of '1' and '0' characters, the AND, OR and NOT
// characters and parentheses; a malformed expression is false.
bool EvaluateExpression(std::string_view expression, PatternCharacters chars);

}  // namespace shell
