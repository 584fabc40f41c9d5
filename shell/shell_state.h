// The training shell's own state, gathered in one place: what the start-up
// builds once and every later part reads (settings, markup vocabulary,
// option letters, the text for started programs, the slot table) and the
// current window style.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "text80.h"
#include "toolkit/window_style.h"

namespace shell {

struct CourseSlot;  // one open course file

// The program's module name: the default base name of the start-up file.
constexpr char kModuleName[] = "VERANT  ";

// The text part of the fifth command-line field, handed to started programs.
using ProgramText = Text80;

// Position k (0 = A) holds the letter when that option is on the command line, else 0.
using OptionLetterTable = std::array<std::uint8_t, 26>;

// The markup vocabulary: entries of one length byte and that many
// characters, packed in file order over chunks of 140 bytes; an entry may
// continue in the next chunk.
constexpr int kNameChunkBytes = 140;
struct NameListChunk {
  std::array<std::uint8_t, kNameChunkBytes> data{};
};
struct NameList {
  std::vector<NameListChunk> chunks{1};
  int fill = 0;  // bytes used in the last chunk
};

struct StartupSettings {
  NameList nameList;
  char textMode = ' ';                                        // item 2
  char adapterClass = ' ';                                    // item 3
  char displayCodePage = ' ';                                 // item 4
  char pictureMode = ' ';                                     // item 5
  std::array<char, 4> attributeSwitches{' ', ' ', ' ', ' '};  // items 17 to 20
  std::uint16_t nameCount = 0;
  std::int16_t frameTextColour = 0;        // item 8
  std::int16_t frameBackgroundColour = 0;  // item 7
};

constexpr int kMaxSlots = 5;
struct SlotTable {
  std::array<CourseSlot*, kMaxSlots> slots{};
  std::uint16_t count = 0;
};

struct ShellGlobals {
  ProgramText programText = BlankText80();
  OptionLetterTable optionLetters{};
  StartupSettings settings;
  SlotTable slotTable;
  toolkit::WindowStyle windowStyle = toolkit::kShellDefaultStyle;
  // The mouse keys' reference point and the buttons seen last.
  std::uint16_t mouseReferenceX = 80, mouseReferenceY = 80;
  std::uint16_t mouseButtonsSeen = 0;
};

ShellGlobals& TheShell();

}  // namespace shell
