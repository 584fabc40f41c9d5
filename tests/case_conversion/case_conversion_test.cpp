// Case conversion against Python's cp866 codec, and the keyboard layouts.
#include "case_conversion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "cp866.h"

namespace {

using shell::ChangeCase;
using shell::TranslateLayout;

std::uint8_t Byte(const char* utf8) {
  std::string bytes = cp866::Text(utf8);
  EXPECT_EQ(bytes.size(), 1u) << utf8;
  return std::uint8_t(bytes[0]);
}

std::uint8_t Changed(char mode, std::uint8_t c) {
  ChangeCase(mode, c);
  return c;
}

std::uint8_t Translated(char layout, std::uint8_t c) {
  TranslateLayout(layout, c);
  return c;
}

// Python's answers per mode, read from the oracle script's output.
std::map<char, std::array<int, 256>> PythonCaseTable() {
  std::map<char, std::array<int, 256>> table;
  std::string command = "python3 " CASE_ORACLE_SCRIPT;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return table;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    std::istringstream in(line);
    char mode;
    in >> mode;
    std::array<int, 256> row{};
    for (int& value : row) in >> std::hex >> value;
    if (in) table[mode] = row;
  }
  pclose(pipe);
  return table;
}

// Ё ё and the Ukrainian and Belarusian letters Є є Ї ї Ў ў have case
// partners in Unicode, but the shell leaves them alone.
bool LeftAlone(int byte) { return byte >= 0xF0 && byte <= 0xF7; }

TEST(ChangeCase, AllBytesAgreeWithPythonsCodec) {
  auto table = PythonCaseTable();
  if (table.size() != 3) GTEST_SKIP() << "python3 with the cp866 codec is not available";
  for (char mode : {'U', 'L', 'E'}) {
    for (int byte = 0; byte < 256; ++byte) {
      int got = Changed(mode, std::uint8_t(byte));
      if (LeftAlone(byte)) {
        EXPECT_EQ(got, byte) << mode << " " << byte;
      } else {
        EXPECT_EQ(got, table[mode][std::size_t(byte)]) << "mode " << mode << " byte " << std::hex << byte;
      }
    }
  }
  // The exceptions are real: Python does change each of them.
  for (int byte = 0xF0; byte <= 0xF7; ++byte) EXPECT_NE(table['E'][std::size_t(byte)], byte);
}

TEST(ChangeCase, NamedLettersAndOtherModes) {
  struct Case {
    char mode;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {'U', "я", "Я"}, {'L', "П", "п"}, {'L', "Р", "р"}, {'E', "a", "A"}, {'E', "Ж", "ж"}, {'U', "ё", "ё"},
      {'L', "Ё", "Ё"}, {'E', "7", "7"}, {'U', "╬", "╬"}, {'X', "a", "a"}, {'u', "a", "a"}, {'E', "z", "Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(Changed(c.mode, Byte(c.in)), Byte(c.out)) << c.mode << " " << c.in;
  char ch = 'q';
  ChangeCase('U', ch);
  EXPECT_EQ(ch, 'Q');
}

TEST(TranslateLayout, NamedLetters) {
  struct Case {
    char layout;
    const char* in;
    char out;
  };
  const Case cases[] = {
      {'V', "ю", 'U'}, {'V', "с", 'S'}, {'V', "ч", 'w'}, {'V', "q", 'Q'}, {'L', "й", 'Q'},  {'L', "х", 'x'},
      {'L', "ж", 'g'}, {'L', " ", ' '}, {'V', " ", ' '}, {'Z', " ", ' '}, {'Z', "ж", '\0'}, {'L', "ё", '\0'},
  };
  for (const Case& c : cases) {
    // '\0' stands for "upper-cased only".
    std::uint8_t expected = c.out ? std::uint8_t(c.out) : Changed('U', Byte(c.in));
    EXPECT_EQ(Translated(c.layout, Byte(c.in)), expected) << c.layout << " " << c.in;
  }
  char ch = cp866::Text("ф")[0];
  TranslateLayout('L', ch);
  EXPECT_EQ(ch, 'A');
}

// The standard Russian layout as printed on a keyboard: the Cyrillic
// letter of each key of the three letter rows. Keys without a Latin
// letter go by the shell's lower-case names.
TEST(TranslateLayout, StandardLayoutIsTheKeyboardsOwn) {
  const std::string cyrillic = cp866::Text("ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ");
  const std::string keys = "QWERTYUIOPxyASDFGHJKLgeZXCVBNMbu";
  ASSERT_EQ(cyrillic.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::uint8_t upper = std::uint8_t(cyrillic[i]);
    std::uint8_t lower = Changed('L', upper);
    EXPECT_EQ(Translated('L', upper), std::uint8_t(keys[i])) << i;
    EXPECT_EQ(Translated('L', lower), std::uint8_t(keys[i])) << i;
  }
}

// Every Latin letter comes out upper case from every layout, since no
// Cyrillic row holds a capital Latin letter.
TEST(TranslateLayout, LatinLettersOnlyChangeCase) {
  for (char layout : {'L', 'V'}) {
    for (int c = 'a'; c <= 'z'; ++c)
      EXPECT_EQ(Translated(layout, std::uint8_t(c)), c - 32) << layout << char(c);
  }
}

// ChangeCase and TranslateLayout look their answers up in tables; the
// steps they stand for, taken one by one, give the same for every byte.
TEST(TranslateLayout, TablesAgreeWithTheStepsForEveryByte) {
  for (int byte = 0; byte < 256; ++byte) {
    for (char mode : {'U', 'L', 'E', 'X'}) {
      std::int16_t value = std::int16_t(byte);
      shell::ConvertCaseRange(mode, value, 0x41, 0x5A, 0x20);
      shell::ConvertCaseRange(mode, value, 0x80, 0x8F, 0x20);
      shell::ConvertCaseRange(mode, value, 0x90, 0x9F, 0x50);
      EXPECT_EQ(Changed(mode, std::uint8_t(byte)), value) << mode << " " << byte;
    }
    const struct {
      char layout;
      const shell::KeyRow* row;
    } layouts[] = {{'L', &shell::StandardCyrillicRow}, {'V', &shell::PhoneticCyrillicRow}, {'Z', nullptr}};
    for (const auto& layout : layouts) {
      std::uint8_t expected = Changed('U', std::uint8_t(byte));
      if (layout.row) shell::MapToLatinKey(*layout.row, expected);
      EXPECT_EQ(Translated(layout.layout, std::uint8_t(byte)), expected) << layout.layout << " " << byte;
    }
  }
}

}  // namespace
