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
bool HasAlt(int mod) { return mod > 1 && ((mod - 1) & 2); }
bool HasShift(int mod) { return mod > 1 && ((mod - 1) & 1); }

std::uint16_t Editing(const EditingKey& k, int mod) {
  std::uint8_t s = HasCtrl(mod) ? k.ctrl : HasAlt(mod) ? k.alt : k.plain;
  return std::uint16_t(s << 8);
}

std::uint16_t Function(int n, int mod) {
  std::uint8_t base = HasCtrl(mod) ? scan::kCtrlF1 : HasAlt(mod) ? scan::kAltF1 : HasShift(mod) ? scan::kShiftF1 : scan::kF1;
  return std::uint16_t((base + n - 1) << 8);
}

std::uint16_t ControlKey(std::uint8_t b) {
  switch (b) {
    case 0x00: return 0x0300;
    case 0x08:
    case 0x7F: return 0x0E08;
    case 0x09: return 0x0F09;
    case 0x0A: return 0x240A;
    case 0x0D: return 0x1C0D;
    case 0x1C: return 0x2B1C;
    case 0x1D: return 0x1B1D;
    case 0x1E: return 0x071E;
    case 0x1F: return 0x0C1F;
    default: return std::uint16_t(LetterScan(char('A' + b - 1)) << 8 | b);
  }
}

// Alt held with a character key: the extended key of that key.
std::uint16_t AltKey(std::uint16_t word) {
  std::uint8_t ch = std::uint8_t(word), sc = std::uint8_t(word >> 8);
  if (ch >= '1' && ch <= '9') return std::uint16_t((0x78 + ch - '1') << 8);
  if (ch == '0') return 0x8100;
  if (word == kEsc) return kEsc;
  return sc ? std::uint16_t(sc << 8) : word;
}

// One plain key (no Esc prefix) at `at`: a control byte, ASCII or UTF-8.
std::optional<std::uint16_t> PlainKey(std::string_view in, std::size_t at, std::size_t& used, bool& complete) {
  std::uint8_t b = std::uint8_t(in[at]);
  used = 1;
  if (b < 0x20 || b == 0x7F) return ControlKey(b);
  if (b < 0x80) return KeyWordOfChar(b);
  std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  if (len == 1) return std::uint16_t(0);  // a stray continuation byte
  if (in.size() < at + len) {
    complete = false;
    return std::nullopt;
  }
  std::size_t pos = at;
  char32_t ch = cp866::DecodeUtf8(in, pos);
  used = pos - at;
  int byte = cp866::FromUnicode(ch);
  if (byte < 0 || ch == U'\uFFFD') return std::uint16_t(0);  // nothing on a PC keyboard types it
  return KeyWordOfChar(std::uint8_t(byte));
}

std::optional<std::uint16_t> Ss3Key(char final, int mod) {
  switch (final) {
    case 'A': return Editing(kUp, mod);
    case 'B': return Editing(kDown, mod);
    case 'C': return Editing(kRight, mod);
    case 'D': return Editing(kLeft, mod);
    case 'H': return Editing(kHome, mod);
    case 'F': return Editing(kEnd, mod);
    case 'P': case 'Q': case 'R': case 'S': return Function(final - 'P' + 1, mod);
    // The numeric keypad in application mode: its own scan codes, Num Lock on.
    case 'M': return std::uint16_t(0x1C0D);
    case 'j': return std::uint16_t(0x372A);
    case 'k': return std::uint16_t(0x4E2B);
    case 'm': return std::uint16_t(0x4A2D);
    case 'n': return std::uint16_t(0x532E);
    case 'o': return std::uint16_t(0xE02F);
    default:
      if (final >= 'p' && final <= 'y') {
        static constexpr std::uint8_t kDigitScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
        int digit = final - 'p';
        return std::uint16_t(kDigitScan[digit] << 8 | ('0' + digit));
      }
      return std::uint16_t(0);
  }
}

std::uint16_t TildeKey(int n, int mod) {
  switch (n) {
    case 1: case 7: return Editing(kHome, mod);
    case 2: return Editing(kIns, mod);
    case 3: return Editing(kDel, mod);
    case 4: case 8: return Editing(kEnd, mod);
    case 5: return Editing(kPgUp, mod);
    case 6: return Editing(kPgDn, mod);
    case 11: case 12: case 13: case 14: case 15: return Function(n - 10, mod);
    case 17: case 18: case 19: case 20: case 21: return Function(n - 11, mod);
    default: return 0;  // F11, F12, paste brackets and the like
  }
}

}  // namespace

std::optional<std::uint16_t> TerminalKeyDecoder::Csi(std::size_t& used, bool& complete) {
  const std::string& in = pending_;
  if (in.size() > 2 && in[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
    if (in.size() < 4) {
      complete = false;
      return std::nullopt;
    }
    used = 4;
    if (in[3] >= 'A' && in[3] <= 'E') return Function(in[3] - 'A' + 1, 1);
    return std::uint16_t(0);
  }
  std::vector<int> params{0};
  bool privateMarker = false;
  for (std::size_t i = 2; i < in.size(); ++i) {
    unsigned char c = in[i];
    if (c >= '0' && c <= '9') {
      params.back() = params.back() * 10 + (c - '0');
      if (params.back() > 9999) params.back() = 9999;
    } else if (c == ';') {
      params.push_back(0);
    } else if (c == ':') {
      // a sub-parameter (keyboard protocols this front end does not ask for)
    } else if (c >= 0x3C && c <= 0x3F) {
      privateMarker = true;
    } else if (c >= 0x20 && c <= 0x2F) {
      // intermediate bytes: none of the keys uses them
    } else if (c >= 0x40 && c <= 0x7E) {
      used = i + 1;
      if (privateMarker) return std::uint16_t(0);
      int mod = params.size() > 1 ? params[1] : 1;
      switch (c) {
        case '~': return TildeKey(params[0], mod);
        case 'Z': return std::uint16_t(0x0F00);
        case 'A': case 'B': case 'C': case 'D': case 'H': case 'F': case 'P': case 'Q': case 'R': case 'S':
          return Ss3Key(char(c), mod);
        default: return std::uint16_t(0);
      }
    } else {
      used = i;  // not a sequence after all: drop what was read
      return std::uint16_t(0);
    }
  }
  complete = false;
  return std::nullopt;
}

std::optional<std::uint16_t> TerminalKeyDecoder::Next(bool quiet) {
  while (!pending_.empty()) {
    std::size_t used = 1;
    bool complete = true;
    std::optional<std::uint16_t> key;
    std::uint8_t b = std::uint8_t(pending_[0]);
    if (b == 0x1B) {
      if (pending_.size() == 1) {
        complete = false;
      } else if (pending_[1] == '[') {
        key = Csi(used, complete);
      } else if (pending_[1] == 'O') {
        if (pending_.size() < 3) {
          complete = false;
        } else {
          std::size_t at = 2;
          int mod = 1;
          if (pending_[2] >= '1' && pending_[2] <= '9') {
            mod = pending_[2] - '0';
            at = 3;
          }
          if (pending_.size() <= at) {
            complete = false;
          } else {
            used = at + 1;
            key = Ss3Key(pending_[at], mod);
          }
        }
      } else if (pending_[1] == 0x1B) {
        used = 1;
        key = kEsc;
      } else {
        std::size_t inner = 0;
        key = PlainKey(pending_, 1, inner, complete);
        used = 1 + inner;
        if (key && *key) key = AltKey(*key);
      }
    } else {
      key = PlainKey(pending_, 0, used, complete);
    }
    if (!complete) {
      if (!quiet) return std::nullopt;
      // Nothing more came: a lone Esc is the Esc key; a broken sequence is dropped byte by byte.
      bool esc = b == 0x1B;
      pending_.erase(0, 1);
      if (esc) return kEsc;
      continue;
    }
    pending_.erase(0, used);
    if (key && *key) return key;
  }
  return std::nullopt;
}

}  // namespace pc
