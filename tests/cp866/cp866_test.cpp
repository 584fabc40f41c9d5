// The code page against iconv, an independent converter, for all 256 bytes.
#include <iconv.h>

#include <gtest/gtest.h>

#include <map>

#include "cp866.h"

namespace {

std::string IconvToUtf8(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-8", "CP866");
  EXPECT_NE(cd, (iconv_t)-1);
  char in[1] = {char(byte)};
  char out[8] = {};
  char* ip = in;
  char* op = out;
  size_t il = 1, ol = sizeof out;
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  EXPECT_NE(r, (size_t)-1) << "byte " << int(byte);
  return std::string(out, op);
}

TEST(Cp866, EveryByteMatchesIconvBothWays) {
  for (int b = 0; b < 256; ++b) {
    std::string bytes(1, char(b));
    std::string utf8 = IconvToUtf8((unsigned char)b);
    EXPECT_EQ(cp866::ToUtf8(bytes), utf8) << "byte " << b;
    EXPECT_EQ(cp866::FromUtf8(utf8), bytes) << "byte " << b;
  }
}

// The byte a character reads back as, from the byte-to-character tables: the
// first byte that shows it, else the control code whose screen glyph it is.
std::map<char32_t, int> ExpectedBytes() {
  std::map<char32_t, int> bytes;
  for (int b = 0; b < 256; ++b) bytes.emplace(cp866::ToUnicode(std::uint8_t(b)), b);
  for (int b = 1; b < 256; ++b) bytes.emplace(cp866::GlyphToUnicode(std::uint8_t(b)), b);
  return bytes;
}

TEST(Cp866, EveryCharacterReadsBackAsTheTablesSay) {
  const std::map<char32_t, int> bytes = ExpectedBytes();
  // Every character of two and three UTF-8 bytes, alone and between others.
  for (char32_t ch = 0x80; ch < 0x10000; ++ch) {
    if (ch >= 0xD800 && ch < 0xE000) continue;
    std::string utf8;
    cp866::AppendUtf8(utf8, ch);
    const auto found = bytes.find(ch);
    const int expected = found == bytes.end() ? -1 : found->second;
    const std::string byte(1, expected < 0 ? '?' : char(expected));
    ASSERT_EQ(cp866::FromUtf8(utf8), byte) << "U+" << std::hex << unsigned(ch);
    ASSERT_EQ(cp866::FromUtf8("a" + utf8 + utf8 + "z"), "a" + byte + byte + "z")
        << "U+" << std::hex << unsigned(ch);
  }
}

TEST(Cp866, LongTextsConvertAsTheirCharacters) {
  std::string all, utf8;
  for (int round = 0; round < 3; ++round) {
    for (int b = 0; b < 256; ++b) {
      all += char(b);
      utf8 += IconvToUtf8((unsigned char)b);
    }
  }
  EXPECT_EQ(cp866::ToUtf8(all), utf8);
  EXPECT_EQ(cp866::FromUtf8(utf8), all);
  std::string appended = "head:";
  cp866::AppendToUtf8(appended, all);
  EXPECT_EQ(appended, "head:" + utf8);
}

TEST(Cp866, LookAlikeLettersStayApart) {
  // Latin B and E against Cyrillic В and Е: different bytes.
  EXPECT_EQ(cp866::Text("BBEДИTE"), std::string("\x42\x42\x45\x84\x88\x54\x45"));
  EXPECT_EQ(cp866::Text("PAЗMEPЫ"), std::string("\x50\x41\x87\x4D\x45\x50\x9B"));
}

TEST(Cp866, ScreenGlyphsOfControlCodesReadBack) {
  for (int b = 1; b < 32; ++b) {
    std::string glyph = cp866::GlyphsToUtf8(std::string(1, char(b)));
    EXPECT_NE(glyph, std::string(1, char(b)));
    EXPECT_EQ(cp866::FromUtf8(glyph), std::string(1, char(b)));
  }
  EXPECT_EQ(cp866::GlyphsToUtf8(std::string(1, '\0')), " ");
}

TEST(Cp866, MalformedAndMissingCharacters) {
  EXPECT_EQ(cp866::FromUtf8("a\xFF"
                            "b"),
            "a?b");
  EXPECT_EQ(cp866::FromUtf8("\xD0"), "?");  // cut-off sequence
  EXPECT_EQ(cp866::FromUtf8("€", '#'), "#");
}

}  // namespace
