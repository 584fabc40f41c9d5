// The field editor, through which every line the shell takes from the
// student is typed, and the small input dialogs beside it.
#pragma once

#include <cstdint>

#include "utilities.h"

namespace shell {

// Option bits of a field.
constexpr std::uint8_t kFieldTimed = 0x01;      // time limit, elapsed seconds reported
constexpr std::uint8_t kFieldNoNewLine = 0x02;  // no new line after Enter or Ctrl-J
constexpr std::uint8_t kFieldInsert = 0x04;     // insert mode (in: at the start, out: at the end)
constexpr std::uint8_t kFieldKeepText = 0x08;   // keep the given text, else start blank
constexpr std::uint8_t kFieldEdgeExits =
    0x10;  // not redrawn, cursor as given, leaving an edge ends the input
constexpr std::uint8_t kFieldCursorHome = 0x20;  // after drawing, the cursor goes to the first position
constexpr std::uint8_t kFieldHidden = 0x40;      // every character is echoed as a blank

// End-key modes, the exit key as passed in.
constexpr std::int16_t kEndOnEnter = 0;           // only Enter and Ctrl-J end the input; exit key stays 0
constexpr std::int16_t kEndOnSpecial = -1;        // every special key that is no editing key ends it
constexpr std::int16_t kEndOnSpecialF4F5 = -100;  // as -1, and F4 and F5 end it too

// Exit keys of the edge exits.
constexpr std::int16_t kExitBackspaceAtStart = 127;

// The field editor's control record.
struct FieldControl {
  std::uint8_t options = 0;
  std::int16_t width = 80;   // 0 or less, or above 80: 80
  std::int16_t length = 0;   // out: position of the last non-blank character
  std::int16_t cursor = 1;   // in/out: from 1, at most width + 1
  std::int16_t exitKey = 0;  // in: the end-key mode; out: the key that ended the input
  std::int32_t elapsed = 0;  // out: seconds the input took (timed input)
  std::int32_t limit = 0;    // in: seconds allowed (timed input; 0 or less: none)
  char lastDeleted = ' ';    // removed by Del or Backspace, put back by F5
};

// Edits positions 1 to the field width of the text in place at the console
// cursor. Without a control record: width 80, options 0, end-key mode 0.
void EditField(FieldControl* control, Text80& text);

// Waits for one key and discards it.
void WaitKey();
// Waits for one key: true for the letters of yes in either keyboard layout.
bool AskYesNo();

// Writes the decimal digits of a value of 0 or more, the first digit at
// `position` (from 1); `position` ends on the last digit written. Digits
// that would fall beyond position 80 are not written.
void IntToText(int& position, std::int32_t value, Text80& text);
// The signed decimal number at the start of the text (after blanks), kept
// in 16 bits; 0 without digits.
std::int16_t TextToInt(const Text80& text);

// Reads an integer from least to greatest in a 6-character field at the
// console cursor. `key` is the end-key mode on entry and the exit key on
// return; Esc gives back whatever number the field holds. A typed value
// beyond 16 bits is refused like one outside the limits.
void ReadBoundedInteger(std::int16_t least, std::int16_t greatest, std::int16_t& value, std::int16_t& key);
void ReadBoundedInteger(std::int16_t least, std::int16_t greatest, std::int16_t& value);

}  // namespace shell
