/*
 * Checks the three ways to get a BIOS key word, which has the scan code in the high byte and the
 * character in the low byte: from a key's name, from a CP866 character, and from the bytes a
 * terminal sends. The first two are plain lookups. The terminal decoder keeps state: bytes are fed
 * in, and keys are drawn until it has none, with a flag telling whether the terminal has gone
 * quiet.
 */
#include <gtest/gtest.h>

#include "cp866.h"
#include "keys.h"
#include "terminal_keys.h"

namespace pc {
namespace {

TEST(KeyNames, GiveTheKeyWordsOfAStandardKeyboard) {
  struct Case {
    const char* name;
    std::uint16_t word;
  };
  const Case cases[] = {
      {"Enter", 0x1C0D},     {"Esc", 0x011B},       {"Tab", 0x0F09},      {"Backspace", 0x0E08},
      {"Up", 0x4800},        {"Down", 0x5000},      {"Left", 0x4B00},     {"Right", 0x4D00},
      {"Home", 0x4700},      {"End", 0x4F00},       {"PgUp", 0x4900},     {"PgDn", 0x5100},
      {"Ins", 0x5200},       {"Del", 0x5300},       {"F1", 0x3B00},       {"F2", 0x3C00},
      {"F3", 0x3D00},        {"F10", 0x4400},       {"Ctrl-C", 0x2E03},   {"Ctrl-E", 0x1205},
      {"Ctrl-J", 0x240A},    {"Ctrl-Z", 0x2C1A},    {"Alt-L", 0x2600},    {"Alt-E", 0x1200},
      {"Alt-F4", 0x6B00},    {"Ctrl-Home", 0x7700}, {"Ctrl-End", 0x7500}, {"Ctrl-PgUp", 0x8400},
      {"Ctrl-PgDn", 0x7600}, {"Shift-F1", 0x5400},  {"Ctrl-F10", 0x6700}, {"Alt-1", 0x7800},
      {"Alt-0", 0x8100},     {"Space", 0x3920},     {"enter", 0x1C0D},    {"ctrl-c", 0x2E03},
  };
  // Names match in any case, as the last entries show. Ctrl with a letter gives the letter's place
  // in the alphabet as the character: Ctrl-J is scan code 24 with 0A, the tenth letter.
  for (const Case& c : cases) EXPECT_EQ(KeyWordOfName(c.name), c.word) << c.name;
  // A name that is not known must give no value at all, not a zero word that could pass for a key.
  for (const char* bad : {"F0", "F11", "Ctrl-", "Alt-?", "Enterr", "", "Ctrl-1"})
    EXPECT_EQ(KeyWordOfName(bad), std::nullopt) << bad;
}

TEST(KeyChars, LatinCharactersCarryTheScanCodeOfTheirUsKey) {
  EXPECT_EQ(KeyWordOfChar('a'), 0x1E61);
  // Shift changes the character but not the key, so A and a share scan code 1E.
  EXPECT_EQ(KeyWordOfChar('A'), 0x1E41);
  EXPECT_EQ(KeyWordOfChar(' '), 0x3920);
  EXPECT_EQ(KeyWordOfChar('1'), 0x0231);
  EXPECT_EQ(KeyWordOfChar('!'), 0x0221);
  EXPECT_EQ(KeyWordOfChar('/'), 0x352F);
  EXPECT_EQ(KeyWordOfChar('~'), 0x297E);
}

TEST(KeyChars, CyrillicLettersSitOnTheKeysOfTheRussianLayout) {
  // The Russian layout over the US one, key by key.
  const std::string russian = cp866::Text("йцукенгшщзхъфывапролджэячсмитьбюё");
  const std::string latin = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`";
  // In CP866 a letter is one byte, so the same index names the same key in all the strings.
  // Unequal lengths would make the loop pair wrong keys, hence the ASSERT.
  ASSERT_EQ(russian.size(), latin.size());
  const std::string capitals = cp866::Text("ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ");
  for (std::size_t i = 0; i < latin.size(); ++i) {
    std::uint8_t small = std::uint8_t(russian[i]), capital = std::uint8_t(capitals[i]);
    std::uint16_t latinKey = KeyWordOfChar(std::uint8_t(latin[i]));
    // The scan code comes from the Latin key and the character from the Cyrillic letter: q is 1071
    // and й is A9, so й must give 10A9.
    EXPECT_EQ(KeyWordOfChar(small), (latinKey & 0xFF00) | small) << i;
    EXPECT_EQ(KeyWordOfChar(capital), (latinKey & 0xFF00) | capital) << i;
  }
  EXPECT_EQ(KeyWordOfChar(0xB0), 0x00B0);  // box drawing: no key
}

std::vector<std::uint16_t> Decode(const std::string& bytes, bool quiet = true) {
  // A new decoder for every call keeps leftover bytes of one case out of the next. With quiet left
  // true, a single Esc at the end counts as the key and does not wait for more.
  TerminalKeyDecoder d;
  d.Feed(bytes);
  std::vector<std::uint16_t> keys;
  while (auto k = d.Next(quiet)) keys.push_back(*k);
  return keys;
}

TEST(TerminalKeys, EscapeSequencesOfCommonTerminals) {
  struct Case {
    const char* bytes;
    std::uint16_t word;
  };
  // In the sequences with a second number, 2 stands for Shift, 3 for Alt and 5 for Ctrl, so 1;5H
  // is Ctrl-Home. An Esc before a character means Alt, and Cyrillic д gives Alt-L because it sits
  // on the L key. Keypad sequences keep their own scan codes: minus is 4A2D there and 0C2D from
  // the main block.
  const Case cases[] = {
      {"\x1bOP", 0x3B00},
      {"\x1b[11~", 0x3B00},
      {"\x1b[[A", 0x3B00},
      {"\x1bOS", 0x3E00},
      {"\x1b[15~", 0x3F00},
      {"\x1b[[E", 0x3F00},
      {"\x1b[17~", 0x4000},
      {"\x1b[21~", 0x4400},
      {"\x1b[A", 0x4800},
      {"\x1bOA", 0x4800},
      {"\x1b[B", 0x5000},
      {"\x1b[C", 0x4D00},
      {"\x1b[D", 0x4B00},
      {"\x1b[H", 0x4700},
      {"\x1b[1~", 0x4700},
      {"\x1b[7~", 0x4700},
      {"\x1b[F", 0x4F00},
      {"\x1b[4~", 0x4F00},
      {"\x1bOF", 0x4F00},
      {"\x1b[5~", 0x4900},
      {"\x1b[6~", 0x5100},
      {"\x1b[2~", 0x5200},
      {"\x1b[3~", 0x5300},
      {"\x1b[1;5H", 0x7700},
      {"\x1b[1;5F", 0x7500},
      {"\x1b[5;5~", 0x8400},
      {"\x1b[6;5~", 0x7600},
      {"\x1b[1;5D", 0x7300},
      {"\x1b[1;5C", 0x7400},
      {"\x1b[1;3S", 0x6B00},
      {"\x1b[14;3~", 0x6B00},
      {"\x1b[1;2P", 0x5400},
      {"\x1b[1;5P", 0x5E00},
      {"\x1b[Z", 0x0F00},
      {"\x1bl", 0x2600},
      {"\x1b"
       "e",
       0x1200},
      {"\x1bL", 0x2600},
      {"\x1b\xd0\xb4", 0x2600},
      {"\r", 0x1C0D},
      {"\n", 0x240A},
      {"\x03", 0x2E03},
      {"\x1a", 0x2C1A},
      {"\x1c", 0x2B1C},
      {"\x05", 0x1205},
      {"\t", 0x0F09},
      {"\x7f", 0x0E08},
      {"\x08", 0x0E08},
      {"\x1b", 0x011B},
      {"z", 0x2C7A},
      {"\xd1\x8f", 0x2CEF},
      {"\xd0\xa4", 0x1E94},
      {"\x1bOm", 0x4A2D},
      {"\x1bOk", 0x4E2B},
      {"\x1bOp", 0x5230},
      {"\x1bOy", 0x4939},
      {"\x1bOM", 0x1C0D},
      {"-", 0x0C2D},
      {"+", 0x0D2B},
  };
  // Skipping the first byte keeps the Esc out of the failure message, where it could act on the
  // terminal. For a one-byte case this prints an empty string.
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), std::vector<std::uint16_t>{c.word}) << c.bytes + 1;
}

TEST(TerminalKeys, ALoneEscWaitsUntilTheTerminalIsQuiet) {
  TerminalKeyDecoder d;
  d.Feed("\x1b");
  // An Esc may be the key or the start of a sequence, so while more bytes may follow the decoder
  // holds it back and reports it as pending.
  EXPECT_EQ(d.Next(false), std::nullopt);
  EXPECT_TRUE(d.HasPending());
  d.Feed("[A");  // the rest of the sequence arrives
  // The bytes of both feeds join into one sequence and give Up, with no separate Esc before it.
  EXPECT_EQ(d.Next(false), 0x4800);
  d.Feed("\x1b");
  EXPECT_EQ(d.Next(true), 0x011B);
  EXPECT_FALSE(d.HasPending());
}

TEST(TerminalKeys, SeveralKeysAndUnknownSequencesInOneRead) {
  // Unknown sequences are dropped whole, so none of their digits or letters turn into keys. Of two
  // Esc bytes in a row the first becomes the Esc key and the second starts the sequence for Up.
  EXPECT_EQ(Decode("a\x1b[99~\x1b[200~b\x1b[I\x1b\x1b[Ac"),
            (std::vector<std::uint16_t>{0x1E61, 0x3062, 0x011B, 0x4800, 0x2E63}));
  EXPECT_EQ(Decode("\xe2\x82\xac"
                   "x"),
            std::vector<std::uint16_t>{0x2D78});  // € has no key
  TerminalKeyDecoder d;
  // A read can end in the middle of a UTF-8 letter. The first byte must stay in the decoder until
  // the second arrives, and D0 B0 together then give A0 on the F key, 21A0.
  d.Feed("\xd0");  // half a Cyrillic letter
  EXPECT_EQ(d.Next(false), std::nullopt);
  d.Feed("\xb0");
  EXPECT_EQ(d.Next(false), 0x21A0);  // а
}

}  // namespace
}  // namespace pc
