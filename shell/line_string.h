// Fixed 80-character line strings: the text buffer of one screen line with a
// 16-bit length, and the operations on them that the answer matcher and the
// markup parser share. Characters are code page 866 bytes; positions count
// from 1; characters after the length are blanks.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "text80.h"

namespace shell {

inline constexpr int kLineWidth = 80;

struct LineString {
  Text80 text = BlankText80();
  std::uint16_t length = 0;
};

// A line holding `text` (cut at 80 characters), its length the characters taken.
LineString MakeLineString(std::string_view text);
// The first `length` characters of the line.
std::string_view LineView(const LineString& line);

// Sets the length to the position of the last non-blank character (0 when blank).
void LineLength(LineString& line);
std::uint16_t GetLineLength(const LineString& line);
// 80 blanks, length 0.
void ClearLine(LineString& line);
// Appends b's text to a's; the result is cut at 80 characters.
void AppendLine(LineString& a, const LineString& b);
// First position at or after `start` (values below 1 count as 1) where
// pattern's text occurs in text's; 0 when absent, when the pattern is longer
// than what is left, and for an empty pattern.
int FindInLine(const LineString& text, const LineString& pattern, int start);

// Results of ReadLine and WriteLine.
inline constexpr int kLineOk = 0;
inline constexpr int kLineEndOfFile = 1;
inline constexpr int kLineFileError = 2;

// Reads one line of a DOS text file: at most 80 characters, the rest of the
// file line skipped. A line ends at CR LF, LF or CR; Ctrl-Z (1Ah) ends the
// file. The length is the number of characters kept. Returns kLineOk, or
// kLineEndOfFile (the line blank) when the file has no more lines, or
// kLineFileError when the file cannot be read.
int ReadLine(std::FILE* file, LineString& line);
// Writes the line's first `length` characters and CR LF. Returns kLineOk or
// kLineFileError (for example a full disk).
int WriteLine(std::FILE* file, const LineString& line);

// `count` characters of text from `position`; a negative count takes the
// characters before the position. Cut to the text's length; an empty result
// when nothing is left.
void CopyLine(LineString& out, const LineString& text, int position, int count);
// Removes `count` characters at `position` (negative count: before it),
// closing the gap with blanks at the end.
void DeleteFromLine(LineString& text, int position, int count);
// Inserts the addition's text before `position` (1 to length + 1); the result is cut
// at 80 characters. Nothing happens for an empty addition or a position outside
// that range.
void InsertIntoLine(LineString& text, const LineString& addition, int position);

}  // namespace shell
