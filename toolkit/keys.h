// Logical keys: BIOS key words turned into the codes the shell's screens
// compare against, and the richer key reader of the list screens.
#pragma once

#include <cstdint>

#include "bios.h"

namespace toolkit {

using LogicalKeyCode = std::uint16_t;

// Logical codes of the special keys.
constexpr LogicalKeyCode kKeyCtrlC = 257;
constexpr LogicalKeyCode kKeyCtrlJ = 258;
constexpr LogicalKeyCode kKeyEnter = 259;
constexpr LogicalKeyCode kKeyBackspace = 260;
constexpr LogicalKeyCode kKeyUp = 261;
constexpr LogicalKeyCode kKeyDown = 262;
constexpr LogicalKeyCode kKeyRight = 263;
constexpr LogicalKeyCode kKeyLeft = 264;
constexpr LogicalKeyCode kKeyF1 = 265;
constexpr LogicalKeyCode kKeyF2 = 266;
constexpr LogicalKeyCode kKeyF3 = 267;
constexpr LogicalKeyCode kKeyHome = 268;
constexpr LogicalKeyCode kKeyEsc = 269;
constexpr LogicalKeyCode kKeyAltL = 270;
constexpr LogicalKeyCode kKeyAltE = 271;
constexpr LogicalKeyCode kKeyIns = 272;
constexpr LogicalKeyCode kKeyTab = 9;
constexpr LogicalKeyCode kKeyDel = 273;
constexpr LogicalKeyCode kKeyF4 = 278;
constexpr LogicalKeyCode kKeyF5 = 279;
constexpr LogicalKeyCode kKeyF6 = 280;
constexpr LogicalKeyCode kKeyF7 = 281;
constexpr LogicalKeyCode kKeyF8 = 282;
constexpr LogicalKeyCode kKeyF9 = 283;
constexpr LogicalKeyCode kKeyF10 = 284;
constexpr LogicalKeyCode kKeyEnd = 285;
constexpr LogicalKeyCode kKeyPgUp = 286;
constexpr LogicalKeyCode kKeyPgDn = 287;
constexpr LogicalKeyCode kKeyCtrlPgUp = 288;
constexpr LogicalKeyCode kKeyCtrlPgDn = 289;
constexpr LogicalKeyCode kKeyCtrlHome = 290;
constexpr LogicalKeyCode kKeyCtrlEnd = 291;
constexpr LogicalKeyCode kKeyAltF4 = 294;

struct LogicalKeyPair {
  std::uint16_t keyWord;
  LogicalKeyCode code;
};

struct LogicalKeyTable {
  std::uint16_t count;
  LogicalKeyPair pairs[39];
};

extern const LogicalKeyTable kLogicalKeyTable;

// ReadKeyEvent mask and result bits.
constexpr std::uint16_t kKeyMaskShift = 0x0001;
constexpr std::uint16_t kKeyMaskCtrl = 0x0002;
constexpr std::uint16_t kKeyMaskAlt = 0x0004;
constexpr std::uint16_t kKeyMaskCapsLock = 0x0008;
constexpr std::uint16_t kKeyMaskNumLock = 0x0010;
constexpr std::uint16_t kKeyMaskScrollLock = 0x0020;
constexpr std::uint16_t kKeyMaskWait = 0x8000;
constexpr std::uint16_t kKeyResultCharacter = 0x0100;
constexpr std::uint16_t kKeyResultExtended = 0x0200;

struct KeyEvent {
  std::uint16_t keyWord;
  std::uint16_t shiftFlags;
  std::uint16_t ticks;
  std::uint8_t page;
  std::uint16_t cursorRow;
  std::uint16_t cursorColumn;
  std::uint8_t keyboardStatus3;
};

// The console layer's own words.
struct ConsoleState {
  std::uint16_t enhancedKeyboard = 0;  // 10h when the BIOS reports an enhanced keyboard
  std::uint16_t ctrlCFlag = 0;         // FFFFh after a Ctrl-C was read
  std::uint16_t options = 0;           // ConsoleOptions
};

constexpr std::uint16_t kTrue = 0xFFFF;
constexpr std::uint16_t kFalse = 0;

LogicalKeyCode TranslateBiosKey(std::uint16_t keyWord);
std::uint16_t ReadBiosKey();
void WaitLogicalKey(LogicalKeyCode& code);
// The key that a poll found, taken and translated.
std::uint16_t TakePolledKey(LogicalKeyCode& code);
// Inline: a program waiting with a time limit polls over and over, and
// most polls find nothing.
inline std::uint16_t PollLogicalKey(LogicalKeyCode& code) {
  std::uint16_t word;
  if (!Hardware().KeyStatus(0x01, word)) return kFalse;
  return TakePolledKey(code);
}
void FlushKeyboard();
std::uint16_t IsPrintableKey(std::uint16_t keyWord);
void UpcaseLatin(std::uint16_t& word);
void CyrillicToLatinKey(std::uint8_t& byte);
std::uint8_t AltScanToLetter(std::uint16_t keyWord);
std::uint16_t ReadKeyEvent(std::uint16_t mask, std::uint16_t& keyWord, KeyEvent* event);
std::uint16_t TakeCtrlCFlag();

}  // namespace toolkit
