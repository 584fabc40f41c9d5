#include "cp866.h"

#include <array>
#include <cstring>

namespace cp866 {
namespace {

// 80h..FFh of code page 866.
constexpr char32_t kHigh[128] = {
    // 80h..9Fh: А..Я
    0x0410,
    0x0411,
    0x0412,
    0x0413,
    0x0414,
    0x0415,
    0x0416,
    0x0417,
    0x0418,
    0x0419,
    0x041A,
    0x041B,
    0x041C,
    0x041D,
    0x041E,
    0x041F,
    0x0420,
    0x0421,
    0x0422,
    0x0423,
    0x0424,
    0x0425,
    0x0426,
    0x0427,
    0x0428,
    0x0429,
    0x042A,
    0x042B,
    0x042C,
    0x042D,
    0x042E,
    0x042F,
    // A0h..AFh: а..п
    0x0430,
    0x0431,
    0x0432,
    0x0433,
    0x0434,
    0x0435,
    0x0436,
    0x0437,
    0x0438,
    0x0439,
    0x043A,
    0x043B,
    0x043C,
    0x043D,
    0x043E,
    0x043F,
    // B0h..DFh: shades, box drawing and blocks
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    // E0h..EFh: р..я
    0x0440,
    0x0441,
    0x0442,
    0x0443,
    0x0444,
    0x0445,
    0x0446,
    0x0447,
    0x0448,
    0x0449,
    0x044A,
    0x044B,
    0x044C,
    0x044D,
    0x044E,
    0x044F,
    // F0h..FFh
    0x0401,
    0x0451,
    0x0404,
    0x0454,
    0x0407,
    0x0457,
    0x040E,
    0x045E,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x2116,
    0x00A4,
    0x25A0,
    0x00A0,
};

// Screen glyphs of the control codes 00h..1Fh.
constexpr char32_t kControlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// The bytes of the Cyrillic block U+0400..U+045F and of the box drawing and
// block elements U+2500..U+25A0, the code page's own two ranges (0: not in
// the code page), worked out from the table above at compile time.
struct Range {
  char32_t first;
  std::uint8_t bytes[0xA1];
};

constexpr Range RangeOf(char32_t first) {
  Range r{first, {}};
  for (int i = 127; i >= 0; --i)  // the first byte of a character wins, as in the search
    if (kHigh[i] >= first && kHigh[i] < first + 0xA1) r.bytes[kHigh[i] - first] = std::uint8_t(0x80 + i);
  return r;
}

constexpr Range kCyrillic = RangeOf(0x0400);
constexpr Range kBoxes = RangeOf(0x2500);

constexpr int ByteIn(const Range& r, char32_t ch) {
  if (ch < r.first || ch >= r.first + 0xA1) return -1;
  return r.bytes[ch - r.first] ? r.bytes[ch - r.first] : -1;
}

constexpr int ByteOf(char32_t ch) {
  if (ch < 0x80) return int(ch);
  if (int b = ByteIn(kCyrillic, ch); b >= 0) return b;
  if (int b = ByteIn(kBoxes, ch); b >= 0) return b;
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == ch) return 0x80 + i;
  // The screen glyphs of the control codes read back as those codes.
  for (int i = 1; i < 32; ++i)
    if (kControlGlyphs[i] == ch) return i;
  if (ch == 0x2302) return 0x7F;
  return -1;
}

// The byte (or -1) of every character below U+0800, the characters of two
// UTF-8 bytes, worked out at compile time.
struct TwoByteTable {
  std::int16_t bytes[0x800];
};

constexpr TwoByteTable TwoByteBytes() {
  TwoByteTable t{};
  for (char32_t ch = 0; ch < 0x800; ++ch) t.bytes[ch] = std::int16_t(ByteOf(ch));
  return t;
}

constexpr TwoByteTable kTwoByte = TwoByteBytes();

}  // namespace

char32_t ToUnicode(std::uint8_t byte) { return byte < 0x80 ? char32_t(byte) : kHigh[byte - 0x80]; }

char32_t GlyphToUnicode(std::uint8_t byte) {
  if (byte < 0x20) return kControlGlyphs[byte];
  if (byte == 0x7F) return 0x2302;
  return ToUnicode(byte);
}

int FromUnicode(char32_t ch) { return ByteOf(ch); }

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += char(ch);
  } else if (ch < 0x800) {
    out += char(0xC0 | (ch >> 6));
    out += char(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += char(0xE0 | (ch >> 12));
    out += char(0x80 | ((ch >> 6) & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  } else {
    out += char(0xF0 | (ch >> 18));
    out += char(0x80 | ((ch >> 12) & 0x3F));
    out += char(0x80 | ((ch >> 6) & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  }
}

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const std::uint8_t b0 = std::uint8_t(text[pos]);
  int extra;
  if (b0 < 0x80)
    extra = 0;
  else if ((b0 & 0xE0) == 0xC0)
    extra = 1;
  else if ((b0 & 0xF0) == 0xE0)
    extra = 2;
  else if ((b0 & 0xF8) == 0xF0)
    extra = 3;
  else
    extra = -1;
  if (extra == 0) {
    ++pos;
    return b0;
  }
  if (extra < 0 || pos + std::size_t(extra) >= text.size()) {
    ++pos;
    return 0xFFFD;
  }
  char32_t ch = b0 & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    const std::uint8_t b = std::uint8_t(text[pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    ch = (ch << 6) | (b & 0x3F);
  }
  pos += std::size_t(extra) + 1;
  return ch;
}

namespace {

// The UTF-8 form of every byte (each at most three bytes long: the code page
// has nothing beyond U+FFFF) and, in its fourth byte, its length, worked out
// at compile time; a form is copied as one four-byte word.
struct Utf8Form {
  char bytes[4];
};

constexpr std::array<Utf8Form, 256> Utf8Forms() {
  std::array<Utf8Form, 256> forms{};
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t ch = byte < 0x80 ? char32_t(byte) : kHigh[byte - 0x80];
    Utf8Form& f = forms[std::size_t(byte)];
    if (ch < 0x80) {
      f = {{char(ch), 0, 0, 1}};
    } else if (ch < 0x800) {
      f = {{char(0xC0 | (ch >> 6)), char(0x80 | (ch & 0x3F)), 0, 2}};
    } else {
      f = {{char(0xE0 | (ch >> 12)), char(0x80 | ((ch >> 6) & 0x3F)), char(0x80 | (ch & 0x3F)), 3}};
    }
  }
  return forms;
}

constexpr std::array<Utf8Form, 256> kUtf8Forms = Utf8Forms();

}  // namespace

void AppendToUtf8(std::string& out, std::string_view bytes) {
  const std::size_t start = out.size();
  // Room for three bytes a character and the fourth byte of the last word.
  out.resize(start + bytes.size() * 3 + 1);
  char* p = out.data() + start;
  for (char c : bytes) {
    const Utf8Form& f = kUtf8Forms[std::uint8_t(c)];
    std::memcpy(p, f.bytes, 4);
    p += f.bytes[3];
  }
  out.resize(std::size_t(p - out.data()));
}

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  AppendToUtf8(out, bytes);
  return out;
}

std::string GlyphsToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) AppendUtf8(out, GlyphToUnicode(std::uint8_t(c)));
  return out;
}

std::string FromUtf8(std::string_view utf8, char missing) {
  // Never longer than the UTF-8 text: one byte per character.
  std::string out(utf8.size(), '\0');
  out.resize(FromUtf8Into(utf8, out.data(), missing));
  return out;
}

std::size_t FromUtf8Into(std::string_view utf8, char* const out, char missing) {
  char* p = out;
  const auto* const text = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  std::size_t pos = 0;
  while (pos < size) {
    const unsigned b0 = text[pos];
    if (b0 < 0x80) {
      *p++ = char(b0);
      ++pos;
      continue;
    }
    // Two bytes, a lead 110xxxxx and a continuation 10xxxxxx (the Cyrillic
    // letters), decoded as DecodeUtf8 does.
    const unsigned pair = pos + 1 < size ? (b0 << 8) | text[pos + 1] : 0;
    if ((pair & 0xE0C0) == 0xC080) {
      const int b = kTwoByte.bytes[((pair >> 2) & 0x7C0) | (pair & 0x3F)];
      *p++ = b < 0 ? missing : char(b);
      pos += 2;
      continue;
    }
    std::size_t next = pos;  // a copy, so that `pos` stays in a register
    const int b = ByteOf(DecodeUtf8(utf8, next));
    *p++ = b < 0 ? missing : char(b);
    pos = next;
  }
  return std::size_t(p - out);
}

}  // namespace cp866
