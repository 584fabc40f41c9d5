// The field editor and the small input dialogs.
#include "field_editor.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "toolkit/console.h"
#include "toolkit/keys.h"
#include "toolkit/mouse.h"

namespace shell {

namespace {

using toolkit::LogicalKeyCode;

// One edit in progress: the caller's record and text and what the edit
// keeps besides them.
struct FieldEdit {
  FieldControl& control;
  Text80& text;
  int width = 80;
  bool insert = false;
  bool f4f5End = false;   // F4 and F5 end the input (end-key mode -100)
  std::int16_t mode = 0;  // the end-key mode in force
  bool done = false;
  bool endedByEnter = false;  // Enter, Ctrl-J or the time-out ended it
  TimeStampRecord start{};
};

char& At(FieldEdit& e, int position) { return e.text[std::size_t(position - 1)]; }

bool Has(const FieldEdit& e, std::uint8_t option) { return (e.control.options & option) != 0; }

void Echo(const FieldEdit& e, char c) {
  toolkit::ConsolePutChar(std::uint8_t(Has(e, kFieldHidden) ? ' ' : c));
}

void ConsoleBack(int count) {
  for (int i = 0; i < count; ++i) toolkit::ConsoleCursorLeft();
}

int LastNonBlank(const FieldEdit& e) {
  for (int p = e.width; p > 0; --p) {
    if (e.text[std::size_t(p - 1)] != ' ') return p;
  }
  return 0;
}

void EndWith(FieldEdit& e, std::int16_t key) {
  e.control.exitKey = key;
  e.done = true;
}

// An end key: it is the exit key unless the mode is 0.
void EndByKey(FieldEdit& e, LogicalKeyCode key) {
  if (e.mode != kEndOnEnter) e.control.exitKey = std::int16_t(key);
  e.done = true;
}

// c goes to the cursor's place and what stood from there to the last
// character moves one place right; on a full field the last one is lost.
void InsertAtCursor(FieldEdit& e, char c) {
  int cursor = e.control.cursor;
  int n = std::clamp(LastNonBlank(e), cursor - 1, e.width - 1);
  for (int p = n; p >= cursor; --p) At(e, p + 1) = At(e, p);
  At(e, cursor) = c;
  for (int p = cursor; p <= n + 1; ++p) Echo(e, At(e, p));
  ConsoleBack(n + 1 - cursor);
}

void Typing(FieldEdit& e, char c, bool insert) {
  if (e.control.cursor <= e.width) {
    if (insert) {
      InsertAtCursor(e, c);
    } else {
      At(e, e.control.cursor) = c;
      Echo(e, c);
    }
    ++e.control.cursor;
  }
  if (e.control.cursor > e.width && Has(e, kFieldEdgeExits)) EndWith(e, std::int16_t(toolkit::kKeyRight));
}

void MovingLeft(FieldEdit& e) {
  if (e.control.cursor == 1) {
    if (Has(e, kFieldEdgeExits)) EndWith(e, std::int16_t(toolkit::kKeyLeft));
    return;
  }
  --e.control.cursor;
  toolkit::ConsoleCursorLeft();
}

// The characters after the cursor up to the last one close up over it.
void DeletingAtCursor(FieldEdit& e) {
  int cursor = e.control.cursor;
  int last = LastNonBlank(e);
  if (last < cursor) return;
  for (int p = cursor; p < last; ++p) At(e, p) = At(e, p + 1);
  At(e, last) = ' ';
  for (int p = cursor; p <= last; ++p) Echo(e, At(e, p));
  ConsoleBack(last - cursor + 1);
}

void MovingRight(FieldEdit& e) {
  if (e.control.cursor > e.width) {
    Typing(e, ' ', false);  // beyond the field: nothing is written
    return;
  }
  Echo(e, At(e, e.control.cursor));
  ++e.control.cursor;
}

void Backspacing(FieldEdit& e) {
  if (e.control.cursor == 1) {
    if (Has(e, kFieldEdgeExits)) EndWith(e, kExitBackspaceAtStart);
    return;
  }
  e.control.lastDeleted = At(e, e.control.cursor - 1);
  MovingLeft(e);
  if (e.insert) {
    DeletingAtCursor(e);
  } else {
    At(e, e.control.cursor) = ' ';
    Echo(e, ' ');
    toolkit::ConsoleCursorLeft();
  }
}

void ClearingToEnd(FieldEdit& e) {
  int cursor = e.control.cursor;
  int last = LastNonBlank(e);
  if (e.width == 80) {
    toolkit::ConsoleClearEol();
  } else if (last >= cursor) {
    for (int p = cursor; p <= last; ++p) Echo(e, ' ');
    ConsoleBack(last - cursor + 1);
  }
  for (int p = cursor; p <= last; ++p) At(e, p) = ' ';
}

void InsertingBlank(FieldEdit& e) {
  if (e.control.cursor > e.width) return;
  InsertAtCursor(e, ' ');
  toolkit::ConsoleCursorLeft();
}

void DeletingUnderCursor(FieldEdit& e) {
  if (e.control.cursor > e.width) return;
  e.control.lastDeleted = At(e, e.control.cursor);
  DeletingAtCursor(e);
}

void HandleKey(FieldEdit& e, LogicalKeyCode key) {
  if (toolkit::IsPrintableKey(key)) {
    Typing(e, char(key), e.insert);
    return;
  }
  switch (key) {
    case toolkit::kKeyRight:
      MovingRight(e);
      return;
    case toolkit::kKeyLeft:
      MovingLeft(e);
      return;
    case toolkit::kKeyBackspace:
      Backspacing(e);
      return;
    case toolkit::kKeyAltL:
      ClearingToEnd(e);
      return;
    case toolkit::kKeyIns:
      InsertingBlank(e);
      return;
    case toolkit::kKeyDel:
      DeletingUnderCursor(e);
      return;
    case toolkit::kKeyEnter:
    case toolkit::kKeyCtrlJ:
      e.endedByEnter = true;
      EndByKey(e, key);
      return;
    case toolkit::kKeyF4:
      if (!e.f4f5End) {
        e.insert = !e.insert;
        return;
      }
      break;
    case toolkit::kKeyF5:
      if (!e.f4f5End) {
        Typing(e, e.control.lastDeleted, true);
        return;
      }
      break;
    default:
      break;
  }
  if (e.mode != kEndOnEnter) EndByKey(e, key);
}

// Takes the next key; false when the time limit ran out first, which ends
// the input as Enter does.
bool TakeKey(FieldEdit& e, LogicalKeyCode& key) {
  if (!Has(e, kFieldTimed) || e.control.limit <= 0) {
    toolkit::WaitLogicalKey(key);
    return true;
  }
  toolkit::ToggleGraphicsCursor();
  // The time is read at every poll, but the elapsed seconds only change
  // with the second read: within the second last looked at, time is not up.
  TimeStampRecord looked{-1, -1};
  for (;;) {
    if (toolkit::PollLogicalKey(key)) break;
    TimeStampRecord now;
    TimeStamp(now);
    if (now.minutes == looked.minutes && now.seconds == looked.seconds) continue;
    looked = now;
    if (e.control.limit - SecondsBetween(e.start, now) <= 0) {
      toolkit::ToggleGraphicsCursor();
      e.endedByEnter = true;
      EndByKey(e, toolkit::kKeyEnter);
      return false;
    }
  }
  toolkit::ToggleGraphicsCursor();
  return true;
}

// Shows the field's text from the console cursor on, leaving the cursor
// after its last character (or at the start with the option for it).
void DrawField(FieldEdit& e) {
  int length = LastNonBlank(e);
  e.control.cursor = 1;
  for (int p = 1; p <= length; ++p) {
    Echo(e, At(e, p));
    ++e.control.cursor;
  }
  if (Has(e, kFieldCursorHome)) {
    ConsoleBack(length);
    e.control.cursor = 1;
  }
}

// The sign and digits at the start of a text, after blanks: the value kept
// in 16 bits as TextToInt gives it, and whether the typed number fits them.
struct NumberText {
  std::int16_t value = 0;
  bool fits = true;
};

NumberText ReadNumberText(const Text80& text) {
  std::size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) {
    negative = text[p] == '-';
    ++p;
  }
  std::uint16_t wrapped = 0;
  std::uint32_t exact = 0;
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
    int digit = text[p] - '0';
    wrapped = std::uint16_t(wrapped * 10 + digit);
    exact = std::min<std::uint32_t>(exact * 10 + std::uint32_t(digit), 1000000);
  }
  NumberText number;
  number.value = std::int16_t(negative ? std::uint16_t(-wrapped) : wrapped);
  number.fits = exact <= (negative ? 32768u : 32767u);
  return number;
}

}  // namespace

void EditField(FieldControl* control, Text80& text) {
  FieldControl temporary;
  FieldEdit e{control ? *control : temporary, text};
  FieldControl& c = e.control;

  std::uint16_t buttons = 0;
  toolkit::MouseReset(buttons);
  if (c.width > 1)
    toolkit::ConsoleNormalCursor();
  else
    toolkit::ConsoleHideCursor();
  if (c.exitKey == kEndOnSpecialF4F5) {
    c.exitKey = kEndOnSpecial;
    e.f4f5End = true;
  }
  e.mode = c.exitKey;
  if (Has(e, kFieldTimed)) TimeStamp(e.start);
  e.width = (c.width <= 0 || c.width > 80) ? 80 : c.width;
  e.insert = Has(e, kFieldInsert);
  if (!Has(e, kFieldKeepText)) std::fill(text.begin(), text.begin() + e.width, ' ');

  if (Has(e, kFieldEdgeExits))
    c.cursor = std::int16_t(std::clamp<int>(c.cursor, 1, e.width + 1));
  else
    DrawField(e);

  while (!e.done) {
    LogicalKeyCode key = 0;
    if (TakeKey(e, key)) HandleKey(e, key);
  }

  c.length = std::int16_t(LastNonBlank(e));
  c.options = std::uint8_t(e.insert ? (c.options | kFieldInsert) : (c.options & ~kFieldInsert));
  if (Has(e, kFieldTimed)) ElapsedSeconds(e.start, c.elapsed);
  if (e.endedByEnter && !Has(e, kFieldNoNewLine)) toolkit::ConsoleNewLine();
  toolkit::ConsoleHideCursor();
}

void WaitKey() {
  LogicalKeyCode code;
  toolkit::WaitLogicalKey(code);
}

bool AskYesNo() {
  // Д д Y y L l Н н: yes in both keyboard layouts.
  constexpr LogicalKeyCode kYes[] = {0x84, 0xA4, 'Y', 'y', 'L', 'l', 0x8D, 0xAD};
  LogicalKeyCode code = 0;
  toolkit::WaitLogicalKey(code);
  return std::find(std::begin(kYes), std::end(kYes), code) != std::end(kYes);
}

void IntToText(int& position, std::int32_t value, Text80& text) {
  std::string digits = std::to_string(std::llabs(value));
  for (char digit : digits) {
    if (position >= 1 && position <= 80) text[std::size_t(position - 1)] = digit;
    ++position;
  }
  --position;
}

std::int16_t TextToInt(const Text80& text) { return ReadNumberText(text).value; }

void ReadBoundedInteger(std::int16_t least, std::int16_t greatest, std::int16_t& value, std::int16_t& key) {
  FieldControl c;
  c.options = kFieldNoNewLine | kFieldKeepText | kFieldCursorHome;
  c.width = 6;
  Text80 text = BlankText80();
  if (least <= value && value <= greatest) {
    int position = 1;
    if (value < 0) {
      text[0] = '-';
      position = 2;
    }
    IntToText(position, value, text);
  } else {
    value = 0;
  }
  const std::int16_t mode = key;
  for (;;) {
    c.exitKey = mode;
    EditField(&c, text);
    key = c.exitKey;
    NumberText number = ReadNumberText(text);
    value = number.value;
    if (key == toolkit::kKeyEsc) return;
    if (number.fits && least <= value && value <= greatest) return;
    toolkit::Beep();
    ConsoleBack(c.cursor - 1);
    for (int i = 0; i < c.length; ++i) toolkit::ConsolePutChar(' ');
    ConsoleBack(c.length);
  }
}

void ReadBoundedInteger(std::int16_t least, std::int16_t greatest, std::int16_t& value) {
  std::int16_t key = kEndOnEnter;
  ReadBoundedInteger(least, greatest, value, key);
}

}  // namespace shell
