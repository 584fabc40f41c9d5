// Course slots: one open course file with everything the shell keeps about
// it (container state, the buffers of the current section and frame, the
// run state, the variables A to Z, the links to the shared start-up
// settings), opening and initialising a slot, the packed branch-table entry
// and the text colours of the attribute flags. Going to a frame and loading
// it into the slot's buffers are in frame_loader.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "answer_matching.h"
#include "container.h"
#include "shell_state.h"
#include "startup.h"
#include "utilities.h"

namespace shell {

struct FieldControl;  // the field editor's control record

constexpr int kFrameRows = 24;
constexpr int kFrameColumns = 80;
constexpr int kPlaneCells = kFrameRows * kFrameColumns;  // 1920
constexpr int kFrameCount = 128;                         // frames 1 to 128 of a section

using TextPlane = std::array<std::uint8_t, kPlaneCells>;
using ColourPlane = std::array<std::uint8_t, kPlaneCells>;
using PackedBranchTable = std::array<std::uint8_t, kPlaneCells>;

// Byte 127 in place of a pattern length ends a packed branch table.
constexpr std::uint8_t kBranchTableEnd = 127;
constexpr int kMaxPatternLength = 80;

// The 20 header bytes of a frame (bytes 1 to 20 of its first block).
struct FrameHeader {
  std::array<std::uint8_t, 20> bytes{};

  std::uint8_t startPosition() const { return bytes[0]; }  // 1-based, 21 = data follows at once
  std::uint8_t answerMode() const { return bytes[1]; }     // 0 key, 1 typed answer, 2+ none
  bool noBranchTable() const { return bytes[2] == 1; }
  std::uint8_t flags() const { return bytes[3]; }
  bool hasPicture() const { return bytes[5] == 1; }
  bool hasTextPlane() const { return bytes[6] == 1; }
  std::uint8_t colour() const { return bytes[7]; }  // background * 16 + foreground, 0 = defaults
  std::uint8_t effect() const { return bytes[9]; }
  std::uint16_t timeLimit() const { return std::uint16_t(bytes[10] | bytes[11] << 8); }
  std::uint16_t pictureWord(int k) const {  // k = 0 to 3
    return std::uint16_t(bytes[std::size_t(12 + 2 * k)] | bytes[std::size_t(13 + 2 * k)] << 8);
  }
};

// Frame flag bits of header byte 3 (bit n has weight 2 to the power n).
constexpr std::uint8_t kFrameKeepScreen = 0x02;     // bit 1: do not clear the screen
constexpr std::uint8_t kFrameKeepVideoMode = 0x08;  // bit 3: keep the mode, show no picture

// The first record of a section, read from the section-header buffer.
constexpr int kSectionWrongLimitOffset = 256;
constexpr int kSectionTimeLimitOffset = 258;
constexpr int kSectionStudentOffset = 260;   // 16 characters
constexpr int kSectionPasswordOffset = 286;  // 8 characters, scrambled
constexpr int kSectionStatisticsOffset = 307;

// The first block of frame n (1 to 128) in a section header; 0 when there is
// no such frame, and for any n outside 1 to 128.
int SectionFrameBlock(const RecordBuffer& header, int n);

// Run states of a slot.
enum RunState : std::uint8_t {
  kRunning = 0,
  kStopped = 1,
  kResumed = 2,
  kCommandFrame = 3,
  kHistoryReview = 4,
  kEnded = 5,
  kShowingFrame = 6,
};

// Text attribute flags (bit 1: start-up frame colours; bit 2: bright;
// bit 3: second switch; bit 4: blink; bit 5: inverse).
constexpr std::uint8_t kAttrStartupColours = 0x02;
constexpr std::uint8_t kAttrBright = 0x04;
constexpr std::uint8_t kAttrSecond = 0x08;
constexpr std::uint8_t kAttrBlink = 0x10;
constexpr std::uint8_t kAttrInverse = 0x20;

// A field found in a frame's markup.
struct Marker {
  std::int16_t row = -1;     // 0 to 23; -1: an empty or retired record
  std::int16_t column = 0;   // of the opening marker character (input slot: its first character)
  std::int16_t length = 0;   // characters between the markers (input slot: the run's length)
  std::uint8_t number = 0;   // the token's second character (input slot: its ordinal 1, 2, ...)
  std::uint8_t kind = 0;     // the token's first character ('S' for an input slot)
  std::uint8_t third = ' ';  // third and fourth token characters
  std::uint8_t fourth = ' ';
  std::uint16_t selection = 1;  // index of the alternative shown in an option field
};

// The expansions of a frame's '#' statements in the order met.
struct KeptStatements {
  std::int16_t frameBlock = 0;
  std::vector<std::pair<Text80, int>> outputs;  // text and footprint
};
constexpr std::size_t kKeptFrames = 10;

struct CourseSlot {
  ContainerState container;  // the course file, N, directory buffer and record, walk position,
                             // allocation-table cache and block count, stream state,
                             // first directory block
  std::array<char, 4> defaultExtension{'V', 'R', 'X', ' '};
  std::unique_ptr<RecordBuffer> record0;
  std::unique_ptr<RecordBuffer> sectionHeader;
  std::shared_ptr<FieldControl> fieldControl;
  EntryName sectionName{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  // The start section of the command line (the lesson slot's); it stays
  // when the first slot's current section changes.
  EntryName startSection{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::int16_t frameBlock = 0;        // first block of the current frame
  std::uint16_t restartPosition = 0;  // where the next part of the frame stream begins
  std::uint16_t currentFrame = 1;
  SlotTable* slotTable = nullptr;  // every slot reaches the first slot through it
  std::uint8_t pictureSuppressed = 0;
  std::unique_ptr<TextPlane> textPlane;
  std::unique_ptr<PackedBranchTable> branchTable;
  std::uint8_t matchingState = 0;
  FrameHeader header;
  std::unique_ptr<RecordBuffer> savedState;  // the first 300 bytes are the saved-state record
  std::uint8_t runState = kRunning;
  std::uint16_t slotCount = 0;
  std::uint16_t sectionHeaderState = 0;  // 0: the header of the current section must be read again
  std::array<float, 26> variables{};     // A to Z
  EntryName systemSection{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::uint8_t frameLoaded = 0;                // set by a caller that loaded the frame itself
  std::array<std::uint16_t, 2> commandList{};  // command-list state; [0] the position in the text plane
  std::array<std::uint16_t, 10> history{};     // the last ten frames
  std::uint16_t historyCount = 0;
  StartupSettings* settings = nullptr;
  std::uint8_t rendererFlags = 0;
  std::uint16_t textMode = 0, adapterClass = 0, codePageMode = 0, pictureMode = 0;  // start-up items 2 to 5
  // Text-area progress of PrintMarkerArea and the area-found flag.
  std::uint16_t areaResume = 0;
  std::uint16_t areaRun = 0;
  std::uint16_t markerSpare = 0;
  std::uint16_t areaFound = 1;
  std::uint8_t textAttributeFlags = kAttrStartupColours;
  std::unique_ptr<RecordBuffer> streamBuffer;
  std::int16_t frameBackground = 0, frameText = 0;  // start-up items 7 and 8
  std::unique_ptr<ColourPlane> colourPlane;
  std::int16_t loadingBlock = 0;  // first block of the frame being loaded
  std::uint16_t compose = 0;      // start-up item 1
  // Pending jump target, set by the markup; the frame number is reset per frame.
  EntryName pendingSection{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::uint16_t pendingFrame = 0;
  std::uint8_t answerFlag = 0;
  std::int16_t videoPage = -1;  // -1: one page; else the page drawn last
  std::uint16_t lessonWord = 0;
  ProgramText* programText = nullptr;
  OptionLetterTable* optionLetters = nullptr;
  // Segment of the pointer block published to started programs and of the
  // data it points to in the stand-in's memory; 0 until the first start.
  std::uint16_t pointerBlockSegment = 0;
  std::uint8_t calculatorKind = 0;  // 0 none, 1 calculator, 2 plotter
  std::uint8_t markupSwitch = 0;
  std::uint8_t caseFolding = 1;  // answers and patterns are upper-cased before matching
  std::vector<Marker> markers;   // the frame's markers in the order met; never empty after ClearMarkers
  // Set by the lesson driver while it shows a frame again (after a wrong
  // answer, a service screen or in the review): the frame opens no viewer.
  std::uint8_t frameShownAgain = 0;
  // What the statements of the frames shown lately printed, so that a frame
  // shown again without running them shows the same values.
  std::vector<KeptStatements> keptStatements;
};

// The same, but also 0 when the block lies outside the slot's file (a file
// cut short): such a frame is missing, not a blank screen.
int FrameBlockInFile(const CourseSlot& slot, const RecordBuffer& header, int n);

// The first slot of the slot's table (the slot itself without a table).
CourseSlot& FirstSlot(CourseSlot& slot);

// The message of a course file that cannot be opened: a new line, the
// name with the default extension ".VRX", then " ??? F1".
void ShowUnopenedName(const Text80& fileName);

// Opens slot `slotNumber` (0-based) of the table from the next remaining
// start-up line or the non-empty command-line field; no slot when the line's
// column 1 is blank. Loops on a file that cannot be opened (exit 102 on Esc
// or Ctrl-C, F1 chooses a file, exit 103 without a choice). `startFrame` is
// the command line's n.
void OpenCourseSlot(const std::string& commandLineField, int slotNumber, StartupContext& ctx,
                    SlotTable& slots, std::uint16_t startFrame);

// Clears the container, stream and run state and the history, sets the
// section to blanks and the frame to 1, the variables to 0, loads the
// allocation table, finds the first directory block and sets the
// renderer's start values.
void InitCourseSlot(CourseSlot& slot);

// The file selector for a course file; `name` is blank when nothing was chosen.
void ChooseCourseFile(std::string_view mask, Text80& name);

void AllocateFrameBuffers(CourseSlot& slot);
void FreeFrameBuffers(CourseSlot& slot);
// Frees every buffer of the slot, before its file is closed.
void ReleaseCourseSlot(CourseSlot& slot);

// Unpacks the entry at `position` (0-based) of the packed table and moves
// `position` past it. False, and nothing unpacked, at the end mark 127 or
// where the table ends before the entry does.
bool UnpackBranchEntry(const PackedBranchTable& table, int& position, const EntryName& currentSection,
                       BranchEntry& entry);
// Packs the entry at `position` and moves it past; false (nothing written)
// when the entry does not fit before the table's end.
bool PackBranchEntry(PackedBranchTable& table, int& position, const EntryName& currentSection,
                     const BranchEntry& entry);

// Every entry of the slot's branch table, in table order.
std::vector<BranchEntry> UnpackBranchTable(const CourseSlot& slot);

// Sets the console colours from the slot's text attribute flags;
// `inverseToggled` tells that the call follows a toggle of bit 5.
void SetTextColours(CourseSlot& slot, bool inverseToggled = false);

}  // namespace shell
