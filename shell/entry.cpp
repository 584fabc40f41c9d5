// The entry of the training program.
#include "entry.h"

#include <algorithm>
#include <string>

#include "case_conversion.h"
#include "container.h"
#include "course_slot.h"
#include "field_editor.h"
#include "frame_loader.h"
#include "lesson.h"
#include "registration.h"
#include "saved_state.h"
#include "toolkit/console.h"
#include "toolkit/kernel.h"
#include "toolkit/keys.h"
#include "toolkit/mouse.h"

namespace shell {

namespace {

Text80 TextFrom(std::string_view s) {
  Text80 text = BlankText80();
  std::copy_n(s.begin(), std::min<std::size_t>(s.size(), text.size()), text.begin());
  return text;
}

std::string TrimmedString(const Text80& text) {
  return std::string(text.data(), std::size_t(TrimmedLength(text)));
}

// A line up to its first '"' within the first `width` columns, else those columns.
int EntryLength(const Text80& line, int width) {
  for (int i = 0; i < width; ++i) {
    if (line[i] == '"') return i;
  }
  return width;
}

void ReadNameList(StartupFile& file, StartupSettings& settings) {
  Text80 line;
  // Free text up to and including the first '\' line.
  while (ReadSignificantLine(file, line) && line[0] != '\\') {
  }
  while (ReadSignificantLine(file, line) && line[0] != '\\') {
    int length = EntryLength(line, 15);
    AppendNameByte(settings.nameList, std::uint8_t(length));
    for (int i = 0; i < length; ++i) AppendNameByte(settings.nameList, std::uint8_t(line[i]));
    ++settings.nameCount;
  }
}

void ReadWindowColours(StartupFile& file, Text80& line) {
  toolkit::WindowStyle style;
  GetWindowStyle(style);
  toolkit::ColourPair* pairs[8] = {&style.border,         &style.text,        &style.shadow,
                                   &style.selectedItem,   &style.normalItem,  &style.disabledItem,
                                   &style.selectedHotkey, &style.normalHotkey};
  for (toolkit::ColourPair* pair : pairs) {
    ReadStartupLine(file, line);
    pair->foreground = std::uint8_t(StartupDigit(line, 1));
    pair->background = std::uint8_t(StartupDigit(line, 2));
  }
  style.shadowCharacter = ' ';
  style.fillCharacter = ' ';
  style.cellWidth = 8;
  style.cellHeight = 8;
  style.textModeFlag = 0;
  SetWindowStyle(style);
}

void BuildOptionLetterTable(const std::string& letters, OptionLetterTable& table) {
  table.fill(0);
  for (char letter : letters) {
    std::uint8_t c = std::uint8_t(letter);
    ChangeCase('U', c);
    if (c >= 'A' && c <= 'Z') table[c - 'A'] = c;
  }
}

// The name of the start-up file: the base name with ".SYS" unless it has an extension.
Text80 StartupFileName(const CommandLine& commandLine, const char* moduleName) {
  Text80 name =
      TextFrom(commandLine.fields[0].empty() ? std::string_view(moduleName) : commandLine.fields[0]);
  AddDefaultExtension(name, ".SYS");
  return name;
}

// The system-section name of its line: the text before the first '"'
// within columns 1 to 8, else columns 1 to 8.
EntryName SystemSectionName(const Text80& line) {
  EntryName name{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  for (std::size_t i = 0; i < name.size() && line[i] != '"'; ++i) name[i] = line[i];
  return name;
}

EntryName StartSectionName(const std::string& field) {
  EntryName name{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::copy_n(field.begin(), std::min<std::size_t>(field.size(), name.size()), name.begin());
  return name;
}

// The slots from the remaining lines and command-line
// fields 3 and 4, the slot count, the system and start sections.
void OpenCourseSlots(StartupContext& ctx, SlotTable& slots, std::uint16_t& slotCount) {
  OpenCourseSlot(ctx.commandLine.fields[2], 0, ctx, slots, ctx.commandLine.n);
  if (slots.slots[0] == nullptr) {
    // The first slot holds the system section: without a course file there is nothing to run.
    ShowUnopenedName(BlankText80());
    WaitKey();
    FatalExit(kExitCourseFileNotOpened);
  }
  OpenCourseSlot(ctx.commandLine.fields[3], 1, ctx, slots, ctx.commandLine.n);
  slotCount = slots.slots[1] != nullptr ? 2 : 1;

  Text80 line;
  TextLineList(kNextLine, ctx.file, line, ctx.remaining);
  const EntryName system = SystemSectionName(line);
  for (int i = 0; i < slotCount; ++i) {
    CourseSlot& slot = *slots.slots[std::size_t(i)];
    slot.systemSection = system;
    slot.slotCount = slotCount;
  }
  CourseSlot& last = *slots.slots[std::size_t(slotCount - 1)];
  last.startSection = StartSectionName(ctx.commandLine.fields[1]);
  last.sectionName = last.startSection;
}

// The saved state of the lesson's course file, when record 0 names
// one: the run resumes at its section and frame with its variables.
void RestoreSavedState(CourseSlot& lesson) {
  if (!lesson.record0) lesson.record0 = std::make_unique<RecordBuffer>();
  SavedStateRecord state = BlankSavedState();
  if (!ReadSavedState(lesson.container, *lesson.record0, state)) return;
  lesson.runState = kResumed;
  EncodeSavedState(state, *lesson.savedState);
  lesson.sectionName = state.currentSection;
  lesson.sectionHeaderState = 0;
  lesson.currentFrame = std::uint16_t(state.currentFrame);
  lesson.variables = state.variables;
}

bool IsBlankName(const EntryName& name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
}

}  // namespace

void ReadStartupItems(StartupContext& ctx, StartupSettings& settings) {
  // Items 1 to 6, then the video mode and the display code page; items 7 and 8.
  Text80& line = ctx.line;
  ReadStartupLine(ctx.file, line);
  ctx.compose = line[0] == '+';
  ReadStartupLine(ctx.file, line);
  settings.textMode = line[0];
  ReadStartupLine(ctx.file, line);
  settings.adapterClass = line[0];
  ReadStartupLine(ctx.file, line);
  settings.displayCodePage = line[0];
  ReadStartupLine(ctx.file, line);
  settings.pictureMode = line[0];
  ReadStartupLine(ctx.file, line);
  ctx.alternatePages = line[0] == '+';
  toolkit::SetVideoMode(std::uint8_t(std::uint8_t(settings.textMode) - 48));
  std::uint8_t codePage = std::uint8_t(std::uint8_t(settings.displayCodePage) - 48);
  toolkit::ConsoleSetCodePage(codePage);
  toolkit::SetDisplayCodePage(codePage);
  ReadStartupLine(ctx.file, line);
  settings.frameBackgroundColour = std::int16_t(StartupDigit(line, 1));
  ReadStartupLine(ctx.file, line);
  settings.frameTextColour = std::int16_t(StartupDigit(line, 1));

  // Window colours.
  ReadWindowColours(ctx.file, line);

  // The markup vocabulary and the four attribute-switch characters.
  ReadNameList(ctx.file, settings);
  for (char& c : settings.attributeSwitches) {
    ReadStartupLine(ctx.file, line);
    c = line[0];
  }

  // The remaining lines.
  TextLineList(kLoadLines, ctx.file, line, ctx.remaining);
  CloseStartupFile(ctx.file);
}

void ShellStartup(const char* moduleName, SlotTable& slots, std::uint16_t& slotCount) {
  ShellGlobals& shell = TheShell();
  StartupContext ctx;

  // Command line, the text for started programs and the option letters.
  shell.programText = BlankText80();
  ParseCommandTail(ctx.commandLine);
  shell.programText = TextFrom(ctx.commandLine.fields[4]);
  BuildOptionLetterTable(ctx.commandLine.optionLetters, shell.optionLetters);

  // The start-up file.
  Text80 fileName = StartupFileName(ctx.commandLine, moduleName);
  if (!OpenStartupFile(ctx.file, TrimmedString(fileName))) {
    WriteOutputLine(TrimmedString(fileName) + " ???");
    WaitKey();
    FatalExit(kExitStartupFileNotFound);
  }

  // Console, keyboard, mouse; empty slot table and settings.
  toolkit::SetConsoleOptions(0);
  toolkit::FlushKeyboard();
  std::uint16_t buttons = 0;
  toolkit::MouseReset(buttons);
  slots = SlotTable{};
  slotCount = 0;
  shell.settings = StartupSettings{};

  // Items, video settings, window colours, vocabulary, remaining lines.
  ReadStartupItems(ctx, shell.settings);

  // The course slots.
  OpenCourseSlots(ctx, slots, slotCount);
  TextLineList(kFreeLines, ctx.file, ctx.line, ctx.remaining);
}

void ShellMain() {
  ShellGlobals& shell = TheShell();
  ShellStartup(kModuleName, shell.slotTable, shell.slotTable.count);
  SlotTable& slots = shell.slotTable;
  CourseSlot& first = *slots.slots[0];
  // Lessons run in the last slot.
  CourseSlot& lesson = *slots.slots[std::size_t(std::max<int>(slots.count, 1) - 1)];

  // The system section in the first slot, frame 1, not shown. With one
  // course file that is the lesson slot: its start section and frame stay.
  const std::uint16_t startFrame = lesson.currentFrame;
  GotoFrame(first, first.systemSection, 1);
  if (&lesson == &first) {
    lesson.sectionName = lesson.startSection;
    lesson.currentFrame = startFrame;
    lesson.sectionHeaderState = 0;  // the header buffer holds the system section now
  }

  bool leaveSavedState = false;
  if (shell.optionLetters['C' - 'A'] != 0) {
    lesson.runState = kEnded;
  } else {
    const bool optionN = shell.optionLetters['N' - 'A'] != 0;
    const bool startSectionFlag = !IsBlankName(lesson.startSection);
    AllocateFrameBuffers(lesson);
    SavedStateOf(lesson);
    if (!optionN) RestoreSavedState(lesson);
    // Lessons until the run ends or stops; one with a start section.
    for (;;) {
      if (RunLesson(lesson, 2, startSectionFlag) == LessonOutcome::kResumeRefused) {
        // The saved position stays for the next start, untouched.
        leaveSavedState = true;
        break;
      }
      if (lesson.runState == kEnded || lesson.runState == kStopped || startSectionFlag) break;
    }
  }

  // A stopped run ends inside with its own exit code.
  ShutdownShell(lesson, leaveSavedState);
  toolkit::RestoreTextMode();
  ExitProgram(0);
}

}  // namespace shell
