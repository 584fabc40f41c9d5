// Course slots.
#include "course_slot.h"

#include <algorithm>
#include <string>

#include "exits.h"
#include "field_editor.h"
#include "toolkit/console.h"
#include "toolkit/file_selector.h"
#include "toolkit/keys.h"

namespace shell {

namespace {

constexpr EntryName kBlankName{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// A start-up item as a mode value: its character minus 48.
std::uint16_t ItemValue(char item) { return std::uint16_t(std::uint8_t(item) - 48); }

// The course-file name of a start-up line: up to its first '"'.
Text80 CourseFileName(const Text80& line) {
  // Starting from blanks leaves the tail padded. A line without a quote is taken whole.
  Text80 name = BlankText80();
  for (std::size_t i = 0; i < line.size() && line[i] != '"'; ++i) name[i] = line[i];
  return name;
}

void WriteConsoleText(std::string_view text) {
  for (char c : text) toolkit::ConsolePutChar(std::uint8_t(c));
}

bool OpenSlotFile(CourseSlot& slot, const Text80& name) {
  int count = 0;
  return OpenDirectFile(count, std::string_view(slot.defaultExtension.data(), 4), name, slot.container) > 0;
}

}  // namespace

// Works on a copy, so the caller's name stays without the extension and the next attempt starts
// from what was typed or chosen.
void ShowUnopenedName(const Text80& fileName) {
  Text80 name = fileName;
  AddDefaultExtension(name, "VRX ");
  toolkit::ConsoleNewLine();
  WriteConsoleText(std::string(name.data(), std::size_t(TrimmedLength(name))) + " ??? F1");
}

// The header starts with one little-endian 16-bit block number per frame, counted from 1. Frame 3
// is at bytes 4 and 5, and bytes 34 12 (hex) give 0x1234. The cast keeps the sign, so FF FF
// becomes -1. A frame number out of range gives 0.
int SectionFrameBlock(const RecordBuffer& header, int n) {
  if (n < 1 || n > kFrameCount) return 0;
  std::size_t at = std::size_t(2 * (n - 1));
  return std::int16_t(header[at] | header[at + 1] << 8);
}

// Folds zero, negative and past-the-end numbers into 0, so callers have one value to test before
// reading a record.
int FrameBlockInFile(const CourseSlot& slot, const RecordBuffer& header, int n) {
  const int block = SectionFrameBlock(header, n);
  return block > 0 && block < slot.container.recordCount ? block : 0;
}

// Falls back to the given slot when there is no table or its first place is empty, so the
// reference is valid either way.
CourseSlot& FirstSlot(CourseSlot& slot) {
  if (slot.slotTable != nullptr && slot.slotTable->slots[0] != nullptr) return *slot.slotTable->slots[0];
  return slot;
}

void OpenCourseSlot(const std::string& commandLineField, int slotNumber, StartupContext& ctx,
                    SlotTable& slots, std::uint16_t startFrame) {
  // The course-file line.
  Text80 line;
  TextLineList(kNextLine, ctx.file, line, ctx.remaining);
  // A leading '-' turns the line into one that opens nothing, unless the command line supplies a
  // name below.
  if (line[0] == '-') line[0] = ' ';
  if (!commandLineField.empty()) {
    line = BlankText80();
    std::copy_n(commandLineField.begin(), std::min<std::size_t>(commandLineField.size(), line.size()),
                line.begin());
  }
  // Returning here leaves whatever slot already stood at this number untouched.
  if (line[0] == ' ') return;

  // The slot and its links to the shared settings.
  ShellGlobals& shell = TheShell();
  // The table owns its slots through raw pointers, so a pointer to the previous slot of this
  // number dangles from here on.
  delete slots.slots[std::size_t(slotNumber)];
  CourseSlot* slot = new CourseSlot;
  slots.slots[std::size_t(slotNumber)] = slot;
  slot->compose = ctx.compose ? 1 : 0;
  slot->slotTable = &slots;
  slot->programText = &shell.programText;
  slot->optionLetters = &shell.optionLetters;
  slot->settings = &shell.settings;
  slot->textMode = ItemValue(shell.settings.textMode);
  slot->adapterClass = ItemValue(shell.settings.adapterClass);
  slot->codePageMode = ItemValue(shell.settings.displayCodePage);
  slot->pictureMode = ItemValue(shell.settings.pictureMode);
  slot->fieldControl = std::make_shared<FieldControl>();
  slot->frameBackground = shell.settings.frameBackgroundColour;
  slot->frameText = shell.settings.frameTextColour;
  slot->header = FrameHeader{};
  slot->defaultExtension = {'V', 'R', 'X', ' '};

  // Open the file, or ask again.
  Text80 name = CourseFileName(line);
  // Keys other than Esc, Ctrl-C and F1 fall through and try the same name again; F1 replaces the
  // name first.
  while (!OpenSlotFile(*slot, name)) {
    ShowUnopenedName(name);
    toolkit::LogicalKeyCode key = 0;
    toolkit::WaitLogicalKey(key);
    if (key == toolkit::kKeyEsc || key == toolkit::kKeyCtrlC) FatalExit(kExitCourseFileNotOpened);
    if (key == toolkit::kKeyF1) {
      Text80 chosen;
      ChooseCourseFile("*.VRX ", chosen);
      if (TrimmedLength(chosen) == 0) {
        toolkit::RestoreTextMode();
        FatalExit(kExitNoFileChosen);
      }
      name = chosen;
    }
  }

  // The slot starts at the command line's frame.
  InitCourseSlot(*slot);
  // These two values must be set after InitCourseSlot, which puts 0 and 1 in them. A start frame
  // of 0 means none was given.
  slot->videoPage = ctx.alternatePages ? 0 : -1;
  slot->currentFrame = startFrame == 0 ? 1 : startFrame;
}

// Needs an open container file, because the table is sized from its record count. The file,
// settings links and field control are left as they are.
void InitCourseSlot(CourseSlot& slot) {
  ContainerState& c = slot.container;
  c.stream = StreamState{};
  // Zero marks the directory buffer as holding no record, so old contents are not taken for
  // current ones.
  c.directoryRecord = 0;
  c.walkPosition = 0;
  c.walkRecord = 0;
  slot.record0.reset();
  slot.sectionHeader.reset();
  slot.textPlane.reset();
  slot.branchTable.reset();
  slot.streamBuffer.reset();
  slot.colourPlane.reset();
  slot.savedState.reset();
  slot.frameBlock = 0;
  slot.restartPosition = 0;
  slot.runState = kRunning;
  slot.history.fill(0);
  slot.historyCount = 0;
  slot.sectionName = kBlankName;
  slot.currentFrame = 1;
  slot.variables.fill(0.0f);
  // The block count must be set before the table is loaded, and the table loaded before the search
  // for the first directory block reads it.
  c.tableBlocks = c.recordCount;
  AllocationTable(c, kLoadTable);
  c.firstDirectoryBlock = FindFirstDirectoryBlock(c);
  slot.rendererFlags = 0x06;
  slot.areaResume = 0;
  slot.areaRun = 0;
  slot.markerSpare = 0;
  slot.areaFound = 1;
  slot.textAttributeFlags = kAttrStartupColours;
  slot.videoPage = 0;
  slot.caseFolding = 1;
}

void ChooseCourseFile(std::string_view mask, Text80& name) {
  toolkit::WindowStyle style;
  GetWindowStyle(style);
  style.shadowCharacter = 177;
  style.fillCharacter = '*';
  style.styleFlags = 0x0706;
  std::array<char, 81> pathAndMask{};
  // At most 80 of the 81 characters are filled, which keeps the closing zero.
  std::copy_n(mask.begin(), std::min<std::size_t>(mask.size(), 80), pathAndMask.begin());
  std::array<char, 81> chosen{};
  toolkit::FileSelector(style, pathAndMask.data(), chosen.data(), 12, 4, 0, 0, 0x6000);
  name = BlankText80();
  // Zeros become blanks, so an empty choice turns into an all-blank name, which OpenCourseSlot
  // recognises by its trimmed length of 0.
  for (std::size_t i = 0; i < name.size(); ++i) name[i] = chosen[i] == 0 ? ' ' : chosen[i];
}

// Buffers that exist keep their contents, so repeated calls do no harm. The first slot gets a text
// plane too, even when another slot is being prepared.
void AllocateFrameBuffers(CourseSlot& slot) {
  if (!slot.textPlane) slot.textPlane = std::make_unique<TextPlane>();
  CourseSlot& first = FirstSlot(slot);
  if (!first.textPlane) first.textPlane = std::make_unique<TextPlane>();
  if (!slot.branchTable) slot.branchTable = std::make_unique<PackedBranchTable>();
  if (!slot.sectionHeader) slot.sectionHeader = std::make_unique<RecordBuffer>();
}

// Frees this slot's buffers only; a text plane made for the first slot on its behalf stays.
void FreeFrameBuffers(CourseSlot& slot) {
  slot.sectionHeader.reset();
  slot.branchTable.reset();
  slot.textPlane.reset();
}

// The slot object and its file stay open; only buffers and state go. The table is released last
// and may still write a changed record, so the file must not be closed before this call.
void ReleaseCourseSlot(CourseSlot& slot) {
  slot.record0.reset();
  slot.sectionHeader.reset();
  slot.container.directory.fill(0);
  slot.textPlane.reset();
  slot.branchTable.reset();
  slot.header = FrameHeader{};
  slot.variables.fill(0.0f);
  slot.savedState.reset();
  slot.streamBuffer.reset();
  slot.colourPlane.reset();
  slot.fieldControl.reset();
  slot.markers.clear();
  AllocationTable(slot.container, kReleaseTable);
}

// An entry is a length, the pattern, a value, a section part and a frame. Bytes 2 'A' 'B' 5 0 3
// give pattern AB, value 5, the current section and frame 4, and move the position on by 6. On
// false, position and entry are unchanged.
bool UnpackBranchEntry(const PackedBranchTable& table, int& position, const EntryName& currentSection,
                       BranchEntry& entry) {
  const int size = int(table.size());
  int at = position;
  if (at < 0 || at >= size || table[std::size_t(at)] == kBranchTableEnd) return false;
  int length = std::min<int>(table[std::size_t(at++)], kMaxPatternLength);
  // Pattern, value, section byte and frame byte must lie inside the table.
  if (at + length + 3 > size) return false;
  // The first section byte doubles as a flag: 0 stands alone for the current section, anything
  // else begins an eight-character name. The ten bytes tested next are value, name and frame.
  bool named = table[std::size_t(at + length + 1)] != 0;
  if (named && at + length + 10 > size) return false;

  BranchEntry e;
  for (int k = 0; k < length; ++k) e.pattern[std::size_t(k)] = char(table[std::size_t(at++)]);
  e.value = table[std::size_t(at++)];
  if (named) {
    for (std::size_t k = 0; k < e.section.size(); ++k) e.section[k] = char(table[std::size_t(at++)]);
  } else {
    e.section = currentSection;
    ++at;
  }
  e.frame = std::uint16_t(table[std::size_t(at++)] + 1);
  entry = e;
  position = at;
  return true;
}

// Writes the form UnpackBranchEntry reads, or nothing at all when the entry does not fit. No end
// mark is written after it.
bool PackBranchEntry(PackedBranchTable& table, int& position, const EntryName& currentSection,
                     const BranchEntry& entry) {
  int length = 0;
  for (int k = 0; k < kMaxPatternLength; ++k) {
    if (entry.pattern[std::size_t(k)] != ' ') length = k + 1;
  }
  // Trailing blanks are dropped but inner ones kept; an all-blank pattern is stored as one blank.
  length = std::max(length, 1);
  bool named = entry.section != currentSection;
  int size = 1 + length + 1 + (named ? 8 : 1) + 1;
  if (position < 0 || position + size > int(table.size())) return false;
  int at = position;
  table[std::size_t(at++)] = std::uint8_t(length);
  for (int k = 0; k < length; ++k) table[std::size_t(at++)] = std::uint8_t(entry.pattern[std::size_t(k)]);
  table[std::size_t(at++)] = std::uint8_t(entry.value);
  if (named) {
    for (char c : entry.section) table[std::size_t(at++)] = std::uint8_t(c);
  } else {
    table[std::size_t(at++)] = 0;
  }
  // Storing the frame less one lets a single byte hold frames 1 to 256.
  table[std::size_t(at++)] = std::uint8_t(entry.frame - 1);
  position = at;
  return true;
}

// Stops at the end mark or at the first entry that would run past the table. Entries without a
// section name receive the slot's current one.
std::vector<BranchEntry> UnpackBranchTable(const CourseSlot& slot) {
  std::vector<BranchEntry> entries;
  if (!slot.branchTable) return entries;
  int position = 0;
  BranchEntry entry;
  while (UnpackBranchEntry(*slot.branchTable, position, slot.sectionName, entry)) entries.push_back(entry);
  return entries;
}

void SetTextColours(CourseSlot& slot, bool inverseToggled) {
  const std::uint8_t flags = slot.textAttributeFlags;
  // Start-up colours take precedence: bright, blink and the inverse toggle are then ignored.
  if (flags & kAttrStartupColours) {
    if (slot.settings != nullptr) {
      toolkit::ConsoleSetBackground(std::uint16_t(slot.settings->frameBackgroundColour));
      toolkit::ConsoleSetForeground(std::uint16_t(slot.settings->frameTextColour));
    }
    return;
  }
  std::uint16_t foreground = toolkit::ConsoleGetForeground();
  std::uint16_t background = toolkit::ConsoleGetBackground();
  foreground = (flags & kAttrBright) ? (foreground | 0x08) : (foreground & ~0x08);
  background = (flags & kAttrBlink) ? (background | 0x80) : (background & ~0x80);
  // The swap acts on the console's present colours, so it is a toggle, not a state. It follows the
  // bit changes: foreground 7 and background 1 with bright set become 15 and 1, then 1 and 15.
  if (inverseToggled) std::swap(foreground, background);
  toolkit::ConsoleSetForeground(foreground);
  toolkit::ConsoleSetBackground(background);
}

}  // namespace shell
