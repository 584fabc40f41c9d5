// The start-up's input: the command line and the start-up file, read line
// by line, with the remaining-lines list of the course-slot lines.
#include "startup.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "field_editor.h"
#include "pc/dos.h"
#include "toolkit/console.h"
#include "toolkit/kernel.h"
#include "toolkit/registers.h"

namespace shell {

namespace {

// A decimal number of the start-section field, 0 when it is absent or not a number.
int FieldNumber(const std::string& token) {
  if (token.empty() || token.size() > 5) return 0;
  if (!std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  return std::stoi(token);
}

std::vector<std::string> Tokens(std::string_view text, std::string_view separators) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

void SplitStartSection(CommandLine& result) {
  std::vector<std::string> tokens = Tokens(result.fields[1], " ()-");
  result.fields[1] = tokens.empty() ? std::string() : tokens[0];
  int n = tokens.size() > 1 ? FieldNumber(tokens[1]) : 0;
  int m = tokens.size() > 2 ? FieldNumber(tokens[2]) : 0;
  if (n < 1 || n > 128) n = 0;
  if (n == 0 || m < n || m > 128) m = 0;
  result.n = std::uint16_t(n);
  result.m = std::uint16_t(m);
}

// Field 5: the text part up to the '/' after its first piece, and the
// first letters of the later pieces as option letters.
void SplitFifthField(CommandLine& result) {
  const std::string field = result.fields[4];
  std::size_t i = 0;
  while (i < field.size() && field[i] == '/') ++i;  // empty pieces before the first
  std::size_t firstPieceEnd = field.find('/', i);
  result.optionLetters.clear();
  if (i < field.size() && firstPieceEnd != std::string::npos) {
    for (const std::string& piece : Tokens(field.substr(firstPieceEnd), "/"))
      result.optionLetters += piece[0];
  }
  result.fields[4] = field.substr(0, firstPieceEnd);
}

// Echo lines are shown on the console: a blank, columns 2 to the last
// non-blank column, a new line; after a '^' line a key is awaited.
bool IsEchoLine(const Text80& line) { return line[0] == '^' || line[0] == ' '; }

void ShowEchoLine(const Text80& line) {
  {
    toolkit::CursorBatch batch;  // the hardware cursor follows once the line is written
    std::uint8_t text[80];
    text[0] = ' ';
    int count = 1;
    const int last = TrimmedLength(line);
    for (int column = 2; column <= last; ++column) text[count++] = std::uint8_t(line[column - 1]);
    toolkit::ConsoleWrite(text, count);
    toolkit::ConsoleNewLine();
  }
  if (line[0] == '^') WaitKey();
}

bool FillBuffer(StartupFile& file) {
  if (file.ended) return false;
  if (file.position < file.fill) return true;
  std::uint16_t done = 0;
  if (!file.open ||
      pc::DosRead(file.handle, file.buffer.data(), std::uint16_t(file.buffer.size()), done) != 0 ||
      done == 0) {
    file.ended = true;  // a read error ends the file like its end
    return false;
  }
  file.position = 0;
  file.fill = done;
  return true;
}

// Whether the file holds no further line (Ctrl-Z ends a text file).
bool AtEndOfFile(StartupFile& file) {
  if (!FillBuffer(file)) return true;
  if (file.buffer[file.position] == 0x1A) {
    file.ended = true;
    return true;
  }
  return false;
}
}  // namespace

void ParseCommandTailText(std::string_view tail, CommandLine& result) {
  result = CommandLine{};
  std::string compact;
  for (char c : tail) {
    if (c != ' ') compact += c;
  }
  int field = 0;
  for (char c : compact) {
    if (c == ',') {
      if (field == 4) break;
      ++field;
    } else {
      result.fields[std::size_t(field)] += c;
    }
  }
  for (std::string& f : result.fields) {
    if (f.size() > kFieldLength) f.resize(kFieldLength);
  }
  SplitStartSection(result);
  SplitFifthField(result);
}

void ParseCommandTail(CommandLine& result) {
  char tail[128];
  std::uint16_t length = toolkit::CopyCommandTail(tail);
  ParseCommandTailText(std::string_view(tail, length), result);
}

bool OpenStartupFile(StartupFile& file, std::string_view name) {
  file = StartupFile{};
  file.open = pc::DosOpen(name, pc::kDosRead, file.handle) == 0;
  return file.open;
}

void CloseStartupFile(StartupFile& file) {
  if (file.open) pc::DosClose(file.handle);
  file.open = false;
  file.ended = true;
}

bool ReadFileLine(StartupFile& file, Text80& line) {
  line = BlankText80();
  if (AtEndOfFile(file)) return false;
  int column = 0;
  while (FillBuffer(file)) {
    // The line's characters in the buffer, up to its end or the buffer's, at once.
    const std::uint8_t* from = file.buffer.data() + file.position;
    const std::uint8_t* end = file.buffer.data() + file.fill;
    const std::uint8_t* stop = end;
    for (const std::uint8_t mark : {std::uint8_t('\n'), std::uint8_t('\r'), std::uint8_t(0x1A)}) {
      if (const void* at = std::memchr(from, mark, std::size_t(stop - from)))
        stop = static_cast<const std::uint8_t*>(at);
    }
    const int count = int(stop - from);
    if (column < 80) std::memcpy(line.data() + column, from, std::size_t(std::min(count, 80 - column)));
    column += count;  // characters beyond column 80 are skipped
    file.position = std::uint16_t(file.position + count);
    if (stop == end) continue;
    if (*stop == 0x1A) break;  // the end of the file: left for AtEndOfFile
    ++file.position;
    if (*stop == '\r' && FillBuffer(file) && file.buffer[file.position] == '\n') ++file.position;
    break;
  }
  return true;
}

// The next significant line; false (and a blank line) at the end of the file.
bool ReadSignificantLine(StartupFile& file, Text80& line) {
  while (ReadFileLine(file, line)) {
    if (line[0] == '*') continue;
    if (IsEchoLine(line)) {
      ShowEchoLine(line);
      continue;
    }
    return true;
  }
  line = BlankText80();
  return false;
}

void ReadStartupLine(StartupFile& file, Text80& line) { ReadSignificantLine(file, line); }

void TextLineList(int mode, StartupFile& file, Text80& line, RemainingLines& list) {
  switch (mode) {
    case kLoadLines: {
      list = RemainingLines{};
      Text80 next;
      while (ReadFileLine(file, next)) {
        if (next[0] != '*') list.lines.push_back(next);
      }
      break;
    }
    case kNextLine:
      while (list.current < list.lines.size()) {
        line = list.lines[list.current++];
        if (!IsEchoLine(line)) return;
        ShowEchoLine(line);
      }
      line = BlankText80();
      break;
    case kFreeLines:
      list = RemainingLines{};
      break;
  }
}

int CTextLength(Text80& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == 0) {
      text[i] = ' ';
      return int(i);
    }
  }
  return 80;
}

int StartupDigit(const Text80& line, int column) { return std::uint8_t(line[std::size_t(column - 1)]) - 48; }

void AppendNameByte(NameList& list, std::uint8_t byte) {
  if (list.fill == kNameChunkBytes) {
    list.chunks.emplace_back();
    list.fill = 0;
  }
  list.chunks.back().data[std::size_t(list.fill++)] = byte;
}

}  // namespace shell
