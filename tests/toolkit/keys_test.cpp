// Logical key translation and the key readers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cp866/cp866.h"
#include "machine_fixture.h"
#include "toolkit/keys.h"

using namespace toolkit;

namespace {

// The logical code of a BIOS key word, from the key list: a character key is
// known by its character alone, an extended key by its scan code.
std::uint16_t ExpectedLogicalCode(std::uint16_t keyWord) {
  // The low byte of a key word is the character, the high byte the scan code: 0x1C0D splits into
  // 0Dh and 1Ch.
  std::uint8_t character = keyWord & 0xFF;
  std::uint8_t scan = keyWord >> 8;
  // A nonzero character decides alone and the scan byte is ignored, so 0x1C0D and 0xE00D both give
  // 259. The scan table below is reached by words whose low byte is 0.
  if (character != 0) {
    switch (character) {
      case 0x03:
        return 257;  // Ctrl-C
      case 0x0A:
        return 258;  // Ctrl-J
      case 0x0D:
        return 259;  // Enter, main block and keypad
      case 0x08:
        return 260;  // Backspace
      case 0x05:
        return 266;  // Ctrl-E, like F2
      case 0x1B:
        return 269;  // Esc
      case 0x09:
        return 9;  // Tab
      default:
        // Characters from 20h up stand for themselves, up to 255, which keeps them apart from the
        // named codes that start at 257. A control character without a row above gives 0, meaning
        // no code.
        return character >= 0x20 ? character : 0;
    }
  }
  static const std::map<std::uint8_t, std::uint16_t> extended = {
      {0x48, 261}, {0x50, 262}, {0x4D, 263}, {0x4B, 264},               // arrows
      {0x3B, 265}, {0x3C, 266}, {0x3D, 267}, {0x3E, 278}, {0x3F, 279},  // F1-F5
      {0x40, 280}, {0x41, 281}, {0x42, 282}, {0x43, 283}, {0x44, 284},  // F6-F10
      {0x47, 268}, {0x4F, 285}, {0x49, 286}, {0x51, 287},               // Home End PgUp PgDn
      {0x52, 272}, {0x53, 273},                                         // Ins Del
      {0x26, 270}, {0x12, 271},                                         // Alt-L Alt-E
      {0x75, 291}, {0x77, 290}, {0x76, 289}, {0x84, 288},               // Ctrl-End/Home/PgDn/PgUp
      {0x6B, 294},                                                      // Alt-F4
  };
  // A scan code missing from the table gives 0 as well, and the word 0x0000 ends here too.
  auto it = extended.find(scan);
  return it == extended.end() ? 0 : it->second;
}

// The Latin capital on the key of each Cyrillic letter in the standard
// Russian layout, row by row; keys that carry punctuation give 0.
std::map<std::uint8_t, std::uint8_t> CyrillicKeyOracle() {
  const char* cyrillicRows[] = {"ЙЦУКЕНГШЩЗХЪ", "ФЫВАПРОЛДЖЭ", "ЯЧСМИТЬБЮ"};
  const char* latinRows[] = {"QWERTYUIOP[]", "ASDFGHJKL;'", "ZXCVBNM,."};
  std::map<std::uint8_t, std::uint8_t> oracle;
  for (int r = 0; r < 3; ++r) {
    // The two rows are read in step, so the converted text must hold one byte per letter;
    // otherwise index i would pair a letter with the wrong key.
    std::string capitals = cp866::Text(cyrillicRows[r]);
    std::string latin = latinRows[r];
    for (std::size_t i = 0; i < capitals.size(); ++i) {
      std::uint8_t key = std::uint8_t(latin[i]);
      // Letters on bracket and punctuation keys have no Latin capital. Б (81h) sits on the comma
      // key and gets 0.
      std::uint8_t value = (key >= 'A' && key <= 'Z') ? key : 0;
      std::uint8_t capital = std::uint8_t(capitals[i]);
      // Both cases of a letter get the same value. Ф is 94h and sits on A; its small letter is 94h
      // + 50h = E4h, so both bytes map to 'A'.
      oracle[capital] = value;
      // The small letter of the same key: а-п lie 20h above А-П, р-я 50h above Р-Я.
      oracle[std::uint8_t(capital < 0x90 ? capital + 0x20 : capital + 0x50)] = value;
    }
  }
  return oracle;
}

}  // namespace

TEST(TranslateBiosKey, EveryKeyWordMatchesTheKeyList) {
  // The counter is wider than a key word on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
  // the loop would not end.
  for (std::uint32_t w = 0; w <= 0xFFFF; ++w) {
    ASSERT_EQ(TranslateBiosKey(std::uint16_t(w)), ExpectedLogicalCode(std::uint16_t(w))) << std::hex << w;
  }
}

// These values are written out by hand, so they still hold the translation to account if the
// expected-code function above is changed along with it.
TEST(TranslateBiosKey, ShadowedAndOrderedRows) {
  EXPECT_EQ(TranslateBiosKey(0x3B00), 265);  // never 275
  EXPECT_EQ(TranslateBiosKey(0x5100), 287);
  EXPECT_EQ(TranslateBiosKey(0x4900), 286);
  EXPECT_EQ(TranslateBiosKey(0xFFFF), 255);  // the scan byte is cleared: character FFh
  EXPECT_EQ(TranslateBiosKey(0x1C0D), 259);
  EXPECT_EQ(TranslateBiosKey(0xE00D), 259);  // keypad Enter
  EXPECT_EQ(TranslateBiosKey(0x1E01), 0);    // Ctrl-A
}

TEST(CyrillicToLatinKey, EveryByte) {
  std::map<std::uint8_t, std::uint8_t> cyrillic = CyrillicKeyOracle();
  // The size check guards the oracle itself: a letter typed twice in the rows would collapse into
  // one map entry and leave fewer than 64.
  ASSERT_EQ(cyrillic.size(), 64u);  // 32 capitals, 32 small letters (ё stays outside)
  for (int b = 0; b < 256; ++b) {
    std::uint8_t expected = std::uint8_t(b);
    // 60h-7Fh drop by 20h as a block, so punctuation moves too: 7Bh becomes 5Bh. The Cyrillic
    // entries begin at 80h and cannot overlap this range. A byte in neither group is expected back
    // unchanged.
    if (b >= 0x60 && b <= 0x7F)
      expected = std::uint8_t(b - 0x20);
    else if (cyrillic.count(std::uint8_t(b)))
      expected = cyrillic[std::uint8_t(b)];
    std::uint8_t value = std::uint8_t(b);
    // The function changes its argument in place, so it works on a copy and b stays available for
    // the failure message.
    CyrillicToLatinKey(value);
    EXPECT_EQ(value, expected) << std::hex << b;
  }
}

// The table holds one case of each kind: a letter in both cases, a letter on a punctuation key
// (81h gives 0), bytes outside the oracle that stay as they are, and Latin input.
TEST(CyrillicToLatinKey, NamedCases) {
  struct Case {
    std::uint8_t in, out;
  } cases[] = {
      {0xE4, 'A'}, {0x94, 'A'}, {0x81, 0}, {0xF1, 0xF1}, {0xCE, 0xCE}, {'a', 'A'}, {0x7B, 0x5B}, {'Q', 'Q'},
  };
  for (const Case& c : cases) {
    std::uint8_t v = c.in;
    CyrillicToLatinKey(v);
    EXPECT_EQ(v, c.out) << std::hex << int(c.in);
  }
}

// The printable checks sit on the edges: 1Fh is just below the range, FFh is its last value, and
// 259 is a logical code without a character. The Alt lookup accepts a word that still has a
// character in its low byte (0x1E61) and gives 0 for a scan code without a letter or digit
// (0x3B00).
TEST(SmallKeyOperations, PrintableUpcaseAltLetters) {
  EXPECT_EQ(IsPrintableKey('A'), kTrue);
  EXPECT_EQ(IsPrintableKey(0xFF), kTrue);
  EXPECT_EQ(IsPrintableKey(0x1F), kFalse);
  EXPECT_EQ(IsPrintableKey(259), kFalse);
  EXPECT_EQ(IsPrintableKey(0x1E61), kFalse);  // a key word with its scan code
  std::uint16_t w = 'q';
  UpcaseLatin(w);
  EXPECT_EQ(w, 'Q');
  w = 0xA0;  // Cyrillic а stays
  UpcaseLatin(w);
  EXPECT_EQ(w, 0xA0);
  EXPECT_EQ(AltScanToLetter(0x1000), 'Q');
  EXPECT_EQ(AltScanToLetter(0x2600), 'L');
  EXPECT_EQ(AltScanToLetter(0x3200), 'M');
  EXPECT_EQ(AltScanToLetter(0x1E61), 'A');
  EXPECT_EQ(AltScanToLetter(0x3B00), 0);
  EXPECT_EQ(AltScanToLetter(0x0231), '1');
}

class KeyReaders : public MachineTest {};

// Two keys whose logical code is 0 stand before F1. The reader must take both out and go on
// waiting; the empty buffer at the end shows that nothing was left behind.
TEST_F(KeyReaders, WaitLogicalKeyDropsKeysWithoutCode) {
  M().PushKey(0x1E01);  // Ctrl-A
  M().PushKey(0x0000);
  M().PushKey(0x3B00);  // F1
  LogicalKeyCode code = 0;
  WaitLogicalKey(code);
  EXPECT_EQ(code, 265);
  EXPECT_FALSE(M().KeyWaiting());
}

TEST_F(KeyReaders, PollLogicalKey) {
  // 77 is a marker: it must survive both failed polls, which shows that the code is written only
  // when a key yields one.
  LogicalKeyCode code = 77;
  EXPECT_EQ(PollLogicalKey(code), kFalse);  // nothing waiting
  M().PushKey(0x1E01);
  // False therefore has two meanings, no key waiting or a key taken and dropped, and the caller
  // cannot tell them apart from the result.
  EXPECT_EQ(PollLogicalKey(code), kFalse);  // consumed, no code
  EXPECT_FALSE(M().KeyWaiting());
  EXPECT_EQ(code, 77);
  M().PushKey(0x0F09);
  EXPECT_EQ(PollLogicalKey(code), kTrue);
  EXPECT_EQ(code, 9);
}

TEST_F(KeyReaders, CtrlCFlagAndFlush) {
  M().PushKey(0x2E03);
  M().PushKey(0x1E61);
  // A Ctrl-C that merely waits in the buffer does not raise the flag. It goes up when the flush
  // takes the key out, and taking the flag clears it, so the second take after the flush gives 0.
  EXPECT_EQ(TakeCtrlCFlag(), 0);
  FlushKeyboard();
  EXPECT_FALSE(M().KeyWaiting());
  EXPECT_EQ(TakeCtrlCFlag(), 0xFFFF);
  EXPECT_EQ(TakeCtrlCFlag(), 0);
}

struct KeyEventCase {
  const char* name;
  // In the cases below, bit 8000h waits for a key and takes it, while the low bits ask for shift
  // states. A mask without 8000h looks once and leaves the key in the buffer.
  std::uint16_t mask;
  std::uint8_t shiftFlags;  // 0040:0017
  std::uint16_t pushed;     // 0: the buffer stays empty
  // The result holds 0100h for a character or 0200h for an extended key, plus the requested states
  // that are held. Those equal the flags shifted right by one, with either Shift in bit 0: 78h
  // gives 3Ch, and Ctrl, 04h, gives 02h.
  std::uint16_t result;
  std::uint16_t keyWord;
  bool keyStays;
};

class ReadKeyEventMasks : public MachineTest, public ::testing::WithParamInterface<KeyEventCase> {};

TEST_P(ReadKeyEventMasks, Result) {
  const KeyEventCase& c = GetParam();
  M().WriteByte(0x40, 0x17, c.shiftFlags);
  // A waiting case that pushes no key needs a requested state held down, as in CtrlHeldNoKey;
  // otherwise nothing would end the wait.
  if (c.pushed) M().PushKey(c.pushed);
  // The odd starting value shows that the key word is written even without a key, when it must
  // come back as 0.
  std::uint16_t keyWord = 0x5555;
  KeyEvent event{};
  EXPECT_EQ(ReadKeyEvent(c.mask, keyWord, &event), c.result);
  EXPECT_EQ(keyWord, c.keyWord);
  EXPECT_EQ(M().KeyWaiting(), c.keyStays);
  EXPECT_EQ(event.shiftFlags & 0xFF, c.shiftFlags);
}

// Character E0h is ambiguous: it marks grey keys but is also the small р. The scan code settles
// it: 0x48E0 is an arrow and comes back as 0x4800, while 0x23E0 and 0x35E0 stay characters. The
// names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Masks, ReadKeyEventMasks,
    ::testing::Values(KeyEventCase{"OneLookNothing", 0x0000, 0x00, 0, 0x0000, 0, false},
                      KeyEventCase{"OneLookIgnoresStatesNotAsked", 0x0000, 0x04, 0, 0x0000, 0, false},
                      KeyEventCase{"WaitCharacter", 0x8000, 0x00, 0x1E61, 0x0100, 0x1E61, false},
                      KeyEventCase{"WaitExtended", 0x8000, 0x00, 0x3B00, 0x0200, 0x3B00, false},
                      KeyEventCase{"SameAsWait", 0x8100, 0x00, 0x1C0D, 0x0100, 0x1C0D, false},
                      KeyEventCase{"CtrlHeldNoKey", 0x8002, 0x04, 0, 0x0002, 0, false},
                      KeyEventCase{"CtrlHeldWithKey", 0x8002, 0x04, 0x2E03, 0x0102, 0x2E03, false},
                      KeyEventCase{"EitherShift", 0x0001, 0x01, 0, 0x0001, 0, false},
                      KeyEventCase{"ShiftMaskLeavesKey", 0x0001, 0x02, 0x1E41, 0x0101, 0x1E41, true},
                      KeyEventCase{"LocksAndAlt", 0x003C, 0x78, 0, 0x003C, 0, false},
                      KeyEventCase{"GreyKeyReadsAsExtended", 0x8000, 0x00, 0x48E0, 0x0200, 0x4800, false},
                      KeyEventCase{"CyrillicErOnMainBlock", 0x8000, 0x00, 0x23E0, 0x0100, 0x23E0, false},
                      KeyEventCase{"E0AtScan35StaysCharacter", 0x8000, 0x00, 0x35E0, 0x0100, 0x35E0, false}),
    [](const ::testing::TestParamInfo<KeyEventCase>& info) { return std::string(info.param.name); });

TEST_F(KeyReaders, KeyEventRecordHoldsBiosData) {
  M().WriteWord(0x40, 0x50, 0x0C22);  // page 0 cursor: row 12, column 34
  M().PushKey(0x3920);
  std::uint16_t keyWord;
  KeyEvent event{};
  ReadKeyEvent(0x8000, keyWord, &event);
  EXPECT_EQ(event.keyWord, 0x3920);
  EXPECT_EQ(event.page, 0);
  EXPECT_EQ(event.cursorRow, 12);
  EXPECT_EQ(event.cursorColumn, 34);
  EXPECT_EQ(event.ticks, M().ReadWord(0x40, 0x6C));
  EXPECT_EQ(event.keyboardStatus3, M().ReadByte(0x40, 0x96));
  // The same record is used again with an empty buffer, so the key word 0 shows that a call
  // without a key overwrites the old one.
  ReadKeyEvent(0, keyWord, &event);
  EXPECT_EQ(event.keyWord, 0);
}
