// Registration, section password and the list of sections.
#include "registration.h"

#include "record_lists.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "cp866/cp866.h"
#include "field_editor.h"
#include "frame_render.h"
#include "statistics.h"
#include "toolkit/console.h"
#include "toolkit/keys.h"

namespace shell {

namespace {

// Takes a run from the registration frame to a lesson: a section is typed or picked from a sorted
// list, its header loaded and its password checked, then the start frame, surname and group are
// settled and written to the slot's saved state. A resumed run skips the questions and only has
// its section, password and frame checked. System frames are shown in the first slot, which may be
// the lesson's own, so what is needed from the slot is copied out before and the header loaded
// again after. Passwords are stored scrambled and turned back only to be compared with typed keys.
// The course's own password lives in record 0 and is changed separately.
constexpr int kRegistrationFrame = 14;
constexpr int kRegistrationFrameMode0 = 13;
constexpr int kWorksListFrame = 71;
constexpr int kNoWorksFrame = 52;
constexpr int kCoursePasswordFrame = 125;
constexpr int kPasswordTries = 3;
// Characters a failed attempt takes in before the beep, the wrong one included.
constexpr int kAttemptCharacters = 7;
constexpr int kRecord0PasswordOffset = 16;
constexpr int kRecord0DateOffset = 8;

// Option values of the registration's fields.
constexpr std::uint8_t kSectionFieldGiven = 0x28;
constexpr std::uint8_t kSectionFieldAgain = 0x08;
constexpr std::uint8_t kNameField = 0x2A;

constexpr int kSurnameLength = 16;
constexpr int kGroupLength = 8;

// Codes from 0x100 up are keys without a character; they and the control codes end a password
// entry.
bool IsPrintable(toolkit::LogicalKeyCode code) { return code >= 0x20 && code < 0x100; }

bool IsBlankName(const EntryName& name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
}

// Takes the leading characters of the 80; the field's blanks become the name's padding.
EntryName NameFromField(const Text80& field) {
  EntryName name;
  std::copy_n(field.begin(), name.size(), name.begin());
  return name;
}

Text80 FieldFromName(const EntryName& name) {
  Text80 field = BlankText80();
  std::copy(name.begin(), name.end(), field.begin());
  return field;
}

// One field of the registration at the console cursor; the exit key.
std::int16_t EditRegistrationField(Text80& text, int width, std::uint8_t options, bool hidden = false) {
  FieldControl control;
  control.options = std::uint8_t(options | (hidden ? kFieldHidden : 0));
  control.width = std::int16_t(width);
  // Goes in as the way of ending and comes back as the key that ended the edit.
  control.exitKey = kEndOnSpecial;
  EditField(&control, text);
  return control.exitKey;
}

// Prints a text area of the registration frame from its start. An area
// whose input slot placed a field is left unfinished; its progress must
// not carry over into the next area.
void PrintArea(CourseSlot& slot, char letter) {
  CourseSlot& system = FirstSlot(slot);
  system.areaResume = 0;
  system.areaRun = 0;
  PrintMarkerArea(system, std::uint8_t(letter));
}

// A text area with one input slot, printed around a name.
void PrintAreaWithName(CourseSlot& slot, char letter, const EntryName& name) {
  PrintArea(slot, letter);
  WriteName8(name);
  // Called directly, not through PrintArea, which would reset the progress: this call continues
  // behind the input slot where the first one stopped, after the name just written there.
  PrintMarkerArea(FirstSlot(slot), std::uint8_t(letter));
}

void WriteText(std::string_view text) {
  for (char c : text) toolkit::ConsolePutChar(std::uint8_t(c));
}

void WriteAtOutput(CourseSlot& slot, char letter, std::string_view text) {
  Marker* marker = nullptr;
  int position = 0;
  CourseSlot& first = FirstSlot(slot);
  // A frame without this output field simply does not show the text.
  if (!FindMarker(first, 'O', std::uint8_t(letter), marker, position)) return;
  toolkit::ConsoleGotoRowCol(marker->row, marker->column);
  WriteText(text);
}

int FreeBlocks(CourseSlot& slot) { return slot.container.freeCount; }

void ShowRegistrationFrame(CourseSlot& slot, int mode) {
  ShowSystemFrame(slot, mode == 0 ? kRegistrationFrameMode0 : kRegistrationFrame);
}

// The lesson fields of the saved state at the start of a new lesson.
void StartLessonRecord(CourseSlot& slot, const EntryName& section, int frame,
                       const std::array<char, 16>& surname, const std::array<char, 8>& group) {
  // Writes straight into the slot's saved state. The section's header must be the one loaded,
  // because the limits below are read from it.
  SavedStateRecord& state = SavedStateOf(slot);
  const RecordBuffer& header = *slot.sectionHeader;
  state.lessonStartSection = section;
  state.surname = surname;
  state.group = group;
  state.currentSection = section;
  state.lessonStartFrame = std::int16_t(frame);
  state.currentFrame = std::int16_t(frame);
  // Nothing has been visited yet, so the previous place is the starting place too.
  state.previousSection = section;
  state.previousFrame = std::int16_t(frame);
  state.lastAnswer = BlankText80();
  state.lastValue = -1;
  state.questions = 0;
  state.rightAnswers = 0;
  state.usedSeconds = 0;
  state.lastAnswerSeconds = 0;
  state.wrongAnswers = 0;
  state.lessonTimeLimit = SectionWord(header, kSectionTimeLimitOffset);
  state.wrongLimit = SectionWord(header, kSectionWrongLimitOffset);
  state.returnFrame = 0;
  state.optionBits = 0;
  state.mark = 0;
  slot.variables.fill(0.0f);
}

// Surname and group of a normal run; false after F8.
bool AskSurnameAndGroup(CourseSlot& slot, std::array<char, 16>& surname, std::array<char, 8>& group) {
  Text80 field = BlankText80();
  do {
    // The field is not blanked between rounds, so a surname that is too short stays there to be
    // completed.
    PrintArea(slot, 'F');
    if (EditRegistrationField(field, kSurnameLength, kNameField) == toolkit::kKeyF8) return false;
  } while (TrimmedLength(field) < 2);
  std::copy_n(field.begin(), surname.size(), surname.begin());
  // The same field serves the group; without blanking, the surname would stand in it.
  field = BlankText80();
  do {
    PrintArea(slot, 'G');
    if (EditRegistrationField(field, kGroupLength, kNameField) == toolkit::kKeyF8) return false;
  } while (TrimmedLength(field) == 0);
  std::copy_n(field.begin(), group.size(), group.begin());
  return true;
}

}  // namespace

bool ReadPasswordKey(std::uint8_t& key) {
  // Read as the course builder reads it, so both always agree.
  constexpr std::uint8_t kDefaultKey = 75;
  // Set before anything can fail, so a refused value still leaves a usable key.
  key = kDefaultKey;
  const char* value = std::getenv("VERANT_PASSWORD_KEY");
  if (value == nullptr || *value == '\0') return true;
  const bool hex = value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
  const char* digits = hex ? value + 2 : value;
  // A bare "0x" has no digits and is refused.
  if (*digits == '\0') return false;
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(digits, &end, hex ? 16 : 10);
  // strtol alone would accept a sign and stop quietly at a stray character. "0x1F" gives 31, while
  // "12a", "+5" and "300" are refused.
  if (errno != 0 || *end != '\0' || *digits == '-' || *digits == '+' || number < 0 || number > 255)
    return false;
  key = std::uint8_t(number);
  return true;
}

std::uint8_t PasswordKey() {
  std::uint8_t key = 0;
  ReadPasswordKey(key);  // a value out of range is refused at the start
  return key;
}

bool ReadStatisticsPassword(Password& clear) {
  // Pads with blanks and cuts at the password's size, so clear is filled completely either way.
  auto fill = [&](const std::string& text) {
    clear.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), clear.size()), clear.begin());
  };
  // The default stands first, so it also remains when the environment's value is missing or
  // refused.
  fill("TMM-STAT");
  const char* value = std::getenv("VERANT_STAT_PASSWORD");
  if (value == nullptr) return true;
  // Converted before the length test, because the password's places are bytes of code page 866.
  const std::string text = cp866::Text(value);
  // A blank text is refused because a password of length 0 counts as none and would let anyone
  // through.
  if (text.empty() || text.size() > clear.size() || text.find_first_not_of(' ') == std::string::npos)
    return false;
  // Typed keys are compared with it: control characters could never be typed.
  for (char c : text) {
    if (std::uint8_t(c) < 0x20) return false;
  }
  fill(text);
  return true;
}

Password StatisticsPassword() {
  Password password{};
  ReadStatisticsPassword(password);  // a value that is refused at the start never gets here
  // CheckPassword expects the stored form and undoes this itself.
  ScramblePassword(password, 1);
  return password;
}

void ScramblePassword(Password& password, int mode) {
  if (mode == 1) {
    std::uint8_t key = PasswordKey();
    // The subtraction wraps within a byte: with key 40 a blank, 32, becomes 248, and adding 40
    // later gives 32 again. Both directions need the same key, so changing it makes stored
    // passwords unreadable.
    for (std::uint8_t& byte : password) byte = std::uint8_t(byte - key);
  }
  std::reverse(password.begin(), password.end());
}

// Mirrors ScramblePassword and must be called with the same mode; a mode other than 1 only
// reverses the bytes.
void UnscramblePassword(Password& password, int mode) {
  std::reverse(password.begin(), password.end());
  if (mode == 1) {
    std::uint8_t key = PasswordKey();
    for (std::uint8_t& byte : password) byte = std::uint8_t(byte + key);
  }
}

int PasswordLength(const Password& password) {
  for (int i = int(password.size()); i > 0; --i) {
    // Searched from the end, so inner blanks count: "AB C" padded to eight places has length 4.
    if (password[std::size_t(i - 1)] != ' ') return i;
  }
  return 0;
}

// Takes the scrambled form. Keys are compared as they arrive, and the last right one succeeds
// without Enter.
bool MatchPasswordKeys(const Password& stored, int tries) {
  Password clear = stored;
  UnscramblePassword(clear, 1);
  int length = PasswordLength(clear);
  if (length == 0) return true;
  for (int attempt = 1; attempt <= tries; ++attempt) {
    int matched = 0;
    toolkit::LogicalKeyCode code = 0;
    for (;;) {
      toolkit::WaitLogicalKey(code);
      // A key such as Esc while the entry is still right gives up altogether, not just this
      // attempt.
      if (!IsPrintable(code)) return false;
      if (code != clear[std::size_t(matched)]) break;
      if (++matched == length) return true;
    }
    // A wrong character: the rest of the attempt is read and ignored.
    int taken = matched + 1;
    // A wrong third character makes taken 3, so up to four more are read before the beep. At least
    // one key is read even when taken has already reached the limit; a key without a character
    // ends only this attempt.
    do {
      toolkit::WaitLogicalKey(code);
      ++taken;
    } while (taken < kAttemptCharacters && IsPrintable(code));
    toolkit::Beep();
  }
  return false;
}

bool CheckPassword(CourseSlot& slot, const Password& stored, std::uint8_t promptLetter,
                   std::uint8_t errorLetter) {
  // Tested without unscrambling, because a missing password is kept as plain blanks, the way
  // ChangePassword writes it.
  if (PasswordLength(stored) == 0) return true;
  PrintArea(slot, char(promptLetter));
  bool matched = MatchPasswordKeys(stored, kPasswordTries);
  if (!matched) {
    PrintArea(slot, char(errorLetter));
    WaitKey();
  }
  // The prompt goes away after success and failure alike, in the latter case once the error has
  // been answered with a key.
  ClearField(FirstSlot(slot), 'H', promptLetter);
  return matched;
}

SavedStateRecord& SavedStateOf(CourseSlot& slot) {
  // The first use creates a blank state, so callers never have to test for one.
  if (!slot.savedState) {
    slot.savedState = std::make_unique<RecordBuffer>();
    EncodeSavedState(BlankSavedState(), *slot.savedState);
  }
  // The record is a view of the buffer's bytes, not a copy: changes through the reference need no
  // writing back, and it ends with the buffer.
  return *std::launder(reinterpret_cast<SavedStateRecord*>(slot.savedState->data()));
}

bool LoadSectionHeader(CourseSlot& slot, const EntryName& section) {
  if (!slot.sectionHeader) slot.sectionHeader = std::make_unique<RecordBuffer>();
  DirectoryEntry entry;
  entry.name = section;
  // The lookup by name fills in firstBlock, which the read below needs.
  if (DirectoryOp(slot.container, kLookUpEntry, entry) != kDirectoryDone) return false;
  if (RecordIO(slot.container, kReadRecord, *slot.sectionHeader, entry.firstBlock) != kRecordDone)
    return false;
  // Set only after both steps succeeded, so a failed call leaves the former section's name in the
  // slot.
  slot.sectionName = section;
  slot.sectionHeaderState = 1;
  return true;
}

// Still scrambled, as CheckPassword wants it.
Password SectionPassword(const RecordBuffer& header) {
  Password password;
  std::copy_n(header.begin() + kSectionPasswordOffset, password.size(), password.begin());
  return password;
}

std::int16_t SectionWord(const RecordBuffer& header, int offset) {
  // Low byte first: 0x2C, 0x01 gives 300, and 0xFF, 0xFF gives -1 through the signed type.
  return std::int16_t(header[std::size_t(offset)] | header[std::size_t(offset + 1)] << 8);
}

void ShowSystemFrame(CourseSlot& slot, int n) {
  CourseSlot& first = FirstSlot(slot);
  GotoFrame(first, first.systemSection, n, 1);
}

Registration RegistrationDialog(CourseSlot& slot, int mode, bool& startSectionFlag) {
  CourseSlot& system = FirstSlot(slot);
  // A copy, because a resumed run whose section is gone turns into an ordinary registration below.
  bool resumed = slot.runState == kResumed;
  // Taken before any system frame is shown: with one course file those
  // frames are shown in this same slot.
  EntryName section = slot.sectionName;
  std::int16_t frame = std::int16_t(slot.currentFrame);
  std::uint8_t sectionOptions = IsBlankName(section) ? 0 : kSectionFieldGiven;
  Text80 field = FieldFromName(section);

  // Whether the registration frame stands on the screen.
  bool frameShown = false;
  if (!resumed) {
    if (startSectionFlag) {
      // With the section given from outside nothing is asked, so the registration frame is shown
      // only if a password or an error needs it.
      toolkit::ConsoleClearScreen();
    } else {
      ShowRegistrationFrame(slot, mode);
      frameShown = true;
    }
  }
  for (;;) {
    if (!resumed) {
      // The section field.
      if (!startSectionFlag) {
        GotoMarker(system, 'U', '1');
        std::int16_t key = EditRegistrationField(field, 8, sectionOptions);
        section = NameFromField(field);
        if (key == toolkit::kKeyF2) {
          int position = 0, endCode = 0, extra = 0;
          EntryName chosen;
          WorksList(slot, kWorksListFrame, position, endCode, extra, chosen);
          // Other modes ignore this end code, and the field then keeps its text.
          if (endCode == kWorksStatistics && mode == 2) {
            // Nothing of the statistics is shown before their password.
            ShowRegistrationFrame(slot, mode);
            if (CheckPassword(slot, StatisticsPassword(), 'R', '-')) StatisticsScreen(slot);
            field = BlankText80();
            sectionOptions = 0;
          } else if (!IsBlankName(chosen)) {
            field = FieldFromName(chosen);
            sectionOptions = kSectionFieldGiven;
          }
          // The list and the statistics have replaced the registration frame, so it is shown again
          // before the field is edited once more.
          ShowRegistrationFrame(slot, mode);
          continue;
        }
        bool endKey = mode == 2 ? key == toolkit::kKeyF8 : key == toolkit::kKeyEsc;
        // In mode 0 a blank section field ends the run as well.
        if (endKey || (mode == 0 && IsBlankName(section))) {
          slot.runState = kEnded;
          return Registration::kEnded;
        }
        if (key != toolkit::kKeyEnter || IsBlankName(section)) {
          sectionOptions = kSectionFieldAgain;
          continue;
        }
      }
      // Takes away the message about a section not found that an earlier round may have left.
      ClearField(system, 'H', 'N');
    }

    // The section and its password.
    if (!LoadSectionHeader(slot, section)) {
      if (resumed || !frameShown) {
        // The resumed section is gone: register anew.
        resumed = false;
        slot.runState = kRunning;
        ShowRegistrationFrame(slot, mode);
        frameShown = true;
      }
      PrintAreaWithName(slot, 'N', section);
      // The flag is the caller's variable: from here on the section and the frame are asked for,
      // and the caller sees that too.
      startSectionFlag = false;
      sectionOptions = kSectionFieldAgain;
      field = FieldFromName(section);
      continue;
    }
    // Copied out of the header before a system frame can overwrite it.
    const Password password = SectionPassword(*slot.sectionHeader);
    if (PasswordLength(password) != 0 && !frameShown) {
      // A screen that waits for the password shows its prompt: the
      // registration frame with the section it is asked for.
      ShowRegistrationFrame(slot, mode);
      // Showing the frame may have replaced the header and the section name in this slot, so both
      // are loaded again.
      LoadSectionHeader(slot, section);
      GotoMarker(system, 'U', '1');
      WriteName8(section);
      frameShown = true;
    }
    if (!CheckPassword(slot, password, 'R', '-')) {
      // The system frames shown are no frames of the lesson's.
      slot.currentFrame = std::uint16_t(frame);
      if (resumed) {
        // Asking again would ask for ever: the run ends, the position stays saved.
        slot.runState = kEnded;
        return Registration::kResumeRefused;
      }
      // Here runState is left alone, unlike the refusal of a resumed run, so the caller can tell
      // the two apart.
      return Registration::kDeclined;
    }
    break;
  }

  if (resumed) {
    // A resumed position that names no frame of the section is not used.
    SavedStateRecord& state = SavedStateOf(slot);
    // Block 0 means that the section has no such frame. Slot and saved state then both get frame
    // 1, so they agree.
    if (SectionFrameBlock(*slot.sectionHeader, frame) == 0) frame = 1;
    slot.currentFrame = std::uint16_t(frame);
    state.currentFrame = frame;
    state.currentSection = section;
    return Registration::kLesson;
  }

  // The frame to start at.
  for (;;) {
    if (!startSectionFlag) {
      PrintArea(slot, 'Q');
      std::int16_t key = kEndOnSpecial;
      ReadBoundedInteger(1, kFrameCount, frame, key);
      bool endKey = mode == 2 ? key == toolkit::kKeyF8 : key == toolkit::kKeyEsc;
      if (endKey) {
        slot.runState = kEnded;
        return Registration::kEnded;
      }
      // Another key neither ends nor accepts: the question is printed and asked again, with frame
      // as last edited.
      if (key != toolkit::kKeyEnter) continue;
    }
    if (SectionFrameBlock(*slot.sectionHeader, frame) != 0) break;
    // A given start frame that does not exist brings up the dialogue after all: the frame, the
    // section and the number are written as if typed, and the error follows.
    if (startSectionFlag) {
      ShowRegistrationFrame(slot, mode);
      frameShown = true;
      LoadSectionHeader(slot, section);
      GotoMarker(system, 'U', '1');
      WriteName8(section);
      PrintArea(slot, 'Q');
      // WriteDecimal gets an unsigned number, in which -1 would show as 65535.
      WriteDecimal(std::uint16_t(std::max<std::int16_t>(frame, 0)));
    }
    PrintArea(slot, '0');
    startSectionFlag = false;
  }
  ClearField(system, 'H', '0');
  slot.currentFrame = std::uint16_t(frame);

  // Surname and group.
  std::array<char, 16> surname;
  std::array<char, 8> group;
  // Only a section typed in mode 2 leads to the questions. Otherwise the surname comes from the
  // section's header and the group is a fixed text.
  if (mode == 2 && !startSectionFlag) {
    surname.fill(' ');
    group.fill(' ');
    if (!AskSurnameAndGroup(slot, surname, group)) {
      slot.runState = kEnded;
      return Registration::kEnded;
    }
  } else {
    std::copy_n(slot.sectionHeader->begin() + kSectionStudentOffset, surname.size(), surname.begin());
    // The two blanks fill the text up to the eight bytes copied below.
    std::string groupText = cp866::Text("ВЕРАНТ  ");
    std::copy_n(groupText.begin(), group.size(), group.begin());
  }
  StartLessonRecord(slot, section, frame, surname, group);
  return Registration::kLesson;
}

int CountEntriesInUse(ContainerState& container) {
  // The walk's position is kept in the container, so a count without this would begin wherever the
  // last walk stopped.
  RestartDirectoryWalk(container);
  int count = 0;
  DirectoryEntry entry;
  while (DirectoryOp(container, kNextEntry, entry) == kDirectoryDone) {
    if (entry.status == kEntryInUse) ++count;
  }
  return count;
}

// The items of the list of sections: a blank, the name, a blank, the
// creation date, a blank and the count word in 4 places; every section but
// the statistics section.
std::vector<WorksItem> WorksListItems(ContainerState& container) {
  std::vector<WorksItem> items;
  RestartDirectoryWalk(container);
  DirectoryEntry entry;
  while (DirectoryOp(container, kNextEntry, entry) == kDirectoryDone) {
    if (entry.status != kEntryInUse || entry.name == kStatisticsSectionName) continue;
    WorksItem item;
    item.fill(' ');
    std::copy(entry.name.begin(), entry.name.end(), item.begin() + 1);
    std::array<char, 8> date = UnpackDate(entry.date);
    std::copy(date.begin(), date.end(), item.begin() + 10);
    std::string count = std::to_string(entry.count);
    // Only the last four digits fit: 12345 shows as 2345.
    if (count.size() > 4) count = count.substr(count.size() - 4);
    // Right-aligned to end at place 22: "57" goes to 21 and 22, a four-digit count to 19 through
    // 22.
    std::copy(count.begin(), count.end(), item.begin() + 23 - long(count.size()));
    items.push_back(item);
  }
  return items;
}

namespace {

constexpr int kListRows = 15;

// The hot letters of the list and its end keys: F4, Esc, F3.
const std::string& HotLetters() {
  // Converted once and kept, so the pointer handed to the list stays valid.
  static const std::string hot = cp866::Text("РУКПОВ");
  return hot;
}
// The order matters: the place of a key here, counted from 1, becomes the end code, so it must
// match the kWorks codes. The 0 ends the list.
constexpr std::uint16_t kWorksEndKeys[] = {0x3E00, 0x011B, 0x3D00, 0};

}  // namespace

void WorksList(CourseSlot& slot, int systemFrame, int& position, int& endCode, int& extra, EntryName& name) {
  name.fill(' ');
  extra = 0;
  ShowSystemFrame(slot, systemFrame);
  WriteAtOutput(slot, 'L', std::to_string(FreeBlocks(slot)));
  std::vector<WorksItem> items;
  if (CountEntriesInUse(slot.container) > 0) items = WorksListItems(slot.container);
  // Also true when the statistics section is the only one in use, since the items leave it out.
  if (items.empty()) {
    toolkit::Beep();
    ShowSystemFrame(slot, kNoWorksFrame);
    WaitKey();
    endCode = kWorksNone;
    return;
  }
  constexpr std::uint16_t kItemSize = sizeof(WorksItem);
  RecordArray records;
  // Clamped rather than wrapped: 65535 items exceed the block limit and are refused, while a
  // wrapped count could get a block too small for the copies below.
  AllocateRecordArray(std::uint16_t(std::min<std::size_t>(items.size(), 0xFFFF)), kItemSize, records);
  if (records.records == nullptr) {
    toolkit::ConsoleClearScreen();
    PrintArea(slot, 'f');
    WaitKey();
    endCode = kWorksNone;
    return;
  }
  for (std::size_t i = 0; i < items.size(); ++i)
    PutRecord(kItemSize, int(i), records, reinterpret_cast<const std::uint8_t*>(items[i].data()));
  const int count = int(items.size());
  // Each item begins with a blank, so the name decides the order and the date only between equal
  // names.
  SortRecords(kItemSize, count, records);
  // The list stands where the frame marks it with output field O1, else at row 3.
  int row = 3, column = 2;
  Marker* marker = nullptr;
  int at = 0;
  if (FindMarker(FirstSlot(slot), 'O', '1', marker, at)) {
    row = marker->row;
    column = marker->column;
  }
  int keyIndex = 0, hotIndex = 0;
  // position goes in as the record to start on and comes back as the one last current; the null
  // style selects the list's default.
  ScrollList(nullptr, records, kItemSize, count, row, column, kListRows, 1, HotLetters().c_str(),
             kWorksEndKeys, position, keyIndex, hotIndex);
  extra = hotIndex;
  // A list that could not run reports the same code as no sections.
  endCode = keyIndex < 0 ? kWorksNone : keyIndex;
  // A hot letter (0) or the choosing key hands the name over; after other end keys it stays blank.
  // The range test keeps the read inside the block.
  if ((keyIndex == 0 || keyIndex == kWorksChosen) && position >= 0 && position < count) {
    WorksItem chosen;
    GetRecord(kItemSize, position, records, reinterpret_cast<std::uint8_t*>(chosen.data()));
    // Skips the blank in front of the name.
    std::copy_n(chosen.begin() + 1, name.size(), name.begin());
  }
  FreeRecordArray(records);
}

void ChangePassword(CourseSlot& slot) {
  ShowSystemFrame(slot, kCoursePasswordFrame);
  if (!slot.record0) slot.record0 = std::make_unique<RecordBuffer>();
  RecordBuffer& record0 = *slot.record0;
  // The whole record is read because it is written back whole at the end; if that fails, nothing
  // is asked or changed.
  if (RecordIO(slot.container, kReadRecord, record0, 0) != kRecordDone) return;
  WriteAtOutput(slot, 'l',
                std::string_view(reinterpret_cast<const char*>(record0.data()) + kRecord0DateOffset, 8));
  WriteAtOutput(slot, 'L', std::to_string(slot.container.recordCount));
  WriteAtOutput(slot, 'N', std::to_string(FreeBlocks(slot)));
  // Other keys are ignored until F4 goes on or Esc leaves everything as it was.
  for (;;) {
    toolkit::LogicalKeyCode key = 0;
    toolkit::WaitLogicalKey(key);
    if (key == toolkit::kKeyEsc) return;
    if (key == toolkit::kKeyF4) break;
  }
  Password stored;
  std::copy_n(record0.begin() + kRecord0PasswordOffset, stored.size(), stored.begin());
  // Without a password in record 0 the new one is asked for at once.
  if (PasswordLength(stored) != 0) {
    PrintArea(slot, 'o');
    if (!MatchPasswordKeys(stored, kPasswordTries)) {
      PrintArea(slot, '-');
      WaitKey();
      return;
    }
  }
  PrintArea(slot, 'n');
  Text80 field = BlankText80();
  // The new password is typed hidden, as every password is.
  if (EditRegistrationField(field, 8, 0, true) == toolkit::kKeyEsc) return;
  Password fresh;
  std::copy_n(field.begin(), fresh.size(), fresh.begin());
  // A blank in the first place means no password: the field is stored as plain blanks,
  // unscrambled, which PasswordLength reads as 0.
  if (fresh[0] == ' ') {
    fresh.fill(' ');
  } else {
    ScramblePassword(fresh, 1);
  }
  // Only the password's bytes change; the rest of record 0 goes back as read.
  std::copy(fresh.begin(), fresh.end(), record0.begin() + kRecord0PasswordOffset);
  RecordIO(slot.container, kWriteRecord, record0, 0);
}

}  // namespace shell
