/*
 * Translates decoded terminal items into 16-bit key words, scan code in the high byte and
 * character in the low byte, with 0 for an item that types nothing. Next takes items from the
 * input in order, queues mouse reports for NextMouse and sends the rest through KeyWord, which
 * picks a translation by the item's kind. The buttons held carry over from one report to the next,
 * so reports have to be decoded in the order they came.
 */
#include "terminal_keys.h"

#include <vector>

#include "cp866.h"
#include "keys.h"

namespace pc {

namespace {

constexpr std::uint16_t kEsc = 0x011B;

struct EditingKey {
  std::uint8_t plain, ctrl, alt;  // scan codes
};
constexpr EditingKey kUp{0x48, 0x8D, 0x98}, kDown{0x50, 0x91, 0xA0}, kLeft{0x4B, 0x73, 0x9B},
    kRight{0x4D, 0x74, 0x9D}, kHome{0x47, 0x77, 0x97}, kEnd{0x4F, 0x75, 0x9F}, kPgUp{0x49, 0x84, 0x99},
    kPgDn{0x51, 0x76, 0xA1}, kIns{0x52, 0x92, 0xA2}, kDel{0x53, 0x93, 0xA3};

// xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
bool HasCtrl(int mod) { return mod > 1 && ((mod - 1) & 4); }
// The test for mod > 1 matters for 0: 0 - 1 has every bit set and would read as all modifiers
// held.
bool HasAlt(int mod) { return mod > 1 && ((mod - 1) & 2); }
bool HasShift(int mod) { return mod > 1 && ((mod - 1) & 1); }

// Ctrl wins over Alt, and Shift alone changes nothing. The character byte stays 0: Left with mod 5
// (Ctrl) gives 0x7300.
std::uint16_t Editing(const EditingKey& k, int mod) {
  std::uint8_t s = HasCtrl(mod) ? k.ctrl : HasAlt(mod) ? k.alt : k.plain;
  return std::uint16_t(s << 8);
}

// Counts n from 1, so F5 is the base plus 4. Only one modifier takes effect: Ctrl before Alt, Alt
// before Shift.
std::uint16_t Function(int n, int mod) {
  std::uint8_t base = HasCtrl(mod)    ? scan::kCtrlF1
                      : HasAlt(mod)   ? scan::kAltF1
                      : HasShift(mod) ? scan::kShiftF1
                                      : scan::kF1;
  return std::uint16_t((base + n - 1) << 8);
}

std::uint16_t ControlKey(std::uint8_t b) {
  switch (b) {
    case 0x00:
      return 0x0300;
    // Terminals differ in which of these two bytes Backspace sends.
    case 0x08:
    case 0x7F:
      return 0x0E08;
    case 0x09:
      return 0x0F09;
    // A line feed is Ctrl+J, not Enter, which arrives as 0x0D.
    case 0x0A:
      return 0x240A;
    case 0x0D:
      return 0x1C0D;
    case 0x1C:
      return 0x2B1C;
    case 0x1D:
      return 0x1B1D;
    case 0x1E:
      return 0x071E;
    case 0x1F:
      return 0x0C1F;
    default:
      // Ctrl with a letter: 0x03 gives 'A' + 2 = 'C', whose scan code is joined to the unchanged
      // byte 0x03.
      return std::uint16_t(LetterScan(char('A' + b - 1)) << 8 | b);
  }
}

// Alt held with a character key: the extended key of that key.
std::uint16_t AltKey(std::uint16_t word) {
  std::uint8_t ch = std::uint8_t(word), sc = std::uint8_t(word >> 8);
  // The digits have extended codes of their own: '3' gives 0x78 + 2, so 0x7A00.
  if (ch >= '1' && ch <= '9') return std::uint16_t((0x78 + ch - '1') << 8);
  if (ch == '0') return 0x8100;
  if (word == kEsc) return kEsc;
  // Clearing the character marks an Alt key: 0x1E61 becomes 0x1E00. A word without a scan code is
  // kept, as clearing it would leave 0, no key.
  return sc ? std::uint16_t(sc << 8) : word;
}

// A control byte or a character: its key word, 0 when no PC key types it.
std::uint16_t PlainKey(const host::TerminalItem& item) {
  if (item.kind == host::TerminalItem::Kind::kControl) return ControlKey(std::uint8_t(item.character));
  if (item.character < 0x80) return KeyWordOfChar(std::uint8_t(item.character));
  int byte = cp866::FromUnicode(item.character);
  // U+FFFD marks undecodable input, so it types nothing whatever the conversion returns for it.
  if (byte < 0 || item.character == U'\uFFFD') return 0;
  return KeyWordOfChar(std::uint8_t(byte));
}

// Serves CSI sequences too, as the cursor keys and F1 to F4 end in the same letters there. CsiKey
// passes on only those letters, so the keypad cases are reached from SS3 alone.
std::uint16_t Ss3Key(char final, int mod) {
  switch (final) {
    case 'A':
      return Editing(kUp, mod);
    case 'B':
      return Editing(kDown, mod);
    case 'C':
      return Editing(kRight, mod);
    case 'D':
      return Editing(kLeft, mod);
    case 'H':
      return Editing(kHome, mod);
    case 'F':
      return Editing(kEnd, mod);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return Function(final - 'P' + 1, mod);
    // The numeric keypad in application mode: its own scan codes, Num Lock on.
    case 'M':
      return std::uint16_t(0x1C0D);
    case 'j':
      return std::uint16_t(0x372A);
    case 'k':
      return std::uint16_t(0x4E2B);
    case 'm':
      return std::uint16_t(0x4A2D);
    case 'n':
      return std::uint16_t(0x532E);
    case 'o':
      return std::uint16_t(0xE02F);
    default:
      if (final >= 'p' && final <= 'y') {
        // Indexed by digit: 's' is digit 3, scan code 0x51, so the word is 0x5133.
        static constexpr std::uint8_t kDigitScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                                        0x4C, 0x4D, 0x47, 0x48, 0x49};
        int digit = final - 'p';
        return std::uint16_t(kDigitScan[digit] << 8 | ('0' + digit));
      }
      return std::uint16_t(0);
  }
}

std::uint16_t TildeKey(int n, int mod) {
  switch (n) {
    case 1:
    case 7:
      return Editing(kHome, mod);
    case 2:
      return Editing(kIns, mod);
    case 3:
      return Editing(kDel, mod);
    case 4:
    case 8:
      return Editing(kEnd, mod);
    case 5:
      return Editing(kPgUp, mod);
    case 6:
      return Editing(kPgDn, mod);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return Function(n - 10, mod);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      // The numbering skips 16, so the offset grows by one: 15 - 10 is F5, 17 - 11 is F6.
      return Function(n - 11, mod);
    default:
      return 0;  // F11, F12, paste brackets and the like
  }
}

std::uint16_t CsiKey(const host::TerminalItem& item) {
  // Private sequences reuse the final letters for other purposes, so they are turned away before
  // the letter is looked at.
  if (item.HasPrivateMarker()) return 0;
  const std::vector<int> numbers = item.Numbers();
  // The modifier is the second number: "Esc [ 1 ; 5 C" has mod 5 and gives Ctrl+Right, 0x7400.
  int mod = numbers.size() > 1 ? numbers[1] : 1;
  switch (item.final) {
    case '~':
      return TildeKey(numbers[0], mod);
    case 'Z':
      // Shift+Tab: the scan code of Tab without a character.
      return 0x0F00;
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'H':
    case 'F':
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return Ss3Key(item.final, mod);
    default:
      return 0;
  }
}

// The key word of an item, 0 when it types nothing.
std::uint16_t KeyWord(const host::TerminalItem& item) {
  using Kind = host::TerminalItem::Kind;
  switch (item.kind) {
    case Kind::kControl:
    case Kind::kCharacter: {
      std::uint16_t word = PlainKey(item);
      return item.alt && word ? AltKey(word) : word;
    }
    case Kind::kEsc:
      return kEsc;
    case Kind::kCsi:
      return CsiKey(item);
    case Kind::kSs3:
      // A modifier may stand as a digit before the final letter; without one, 1 means no modifier.
      return Ss3Key(item.final, item.parameters.empty() ? 1 : item.parameters[0] - '0');
    case Kind::kConsoleFunction:
      return item.final >= 'A' && item.final <= 'E' ? Function(item.final - 'A' + 1, 1) : 0;
    case Kind::kBroken:
      return 0;
  }
  return 0;
}

}  // namespace

bool SgrMouseReport(const host::TerminalItem& item, std::uint16_t held, TerminalMouseReport& report) {
  if (item.kind != host::TerminalItem::Kind::kCsi || (item.final != 'M' && item.final != 'm')) return false;
  if (item.parameters.empty() || item.parameters[0] != '<') return false;
  const std::vector<int> numbers = item.Numbers();
  if (numbers.size() != 3 || numbers[1] < 1 || numbers[2] < 1) return false;
  const int code = numbers[0];
  if (code & 64) return false;                     // a wheel
  constexpr std::uint16_t kBit[4] = {1, 4, 2, 0};  // xterm counts left, middle, right, none
  std::uint16_t bit = kBit[code & 3];
  report.column = numbers[1] - 1;
  report.row = numbers[2] - 1;
  // A release clears its own bit: held 3 with code 2 leaves 1, the left button. A movement with no
  // button (code 35) clears them all, so a release that never arrived does not leave a button
  // stuck.
  if (item.final == 'm')
    report.buttons = std::uint16_t(held & ~bit);
  else if (code & 32)
    report.buttons = bit == 0 ? 0 : std::uint16_t(held | bit);  // a movement
  else
    report.buttons = std::uint16_t(held | bit);
  return true;
}

std::optional<std::uint16_t> TerminalKeyDecoder::Next(bool quiet) {
  while (auto item = input_.Next(quiet)) {
    TerminalMouseReport report;
    // Tested before KeyWord, which returns 0 for these reports and would drop them.
    if (SgrMouseReport(*item, held_, report)) {
      held_ = report.buttons;
      mouse_.push_back(report);
      continue;
    }
    // Items that type nothing are passed over, so an empty result means the input has run out of
    // complete items.
    if (std::uint16_t word = KeyWord(*item)) return word;
  }
  return std::nullopt;
}

std::optional<TerminalMouseReport> TerminalKeyDecoder::NextMouse() {
  if (mouse_.empty()) return std::nullopt;
  TerminalMouseReport report = mouse_.front();
  mouse_.pop_front();
  return report;
}

}  // namespace pc
