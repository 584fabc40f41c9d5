/*
 * Turns key names and CP866 characters into 16-bit BIOS key words, with the scan code in the high
 * byte and the character in the low byte. A name is looked up in a fixed table first, then tried
 * as a function key, then as a Shift-, Ctrl- or Alt- form. A character picks its scan code from
 * one of two tables by its position in the code page. Nothing here keeps state between calls, so
 * the order of calls does not matter.
 */
#include "keys.h"

#include <string>

namespace pc {

namespace {

// Scan codes of the printable ASCII characters on a US keyboard, 20h..7Eh.
constexpr std::uint8_t kAsciiScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ' '../
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,                                      // 0..9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                                                        // :..@
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // A..M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // N..Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                                                              // [..`
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // a..m
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // n..z
    0x1A, 0x2B, 0x1B, 0x29,                                                                          // {..~
};

// Scan codes of the Cyrillic letters А..Я in the Russian (ЙЦУКЕН) layout.
constexpr std::uint8_t kCyrillicScan[32] = {
    0x21, 0x33, 0x20, 0x16, 0x26, 0x14, 0x27, 0x19,  // А Б В Г Д Е Ж З
    0x30, 0x10, 0x13, 0x25, 0x2F, 0x15, 0x24, 0x22,  // И Й К Л М Н О П
    0x23, 0x2E, 0x31, 0x12, 0x1E, 0x1A, 0x11, 0x2D,  // Р С Т У Ф Х Ц Ч
    0x17, 0x18, 0x1B, 0x1F, 0x32, 0x28, 0x34, 0x2C,  // Ш Щ Ъ Ы Ь Э Ю Я
};

// Folds just ASCII a-z, so a match does not depend on the host's locale.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The low byte 0 marks a key without a character: scan code 3Bh becomes 3B00h.
std::uint16_t Extended(std::uint8_t scanCode) { return std::uint16_t(scanCode << 8); }

struct NamedKey {
  const char* name;
  std::uint16_t word;
};

// Searched before the prefixed forms, so Shift-Tab and Ctrl-Left are found here. The grey keys
// need their own entries because they share a character with another key: Grey-Plus is 4E2Bh,
// while a typed + is 0D2Bh.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", 0x1C0D},      {"Esc", 0x011B},        {"Tab", 0x0F09},        {"Backspace", 0x0E08},
    {"Space", 0x3920},      {"Shift-Tab", 0x0F00},  {"Up", 0x4800},         {"Down", 0x5000},
    {"Left", 0x4B00},       {"Right", 0x4D00},      {"Home", 0x4700},       {"End", 0x4F00},
    {"PgUp", 0x4900},       {"PgDn", 0x5100},       {"Ins", 0x5200},        {"Del", 0x5300},
    {"Ctrl-Left", 0x7300},  {"Ctrl-Right", 0x7400}, {"Ctrl-Home", 0x7700},  {"Ctrl-End", 0x7500},
    {"Ctrl-PgUp", 0x8400},  {"Ctrl-PgDn", 0x7600},  {"Ctrl-Enter", 0x1C0A}, {"Grey-Plus", 0x4E2B},
    {"Grey-Minus", 0x4A2D},
};

// F10 gives 10; a bare F, F0, F11 and F1x give nothing.
std::optional<int> FunctionKeyNumber(std::string_view s) {
  if (s.size() < 2 || (s[0] != 'F' && s[0] != 'f')) return std::nullopt;
  int n = 0;
  for (char c : s.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 10) return std::nullopt;
  return n;
}

}  // namespace

// Gives 0 for anything but a Latin letter, which KeyWordOfName uses as its letter test. The table
// starts at 20h, so 'A' (41h) reads entry 33, which is 1Eh.
std::uint8_t LetterScan(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = char(letter - 32);
  if (letter < 'A' || letter > 'Z') return 0;
  return kAsciiScan[letter - 0x20];
}

// The character itself stays in the low byte, so 'A' and 'a' share scan code 1Eh but give 1E41h
// and 1E61h.
std::uint16_t KeyWordOfChar(std::uint8_t ch) {
  if (ch >= 0x20 && ch <= 0x7E) return std::uint16_t(kAsciiScan[ch - 0x20] << 8 | ch);
  int letter = -1;
  // The small Cyrillic letters lie in two separate runs, so the second run continues at index 16:
  // E0h reads entry 16 and gives 23E0h.
  if (ch >= 0x80 && ch <= 0x9F)
    letter = ch - 0x80;  // А..Я
  else if (ch >= 0xA0 && ch <= 0xAF)
    letter = ch - 0xA0;  // а..п
  else if (ch >= 0xE0 && ch <= 0xEF)
    letter = ch - 0xE0 + 16;  // р..я
  if (letter >= 0) return std::uint16_t(kCyrillicScan[letter] << 8 | ch);
  if (ch == 0xF0 || ch == 0xF1) return std::uint16_t(0x29 << 8 | ch);  // Ё ё on the ` key
  return ch;
}

std::optional<std::uint16_t> KeyWordOfName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys)
    if (SameName(name, k.name)) return k.word;
  // F10 is 3Bh + 10 - 1 = 44h, so its word is 4400h.
  if (auto f = FunctionKeyNumber(name)) return Extended(std::uint8_t(scan::kF1 + *f - 1));
  auto prefixed = [&](std::string_view prefix, std::string_view& rest) {
    // A bare prefix such as "Ctrl-" does not match, so after a match `rest` holds at least one
    // character.
    if (name.size() <= prefix.size() || !SameName(name.substr(0, prefix.size()), prefix)) return false;
    rest = name.substr(prefix.size());
    return true;
  };
  std::string_view rest;
  if (prefixed("Shift-", rest))
    if (auto f = FunctionKeyNumber(rest)) return Extended(std::uint8_t(scan::kShiftF1 + *f - 1));
  if (prefixed("Ctrl-", rest)) {
    if (auto f = FunctionKeyNumber(rest)) return Extended(std::uint8_t(scan::kCtrlF1 + *f - 1));
    if (rest.size() == 1 && LetterScan(rest[0])) {
      // LetterScan has already ruled out everything but letters, so a value from 'a' up is a small
      // letter here.
      char up = rest[0] >= 'a' ? char(rest[0] - 32) : rest[0];
      // Ctrl with a letter carries the control code 1 to 26: Ctrl-C has scan code 2Eh and
      // character 3, giving 2E03h.
      return std::uint16_t(LetterScan(up) << 8 | (up - 'A' + 1));
    }
  }
  if (prefixed("Alt-", rest)) {
    if (auto f = FunctionKeyNumber(rest)) return Extended(std::uint8_t(scan::kAltF1 + *f - 1));
    if (rest.size() == 1 && LetterScan(rest[0])) return Extended(LetterScan(rest[0]));
    // The digit row ends with 0, so Alt-1 is 78h, Alt-9 is 80h and Alt-0 follows as 81h.
    if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9')
      return Extended(std::uint8_t(rest[0] == '0' ? 0x81 : 0x78 + rest[0] - '1'));
  }
  return std::nullopt;
}

}  // namespace pc
