// The start-up's input: the command line and the start-up file, read line
// by line (comments skipped, echo lines shown), and the remaining-lines
// list from which the course slots take their file names. The start-up
// context gathers what the entry reads and the opening of the course
// slots uses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell_state.h"
#include "utilities.h"

namespace shell {

constexpr int kFieldLength = 79;

struct CommandLine {
  std::array<std::string, 5> fields;  // base name, start section, course files 1 and 2, text part
  std::uint16_t n = 0;                // start frame, 0 when absent or invalid
  std::uint16_t m = 0;                // end frame, 0 when absent or invalid
  std::string optionLetters;          // as typed, one letter per switch
};

// Cuts a command tail into the command-line result.
void ParseCommandTailText(std::string_view tail, CommandLine& result);
// The same for the program's own command tail.
void ParseCommandTail(CommandLine& result);

// The start-up file, read line by line through DOS.
struct StartupFile {
  std::uint16_t handle = 0;
  bool open = false;
  std::array<std::uint8_t, 512> buffer{};
  std::uint16_t position = 0;
  std::uint16_t fill = 0;
  bool ended = false;
};

bool OpenStartupFile(StartupFile& file, std::string_view name);
void CloseStartupFile(StartupFile& file);
// The next line of the file cut or padded to 80 characters; false at the end.
bool ReadFileLine(StartupFile& file, Text80& line);

// The next significant line: comments skipped, echo lines shown; a blank
// line at the end of the file.
void ReadStartupLine(StartupFile& file, Text80& line);
// The same, false at the end of the file.
bool ReadSignificantLine(StartupFile& file, Text80& line);

// The lines after the attribute-switch characters.
struct RemainingLines {
  std::vector<Text80> lines;
  std::size_t current = 0;
};

constexpr int kLoadLines = 0;
constexpr int kNextLine = 1;
constexpr int kFreeLines = 2;
void TextLineList(int mode, StartupFile& file, Text80& line, RemainingLines& list);

// Everything the start-up reads that the opening of the course slots uses.
struct StartupContext {
  CommandLine commandLine;
  StartupFile file;
  Text80 line = BlankText80();
  RemainingLines remaining;
  bool compose = false;         // item 1
  bool alternatePages = false;  // item 6
};

// Length of a zero-terminated text in an 80-character buffer; the
// terminator becomes a blank; 80 when there is none.
int CTextLength(Text80& text);
// The character at a column (from 1) of the current start-up line minus 48.
int StartupDigit(const Text80& line, int column);
void AppendNameByte(NameList& list, std::uint8_t byte);

}  // namespace shell
