// The markup parser's state and output: the per-frame state, copying source
// characters, tokens and command expansions to the output line (input-slot
// runs and switch marks included), adding markers, and the markup
// vocabulary of the start-up file's name list that the parser and the
// markup commands look words up in.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "course_slot.h"

namespace shell {

// The blanks a composed frame paints although the window layer passes over
// them (blanks and fields on the frame background), per cell of the image:
// whether one is painted there, and its attribute. Written after the image.
struct PaintedBlanks {
  std::array<std::uint8_t, kPlaneCells> painted{};  // 1 where a blank is painted
  std::array<std::uint8_t, kPlaneCells> colours{};
  // Per row, the column from which on neither the image nor the blanks
  // write anything (what is left are blanks on the frame's background).
  std::array<std::uint8_t, kFrameRows> rowEnds = FullRows();

  static constexpr std::array<std::uint8_t, kFrameRows> FullRows() {
    std::array<std::uint8_t, kFrameRows> ends{};
    ends.fill(kFrameColumns);
    return ends;
  }
};

// The per-frame state of the markup parser.
struct MarkupState {
  CourseSlot* slot = nullptr;
  bool fieldsOn = true;           // field markers, command-list and script markers are recognised
  bool inputSlots = false;        // runs of the input-slot character become input slots
  bool switchMarking = false;     // output characters are marked for attribute switching
  bool expanding = false;         // an expansion is being copied to the output
  bool markupContinues = true;    // once clear, nothing more of the frame's text is written
  std::uint16_t scriptStart = 0;  // 1-based text-plane position after the script marker, 0 = none
  int inputSlotCounter = 0;
  int statementCounter = 0;        // '#' statements met so far in the frame
  std::uint8_t markerChar = 0;     // 0: not defined
  std::uint8_t inputSlotChar = 0;  // 0: not defined
  bool compose = false;
  std::uint8_t* image = nullptr;  // composed text image, with compose
  // The attributes the composed image is written with: the colour plane,
  // changed where attribute switches colour the characters. None: switched
  // characters are composed as written.
  ColourPlane* imageColours = nullptr;
  // The blanks the composed image paints; none: nothing is noted.
  PaintedBlanks* imageBlanks = nullptr;
  // The console colours are the frame's, set at the end of the last row and
  // changed by nothing since (a command may change them).
  bool frameColoursSet = false;

  // Per line.
  int row = 0;
  std::array<std::uint8_t, 80> source{};
  std::array<std::uint8_t, 80> output{};
  std::array<std::uint8_t, 80> switchMarks{};
  std::array<std::uint8_t, 80> token{};
  int tokenLength = 0;
  int footprint = 0;
  int inputColumn = 1;   // 1-based
  int outputColumn = 1;  // 1-based
  int tokenStart = 0;    // column p of the opening marker (1-based)
  int tokenEnd = 0;      // column q of the closing marker (1-based)
  int runStart = 0;      // pending input-slot run: start column (1-based), 0 = none
  int runLength = 0;
};

// One source character to the output (input-slot runs, switch marks).
void CopyMarkupChar(MarkupState& state, std::uint8_t character);
// The source characters from the input column on, up to a marker when
// `markup` or the end of the row, each as CopyMarkupChar copies it.
void CopyMarkupText(MarkupState& state, bool markup);
// Copies columns p to q of the current token, both markers included, to the output.
void CopyTokenLiterally(MarkupState& state);
// Writes the first `count` characters of an expansion to the output and
// moves the input column past the token's closing marker.
void EmitExpansion(MarkupState& state, std::string_view text, int count);

// A marker of the kind at the row and column, its number and third and
// fourth characters from the token (an input slot: the slot counter).
void AddMarker(MarkupState& state, int column, int row, int length, std::uint8_t kind);
// Closes a pending input-slot run: it becomes an input slot.
void CloseInputSlotRun(MarkupState& state);

// Name-list entry n (1-based), blank-padded to 16, and its length.
bool GetNameListEntry(const CourseSlot& slot, int n, std::array<std::uint8_t, 16>& name, int& length);
// The 1-based position of the first name-list entry the token matches
// (upper-cased, Cyrillic mapped to Latin by the phonetic layout), and its length.
bool LookupCommandWord(const CourseSlot& slot, const std::uint8_t* token, int tokenLength, int& number,
                       int& length);

// Sequential reader over the name list's chunks; 0 at the end.
struct NameListReader {
  const NameList* list = nullptr;
  std::size_t chunk = 0;
  int position = 0;
};
std::uint8_t NextNameListByte(NameListReader& reader);
// Moves the reader on as `count` calls of NextNameListByte would.
void SkipNameListBytes(NameListReader& reader, int count);

}  // namespace shell
