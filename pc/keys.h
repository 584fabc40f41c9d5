// Keys of a standard PC keyboard as BIOS key words (scan code x 256 +
// character), for the key script and the terminal front end.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

// The key word of a key name of the key script: "Enter", "Esc", "Tab",
// "Backspace", "Space", "Up", "Down", "Left", "Right", "Home", "End",
// "PgUp", "PgDn", "Ins", "Del", "F1".."F10", "Shift-Tab", "Ctrl-A".."Ctrl-Z",
// "Alt-A".."Alt-Z", "Alt-0".."Alt-9", "Shift-F1", "Ctrl-F1", "Alt-F1" .. (to
// F10), "Ctrl-Left", "Ctrl-Right", "Ctrl-Home", "Ctrl-End", "Ctrl-PgUp",
// "Ctrl-PgDn". Names are matched without regard to case.
std::optional<std::uint16_t> KeyWordOfName(std::string_view name);

// The key word a typed CP866 character gives: the character with the scan
// code of its key (US layout for Latin, the Russian layout for Cyrillic);
// scan code 0 for characters that no key carries.
std::uint16_t KeyWordOfChar(std::uint8_t ch);

// Extended keys by their scan codes.
namespace scan {
constexpr std::uint8_t kF1 = 0x3B, kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D,
                       kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
constexpr std::uint8_t kShiftF1 = 0x54, kCtrlF1 = 0x5E, kAltF1 = 0x68;
constexpr std::uint8_t kCtrlLeft = 0x73, kCtrlRight = 0x74, kCtrlEnd = 0x75, kCtrlPgDn = 0x76,
                       kCtrlHome = 0x77, kCtrlPgUp = 0x84;
}  // namespace scan

// The scan code of the key that carries a Latin letter (either case).
std::uint8_t LetterScan(char letter);

}  // namespace pc
