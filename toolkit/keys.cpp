// Logical keys and the key readers.
#include "keys.h"

#include "bios.h"
#include "console.h"
#include "toolkit_state.h"

namespace toolkit {

// Searched from the top by TranslateBiosKey, and the first match wins, so the order of the pairs
// matters. The count must change with the number of pairs.
const LogicalKeyTable kLogicalKeyTable = {
    39,
    {
        {0xFFFF, 256},  // matches no key: the scan byte of a character key is cleared first
        {0x0003, kKeyCtrlC},    {0x000A, kKeyCtrlJ},    {0x000D, kKeyEnter},   {0x0008, kKeyBackspace},
        {0x4800, kKeyUp},       {0x5000, kKeyDown},     {0x4D00, kKeyRight},   {0x4B00, kKeyLeft},
        {0x3B00, kKeyF1},       {0x3C00, kKeyF2},       {0x0005, kKeyF2},  // Ctrl-E
        {0x3D00, kKeyF3},       {0x4700, kKeyHome},     {0x001B, kKeyEsc},     {0x2600, kKeyAltL},
        {0x1200, kKeyAltE},     {0x5200, kKeyIns},      {0x0009, kKeyTab},     {0x5300, kKeyDel},
        {0xFFFF, 274},          {0x3B00, 275},  // shadowed by F1 above
        {0x3C00, 276},                          // shadowed by F2 above
        {0x3D00, 277},                          // shadowed by F3 above
        {0x3E00, kKeyF4},       {0x3F00, kKeyF5},       {0x4000, kKeyF6},      {0x4100, kKeyF7},
        {0x4200, kKeyF8},       {0x4300, kKeyF9},       {0x4400, kKeyF10},     {0x4F00, kKeyEnd},
        {0x5100, kKeyPgDn},     {0x4900, kKeyPgUp},     {0x7500, kKeyCtrlEnd}, {0x7700, kKeyCtrlHome},
        {0x7600, kKeyCtrlPgDn}, {0x8400, kKeyCtrlPgUp}, {0x6B00, kKeyAltF4},
    },
};

namespace {

// The Latin capital on the key of each Cyrillic capital А to Я (0: punctuation).
constexpr std::uint8_t kCyrillicToLatin[32] = {
    'F', 0,   'D', 'U', 'L', 'T', 0,   'P', 'B', 'Q', 'R', 'K', 'V', 'Y', 'J', 'G',
    'H', 'C', 'N', 'E', 'A', 0,   'W', 'X', 'I', 'O', 0,   'S', 'M', 0,   0,   'Z',
};

// Each string follows the consecutive scan codes of one keyboard row, so a letter's place is its
// scan code less the first of the row.
constexpr const char* kAltRowQ = "QWERTYUIOP";  // scan codes 10h-19h
constexpr const char* kAltRowA = "ASDFGHJKL";   // 1Eh-26h
constexpr const char* kAltRowZ = "ZXCVBNM";     // 2Ch-32h

pc::Regs KeyboardCall(std::uint8_t function) {
  pc::Regs r;
  r.set_ah(function);
  CallInterrupt(0x16, r);
  return r;
}

// Function 01h or 11h of interrupt 16h; with no key waiting, AX keeps the
// function number the call was made with.
bool KeyWaiting(std::uint8_t function, std::uint16_t& keyWord) {
  // Looks at the next key without taking it from the buffer.
  std::uint16_t word = 0;
  const bool waiting = Hardware().KeyStatus(function, word);
  keyWord = waiting ? word : std::uint16_t(function << 8);
  return waiting;
}

// The state bits of the requested shift states that are on.
std::uint16_t RequestedStates(std::uint16_t mask, std::uint16_t enhanced) {
  // The enhanced value 10h turns function 02h into 12h. Both return the shift flags in AL, where
  // the two lowest bits are the two Shift keys.
  std::uint8_t flags = KeyboardCall(std::uint8_t(0x02 | enhanced)).al();
  std::uint16_t states = 0;
  if (flags & 0x03) states |= kKeyMaskShift;
  if (flags & 0x04) states |= kKeyMaskCtrl;
  if (flags & 0x08) states |= kKeyMaskAlt;
  if (flags & 0x40) states |= kKeyMaskCapsLock;
  if (flags & 0x20) states |= kKeyMaskNumLock;
  if (flags & 0x10) states |= kKeyMaskScrollLock;
  return states & mask;
}

}  // namespace

// Returns the logical code of a BIOS key word, or 0 when it has none. Character keys lose their
// scan code first, so Enter's 1C0Dh matches 000Dh. A character not in the table stands for itself:
// 1E61h gives 61h.
LogicalKeyCode TranslateBiosKey(std::uint16_t keyWord) {
  if (keyWord & 0x00FF) keyWord &= 0x00FF;
  for (int i = 0; i < kLogicalKeyTable.count; ++i) {
    if (kLogicalKeyTable.pairs[i].keyWord == keyWord) return kLogicalKeyTable.pairs[i].code;
  }
  return keyWord >= 0x20 && keyWord <= 0xFF ? keyWord : 0;
}

// Waits for a key. Ctrl-C is noted in the console flag but still returned as a key; TakeCtrlCFlag
// collects the flag later.
std::uint16_t ReadBiosKey() {
  std::uint16_t keyWord = KeyboardCall(0x00).ax;
  if ((keyWord & 0xFF) == 0x03) TheToolkit().console.ctrlCFlag = kTrue;
  return keyWord;
}

// Keys without a logical code are dropped and the wait goes on. The two toggles form a pair around
// the read, so the cursor is back in its former state when the key is handled.
void WaitLogicalKey(LogicalKeyCode& code) {
  LogicalKeyCode key = 0;
  while (key == 0) {
    ToggleGraphicsCursor();
    std::uint16_t keyWord = ReadBiosKey();
    ToggleGraphicsCursor();
    key = TranslateBiosKey(keyWord);
  }
  code = key;
}

// The caller should know that a key is waiting, because ReadBiosKey blocks otherwise. A key
// without a logical code is still consumed, and code is left as it was.
std::uint16_t TakePolledKey(LogicalKeyCode& code) {
  LogicalKeyCode key = TranslateBiosKey(ReadBiosKey());
  if (key == 0) return kFalse;
  code = key;
  return kTrue;
}

// Reads the keys through ReadBiosKey, so a discarded Ctrl-C still sets the flag.
void FlushKeyboard() {
  std::uint16_t ignored;
  while (KeyWaiting(0x01, ignored)) ReadBiosKey();
}

// Expects a word whose scan code is already cleared: 0061h passes, 1E61h does not. Logical codes
// from 256 up fail as well.
std::uint16_t IsPrintableKey(std::uint16_t keyWord) {
  return (keyWord & 0xFF) >= 0x20 && (keyWord >> 8) == 0 ? kTrue : kFalse;
}

void UpcaseLatin(std::uint16_t& word) {
  if (word >= 'a' && word <= 'z') word = std::uint16_t(word - 0x20);
}

// Turns a typed character into the Latin capital on the same key. Lower-case Cyrillic lies in two
// separate runs, so E0h is entry 16, which is H. Keys that hold punctuation in Latin give 0.
void CyrillicToLatinKey(std::uint8_t& byte) {
  if (byte >= 0x60 && byte <= 0x7F)
    byte = std::uint8_t(byte - 0x20);
  else if (byte >= 0x80 && byte <= 0x9F)
    byte = kCyrillicToLatin[byte - 0x80];
  else if (byte >= 0xA0 && byte <= 0xAF)
    byte = kCyrillicToLatin[byte - 0xA0];
  else if (byte >= 0xE0 && byte <= 0xEF)
    byte = kCyrillicToLatin[byte - 0xE0 + 16];
}

// Alt keys carry no character, so the scan code decides: 1E00h gives A. Other keys return their
// low byte, which may be 0.
std::uint8_t AltScanToLetter(std::uint16_t keyWord) {
  std::uint8_t scan = std::uint8_t(keyWord >> 8);
  if (scan >= 0x10 && scan <= 0x19) return std::uint8_t(kAltRowQ[scan - 0x10]);
  if (scan >= 0x1E && scan <= 0x26) return std::uint8_t(kAltRowA[scan - 0x1E]);
  if (scan >= 0x2C && scan <= 0x32) return std::uint8_t(kAltRowZ[scan - 0x2C]);
  return std::uint8_t(keyWord & 0xFF);
}

// Returns the requested shift states that are on, combined with a bit for the kind of key. Without
// the wait bit it makes one pass; with it, a requested state that is on ends the wait even without
// a key. Keys are read by KeyboardCall, so Ctrl-C does not set the console flag here.
std::uint16_t ReadKeyEvent(std::uint16_t mask, std::uint16_t& keyWord, KeyEvent* event) {
  ConsoleState& console = TheToolkit().console;
  console.enhancedKeyboard = (BiosByte(bda::kKeyboardStatus3) & 0x10) ? 0x10 : 0;
  std::uint8_t enhanced = std::uint8_t(console.enhancedKeyboard);
  keyWord = 0;
  std::uint16_t result = 0;
  bool taken = false;
  do {
    result = 0;
    if (mask & 0x003F) result = RequestedStates(mask, enhanced);
    std::uint16_t waiting;
    if (KeyWaiting(std::uint8_t(0x01 | enhanced), waiting)) {
      std::uint16_t key = waiting;
      // When the Shift state is requested the key is merely looked at and stays in the buffer.
      if (!(mask & kKeyMaskShift)) key = KeyboardCall(std::uint8_t(0x00 | enhanced)).ax;
      // E0h marks the separate cursor keys but is also a letter code, so the scan code decides.
      // 48E0h becomes 4800h, while letter keys, at 35h or below, keep their character.
      if ((key & 0xFF) == 0xE0 && (key >> 8) > 0x35) key &= 0xFF00;
      keyWord = key;
      taken = true;
      result |= (key & 0xFF) ? kKeyResultCharacter : kKeyResultExtended;
    }
  } while (result == 0 && (mask & kKeyMaskWait));
  if (event) {
    std::uint8_t page = BiosByte(bda::kActivePage);
    std::uint16_t cursor = BiosCursor(page);
    // The event is filled even when no key came, with keyWord 0.
    event->keyWord = taken ? keyWord : 0;
    event->shiftFlags = BiosWord(bda::kShiftFlags);
    event->ticks = BiosWord(bda::kTicks);
    event->page = page;
    event->cursorRow = cursor >> 8;
    event->cursorColumn = cursor & 0xFF;
    event->keyboardStatus3 = BiosByte(bda::kKeyboardStatus3);
  }
  return result;
}

// Reading clears the flag, so one Ctrl-C is reported once.
std::uint16_t TakeCtrlCFlag() {
  std::uint16_t flag = TheToolkit().console.ctrlCFlag;
  TheToolkit().console.ctrlCFlag = 0;
  return flag;
}

}  // namespace toolkit
