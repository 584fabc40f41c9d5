// The lesson driver.
#include "lesson.h"

#include <algorithm>
#include <string>
#include <vector>

#include "answer_matching.h"
#include "calculator.h"
#include "field_editor.h"
#include "frame_render.h"
#include "menus.h"
#include "number_text.h"
#include "pc/dos.h"
#include "plotter.h"
#include "registration.h"
#include "starting_programs.h"
#include "toolkit/console.h"
#include "toolkit/keys.h"

namespace shell {

// Built on the first call and then shared by every caller. RunLesson sets its seed; choice screens
// and random branches draw from it.
LessonGlobals& TheLesson() {
  static LessonGlobals globals;
  return globals;
}

namespace {

constexpr int kEndOfLessonFrame = 17;
// Mode 0 has its own results and menu frames; ResultsScreen and ShowMenu pick between each pair.
constexpr int kResultsFrame = 25, kResultsFrameMode0 = 18;
constexpr int kMenuFrame = 16, kMenuFrameMode0 = 15;
constexpr int kSummaryFrame = 20;
constexpr int kStopQuestionFrame = 33;
// HistoryPush writes at indexes 0 to 9, so the slot's history array needs at least this many
// elements.
constexpr int kHistorySize = 10;

// Options of the answer field.
constexpr std::uint8_t kAnswerFieldOptions = 0x22;

SavedStateRecord& State(CourseSlot& slot) { return SavedStateOf(slot); }

bool OptionSet(CourseSlot& slot, int bit) { return TestBit(State(slot).optionBits, bit); }

// The lesson's section header is in the slot's buffer (a system frame
// shown from the same course file may have taken its place).
bool EnsureLessonSection(CourseSlot& slot) {
  const EntryName& section = State(slot).currentSection;
  if (slot.sectionHeader && slot.sectionHeaderState != 0 && slot.sectionName == section) return true;
  return LoadSectionHeader(slot, section);
}

// The frame number is held twice. LessonFrame reads the saved state's copy, so both must change
// together.
void SetCurrentFrame(CourseSlot& slot, int frame) {
  slot.currentFrame = std::uint16_t(frame);
  State(slot).currentFrame = std::int16_t(frame);
}

// The seconds since the lesson clock's stamp go to the used seconds; a new stamp.
void CountUsedSeconds(SavedStateRecord& state) {
  // The sum is made in 32 bits and limited before it is narrowed: 32760 used seconds plus 20 stay
  // at 32767 instead of turning negative. The new stamp makes the next call count only the time
  // since this one.
  std::int32_t seconds = 0;
  ElapsedSeconds(TimeStampRecord(state.clockStamp), seconds);
  const std::int32_t used = std::int32_t(state.usedSeconds) + seconds;
  state.usedSeconds = std::int16_t(std::clamp<std::int32_t>(used, 0, 32767));
  TimeStampRecord now;
  TimeStamp(now);
  state.clockStamp = now;
}

// The lesson's current frame is the saved state's: with one course file
// the system frames are shown in the lesson slot and take its frame number.
int LessonFrame(CourseSlot& slot) { return State(slot).currentFrame; }

// Shows the lesson's current frame from its section-header word.
void ShowLessonFrame(CourseSlot& slot) {
  // Without the section header nothing is drawn and the slot keeps its frame number and block.
  if (!EnsureLessonSection(slot)) return;
  slot.currentFrame = std::uint16_t(LessonFrame(slot));
  slot.frameBlock = std::int16_t(SectionFrameBlock(*slot.sectionHeader, LessonFrame(slot)));
  ShowFrame(slot);
}

void WriteText(std::string_view text) {
  for (char c : text) toolkit::ConsolePutChar(std::uint8_t(c));
}

// Text at the system frame's output field O<letter>.
bool GotoOutput(CourseSlot& system, char letter) {
  // A system frame need not have a place for each value: without the marker the callers print
  // nothing and go on.
  Marker* marker = nullptr;
  int position = 0;
  if (!FindMarker(system, 'O', std::uint8_t(letter), marker, position)) return false;
  toolkit::ConsoleGotoRowCol(marker->row, marker->column);
  return true;
}

// Trailing blanks are cut, so that a short name does not overwrite the frame to the right of its
// place. An all-blank text prints nothing.
template <std::size_t N>
void WriteOutputText(CourseSlot& system, char letter, const std::array<char, N>& text) {
  if (!GotoOutput(system, letter)) return;
  int length = int(N);
  while (length > 0 && text[std::size_t(length - 1)] == ' ') --length;
  WriteText(std::string_view(text.data(), std::size_t(length)));
}

void WriteOutputNumber(CourseSlot& system, char letter, int value) {
  if (!GotoOutput(system, letter)) return;
  WriteText(std::to_string(value));
}

// The answer field of the frame: marker I1, or the default place.
struct AnswerField {
  int row = 0;
  int column = 0;
  int width = 1;
};

// Besides finding the field this prepares the screen for it: the colours are taken from the colour
// plane at the field's first cell, and a marker whose third character is 'F' has its cells
// blanked. It must therefore run after the frame is drawn.
AnswerField FindAnswerField(CourseSlot& slot) {
  AnswerField field;
  Marker* marker = nullptr;
  int position = 0;
  if (FindMarker(slot, 'I', '1', marker, position)) {
    field.row = marker->row;
    field.column = marker->column;
    field.width = marker->length;
    if (slot.colourPlane) {
      std::uint8_t background = 0, foreground = 0;
      SplitAttribute((*slot.colourPlane)[std::size_t(field.row * kFrameColumns + field.column)], background,
                     foreground);
      toolkit::ConsoleSetForeground(foreground);
      toolkit::ConsoleSetBackground(background);
    }
    if (marker->third == 'F') {
      toolkit::ConsoleGotoRowCol(field.row, field.column);
      for (int i = 0; i < field.width; ++i) toolkit::ConsolePutChar(' ');
    }
    return field;
  }
  int answerMode = slot.header.answerMode();
  // Without a marker, answer mode 0 gets one character at the top left, mode 1 gets 78 characters
  // on row 23 (the rows count from 0), and other modes get 78 characters on row 0.
  field.width = answerMode == 0 ? 1 : 78;
  field.row = answerMode == 1 ? 23 : 0;
  return field;
}

// Goes to the target; false when the lesson ends there (end screen shown).
bool GoToTarget(CourseSlot& slot, bool emptyTable, const BranchEntry& target) {
  // An empty table means the frame after the current one and ignores `target`. The frame number is
  // stored only after its block has been found, so a failed move leaves the old number in place.
  SavedStateRecord& state = State(slot);
  int frame = 0;
  if (emptyTable) {
    // The last frame has no successor; the end screen then names the number one past the last.
    if (LessonFrame(slot) >= kFrameCount) {
      EndOfLessonScreen(slot, kEndFrameMissing, state.currentSection, kFrameCount + 1);
      return false;
    }
    frame = LessonFrame(slot) + 1;
  } else {
    // The header is loaded before the section name is stored, so a section that cannot be loaded
    // leaves the saved one unchanged.
    if (target.section != state.currentSection) {
      if (!LoadSectionHeader(slot, target.section)) {
        EndOfLessonScreen(slot, kEndSectionMissing, target.section, target.frame);
        return false;
      }
      state.currentSection = target.section;
    }
    frame = target.frame;
  }
  // The header is checked again even for a jump inside the section, because a system frame may
  // have replaced it in the buffer. Block 0 means that the section has no such frame.
  if (!EnsureLessonSection(slot) || FrameBlockInFile(slot, *slot.sectionHeader, frame) == 0) {
    EndOfLessonScreen(slot, kEndFrameMissing, state.currentSection, frame);
    return false;
  }
  SetCurrentFrame(slot, frame);
  return true;
}

// Stands in for the branch target when a command or stopped frame has no table.
BranchEntry CurrentPlace(CourseSlot& slot) {
  BranchEntry place;
  place.section = State(slot).currentSection;
  place.frame = std::uint16_t(LessonFrame(slot));
  return place;
}

// What one frame's input gave.
struct FrameAnswer {
  BranchEntry entry;
  Text80 text = BlankText80();
  std::uint16_t exitKey = 0;
  // Tells an empty answer from a given one rather than counting characters strictly: TakeAnswer
  // sets it to 1 for frames without input and for some time-outs.
  std::uint16_t length = 0;
  std::int32_t elapsed = 0;
  bool choice = false;  // the answer was chosen among a frame's options
};

// The choice screen of a frame with option fields; its time is the answer's.
// A choice that could show nothing waits for a key, so the service keys
// still reach the student instead of the frame being asked again at once.
void TakeChoice(CourseSlot& slot, Text80& answerText, FrameAnswer& answer) {
  TimeStampRecord start;
  TimeStamp(start);
  ChoiceAnswer(slot, answerText, TheLesson().seed);
  ElapsedSeconds(start, answer.elapsed);
  std::int16_t exitKey = slot.fieldControl->exitKey;
  // -1 means that the choice screen ended without a key; the key waited for here then takes its
  // place.
  if (exitKey == -1) {
    toolkit::LogicalKeyCode key = 0;
    toolkit::WaitLogicalKey(key);
    exitKey = std::int16_t(key);
  }
  answer.exitKey = std::uint16_t(exitKey);
  answer.length = std::uint16_t(std::max<std::int16_t>(slot.fieldControl->length, 0));
  answer.text = answerText;
  answer.choice = true;
}

// Steps 7 and 8 of a frame: the key or typed answer and its branch entry.
FrameAnswer TakeAnswer(CourseSlot& slot, const std::vector<BranchEntry>& entries, const AnswerField& field,
                       Text80& answerText, bool keepText, bool timed, std::int32_t limit) {
  FrameAnswer answer;
  bool noInput = TestBit(slot.header.flags(), kFrameNoInput);
  // The first entry is the default target. A frame without input returns with it, since no branch
  // is evaluated there; with an empty table the entry stays as constructed.
  if (!entries.empty()) answer.entry = entries.front();
  BranchTable table{entries, slot.caseFolding != 0};
  if (noInput) {
    std::uint16_t key = 0;
    answer.exitKey = toolkit::kKeyEnter;
    // Answer mode 1 stops here until a key comes; the other modes only look for one, so such
    // frames run on by themselves.
    if (slot.header.answerMode() == 1) {
      toolkit::WaitLogicalKey(key);
    } else {
      toolkit::PollLogicalKey(key);
    }
    // The key is normally reported as Enter. Only F2 and Ctrl-C get through, so that the menu and
    // the end of the lesson can still be reached, and neither does when the lesson must be kept.
    if (!OptionSet(slot, kOptionKeepLesson) && (key == toolkit::kKeyF2 || key == toolkit::kKeyCtrlC)) {
      answer.exitKey = key;
    }
    answer.length = 1;  // counts as not empty
    return answer;
  }
  // Keys typed before the question was ready are dropped and cannot answer it.
  toolkit::FlushKeyboard();
  Marker* option = nullptr;
  int optionPosition = 0;
  // A marker s1 makes this a choice frame: the options replace the typed field, but the result
  // goes through the same branch table.
  if (FindMarker(slot, 's', '1', option, optionPosition)) {
    TakeChoice(slot, answerText, answer);
    EvaluateBranches(table, answer.entry, answer.text, StandardPatternCharacters(), answer.exitKey,
                     answer.length);
    return answer;
  }
  toolkit::ConsoleGotoRowCol(field.row, field.column);
  FieldControl control;
  control.options =
      std::uint8_t(kAnswerFieldOptions | (keepText ? kFieldKeepText : 0) | (timed ? kFieldTimed : 0));
  control.width = std::int16_t(field.width);
  // This member works in both directions: before the call it says which keys end the field,
  // afterwards it holds the key that did.
  control.exitKey = kEndOnSpecialF4F5;
  control.limit = limit;
  EditField(&control, answerText);
  answer.exitKey = std::uint16_t(control.exitKey);
  answer.elapsed = control.elapsed;
  // A negative length from the editor counts as empty; converted directly it would become a large
  // unsigned number.
  answer.length = std::uint16_t(std::max<std::int16_t>(control.length, 0));
  answer.text = answerText;
  std::uint16_t typedLength = answer.length;
  EvaluateBranches(table, answer.entry, answer.text, StandardPatternCharacters(), answer.exitKey,
                   typedLength);
  answer.length = typedLength;  // a key named by the table is an answer "<name>"
  // A time-out with nothing typed still answers a frame with its own limit.
  if (answer.length == 0 && slot.header.timeLimit() > 0) answer.length = 1;
  return answer;
}

// Scoring of a typed answer; false when the wrong answers passed the limit.
bool ScoreAnswer(CourseSlot& slot, const FrameAnswer& answer) {
  // Value 0 is right and 1 is wrong; other values are remembered but not counted as questions. The
  // limit itself is still allowed: with a limit of 3 the third wrong answer returns true and the
  // fourth false.
  SavedStateRecord& state = State(slot);
  int value = answer.entry.value;
  state.lastValue = std::int16_t(value);
  if (value == 0 || value == 1) ++state.questions;
  if (value == 0) ++state.rightAnswers;
  if (value == 1) ++state.wrongAnswers;
  return state.wrongAnswers <= state.wrongLimit;
}

enum class FrameStep { kNext, kEnd };

// The calculator after a frame that asks for it; then the frame is shown
// again, as it is after the service screens.
void OpenCalculator(CourseSlot& slot) {
  // The calculator draws over the frame, hence the redisplay. The action it sets is dropped,
  // because no input has been asked for yet.
  std::int16_t used = 0;
  CalculatorScreen(slot, used);
  int action = kActionNone;
  RedisplayFrame(slot, action);
}

// One frame of the lesson, from showing it to going to its target.
FrameStep RunFrame(CourseSlot& slot, int mode, Text80& answerText) {
  // The order is: find the frame, show it, then either run its commands or ask for input until a
  // key leads on, then score and move. The saved state is the lesson's place throughout, so each
  // exit leaves there what a later resume or results screen will read.
  SavedStateRecord& state = State(slot);
  if (!EnsureLessonSection(slot)) {
    EndOfLessonScreen(slot, kEndSectionMissing, state.currentSection, LessonFrame(slot));
    return FrameStep::kEnd;
  }
  slot.currentFrame = std::uint16_t(LessonFrame(slot));
  int block = FrameBlockInFile(slot, *slot.sectionHeader, LessonFrame(slot));
  if (block == 0) {
    EndOfLessonScreen(slot, kEndFrameMissing, state.currentSection, LessonFrame(slot));
    return FrameStep::kEnd;
  }
  slot.runState = kShowingFrame;
  slot.frameBlock = std::int16_t(block);
  // Set before drawing: the newest history entry having this block means that the lesson has come
  // back to the same frame, as after a wrong answer that branches to itself.
  slot.frameShownAgain = slot.historyCount > 0 && slot.history[slot.historyCount - 1] == block ? 1 : 0;
  ShowFrame(slot);
  slot.frameShownAgain = 0;
  if (slot.calculatorKind == 1) OpenCalculator(slot);
  // The plotter leaves its screen as it is: the frame's input follows on it.
  if (slot.calculatorKind == 2) PlotterScreen(slot, nullptr);

  const std::vector<BranchEntry> entries = UnpackBranchTable(slot);
  const bool emptyTable = entries.empty();
  // Copies of the table and header are used from here on, because service screens may load system
  // frames into this same slot while the answer is being taken.
  const FrameHeader header = slot.header;

  if (slot.runState == kCommandFrame || slot.runState == kStopped) {
    BranchEntry target = emptyTable ? CurrentPlace(slot) : entries.front();
    if (slot.runState == kStopped) {
      // The target, not the stopped frame, becomes the saved place.
      state.currentSection = target.section;
      state.currentFrame = std::int16_t(target.frame);
      if (mode == 2) {
        WaitKey();
      } else {
        toolkit::Beep();
      }
      return FrameStep::kEnd;
    }
    // The frame's commands run before the move, while the slot still holds this frame. GoToTarget
    // is told that the table is not empty even if it is, since `target` then holds the current
    // place.
    RunFrameCommands(slot);
    return GoToTarget(slot, false, target) ? FrameStep::kNext : FrameStep::kEnd;
  }

  // History, and the answer field's text.
  bool shownAgain = slot.historyCount > 0 && slot.history[slot.historyCount - 1] == block;
  bool keepText = false;
  if (!shownAgain) {
    HistoryPush(slot);
    answerText = BlankText80();
    if (OptionSet(slot, kOptionAnswerFromLine24)) {
      CourseSlot& system = FirstSlot(slot);
      if (system.textPlane)
        std::copy_n(system.textPlane->begin() + 23 * kFrameColumns, 80, answerText.begin());
      keepText = true;
    }
  } else {
    // Back on the same frame, the last answer's value selects a hidden area to show: '-' after a
    // wrong answer (1), '0' after value 4. The earlier text stays in the field for correction.
    if (state.lastValue == 1) PrintMarkerArea(slot, '-');
    if (state.lastValue == 4) PrintMarkerArea(slot, '0');
    keepText = true;
  }
  const AnswerField field = FindAnswerField(slot);

  // Time limit.
  const bool timed = state.lessonTimeLimit > 0;
  std::int32_t limit = 0;
  if (timed) {
    CountUsedSeconds(state);
    // The shorter of the lesson's remaining time and the frame's own limit holds. With 600 seconds
    // for the lesson and 570 used, 30 remain; a frame limit of 45 leaves 30, one of 20 gives 20.
    // In a lesson without a time limit the frame's limit is not applied here.
    limit = state.lessonTimeLimit - state.usedSeconds;
    if (header.timeLimit() > 0 && header.timeLimit() < limit) limit = header.timeLimit();
  }

  FrameAnswer answer;
  int action = kActionNone;
  BranchEntry backTarget;
  for (;;) {
    answer = TakeAnswer(slot, entries, field, answerText, keepText, timed, limit);
    // Whatever sends the loop round again, the text typed so far is kept.
    keepText = true;
    if (mode == 0 && answer.exitKey == toolkit::kKeyCtrlC && !OptionSet(slot, kOptionKeepLesson)) {
      return FrameStep::kEnd;
    }
    // In answer mode 1 Enter on an empty field is no answer. Frames without input pass because
    // TakeAnswer gives them length 1.
    if (header.answerMode() == 1 && answer.exitKey == toolkit::kKeyEnter && answer.length == 0) continue;
    action = kActionNone;
    // With service keys off, whichever key ended the input goes on as an answer, Esc and F2
    // included.
    if (OptionSet(slot, kOptionNoServiceKeys)) break;
    ServiceKeys(slot, answer.exitKey, mode, action);
    // The menu returns this action instead of opening the calculator itself. Calling ServiceKeys
    // with the action still set brings the menu back, whatever the exit key was, until something
    // else is chosen.
    while (action == kActionCalculator) {
      std::int16_t used = 0;
      CalculatorScreen(slot, used);
      ServiceKeys(slot, answer.exitKey, mode, action);
    }
    if (TestBit(header.flags(), kFrameEnterGoesBack) && answer.exitKey == toolkit::kKeyEnter)
      action = kActionBack;
    // A frame on which Enter goes back returns to the previous frame. Otherwise the return place
    // is used if one is set, and without one the question is simply asked again.
    if (action == kActionBack) {
      if (TestBit(header.flags(), kFrameEnterGoesBack)) {
        backTarget.section = state.previousSection;
        backTarget.frame = std::uint16_t(state.previousFrame);
      } else if (state.returnFrame > 0) {
        backTarget.section = state.returnSection;
        backTarget.frame = std::uint16_t(state.returnFrame);
      } else {
        action = kActionAskAgain;
      }
    }
    if (action == kActionEndLesson || action == kActionStop) return FrameStep::kEnd;
    if (action == kActionAskAgain) continue;
    break;
  }

  if (timed) {
    // The saved field has 16 bits and is limited; the script variable T gets the full time.
    state.lastAnswerSeconds = std::int16_t(std::clamp<std::int32_t>(answer.elapsed, 0, 32767));
    slot.variables['T' - 'A'] = float(answer.elapsed);
  }
  // Strictly more: with a limit of 600, 600 used seconds go on and 601 end the lesson.
  if (timed && state.usedSeconds > state.lessonTimeLimit) {
    EndOfLessonScreen(slot, kEndTimeUsedUp, state.currentSection, LessonFrame(slot));
    LessonSummary(slot);
    return FrameStep::kEnd;
  }
  if (header.noBranchTable() && action != kActionBack) {
    LessonSummary(slot);
    return FrameStep::kEnd;
  }
  // Going back is not an answer: nothing is scored, and the previous place stays as it was.
  if (action == kActionBack) return GoToTarget(slot, false, backTarget) ? FrameStep::kNext : FrameStep::kEnd;

  // Stored before GoToTarget overwrites the current place.
  state.previousSection = state.currentSection;
  state.previousFrame = state.currentFrame;
  BranchEntry target = answer.entry;
  bool endAfterMove = false;
  // A jump set by the frame's statements comes before the branch table; the answer is then neither
  // scored nor remembered.
  if (slot.pendingFrame != 0) {
    target.section = slot.pendingSection;
    target.frame = slot.pendingFrame;
  } else if (header.answerMode() == 0) {
    // Without a table the lesson still moves to the following frame and then ends, so the saved
    // place is one frame further on.
    endAfterMove = emptyTable;
  } else if (header.answerMode() == 1) {
    float value = 0.0f;
    // The script can compute with the answer as variable U; a text that is no number counts as 0.
    if (!TextToReal(answer.text, value)) value = 0.0f;
    slot.variables['U' - 'A'] = value;
    state.lastAnswer = answer.text;
    if (answer.choice) answerText = BlankText80();
    if (emptyTable) {
      endAfterMove = true;
    } else {
      if (!ScoreAnswer(slot, answer)) {
        EndOfLessonScreen(slot, kEndWrongLimit, state.currentSection, LessonFrame(slot));
        LessonSummary(slot);
        return FrameStep::kEnd;
      }
      // The answer is scored by the entry it matched, and only the target is drawn at random. The
      // drawn number counts from 1, so 1 selects the first entry.
      if (TestBit(header.flags(), kFrameRandomBranch)) {
        int k = Random(TheLesson().seed, std::int16_t(entries.size()));
        target = entries[std::size_t(k - 1)];
      }
    }
  } else {
    EndOfLessonScreen(slot, kEndNoAnswer, state.currentSection, LessonFrame(slot));
    return FrameStep::kEnd;
  }
  // A pending jump has a real target, so an empty table must not turn it into a step to the next
  // frame.
  bool moved = GoToTarget(slot, emptyTable && slot.pendingFrame == 0, target);
  return moved && !endAfterMove ? FrameStep::kNext : FrameStep::kEnd;
}

void ShowMenu(CourseSlot& slot, int mode) { ShowSystemFrame(slot, mode == 0 ? kMenuFrameMode0 : kMenuFrame); }

}  // namespace

std::uint16_t SeedFromSeconds(int seconds) {
  // Adds the character codes of the two digits: 47 seconds give 52 + 55 = 107. Seconds with the
  // same digit sum give the same seed, as 07 and 16 both give 103.
  int sum = ('0' + seconds / 10 % 10) + ('0' + seconds % 10);
  return std::uint16_t(sum == 0 ? 1 : sum);
}

void HistoryPush(CourseSlot& slot) {
  // When full, the oldest entry leaves the front, the others move down by one, and the new block
  // goes to index 9. The newest entry is therefore at historyCount - 1, where RunFrame and
  // ReviewHistory look for it.
  if (slot.historyCount >= kHistorySize) {
    std::rotate(slot.history.begin(), slot.history.begin() + 1, slot.history.end());
    slot.historyCount = kHistorySize - 1;
  }
  slot.history[slot.historyCount++] = std::uint16_t(slot.frameBlock);
}

void LessonSummary(CourseSlot& slot) {
  SavedStateRecord& state = State(slot);
  // A lesson without counted questions has no summary and keeps its saved section. Otherwise the
  // section and the used time are updated even when the screen is switched off.
  if (state.questions < 1) return;
  state.currentSection = state.lessonStartSection;
  CountUsedSeconds(state);
  if (OptionSet(slot, kOptionNoSummary)) return;
  ShowSystemFrame(slot, kSummaryFrame);
  WaitKey();
  WaitKey();
}

// Keeps the lesson frame's pending jump across the service screens: they
// are system frames, which may stand in the same course slot, and the frame
// shown again does not run its statements again; so the jump its statements
// set when it was first shown stays its jump, as with two course files.
class KeepPendingJump {
 public:
  explicit KeepPendingJump(CourseSlot& slot)
      : slot_(slot), section_(slot.pendingSection), frame_(slot.pendingFrame) {}
  // Runs on each return from ServiceKeys, so no path can forget to put the jump back.
  ~KeepPendingJump() {
    slot_.pendingSection = section_;
    slot_.pendingFrame = frame_;
  }
  // A copy would write the saved jump back a second time, at its own end.
  KeepPendingJump(const KeepPendingJump&) = delete;
  KeepPendingJump& operator=(const KeepPendingJump&) = delete;

 private:
  CourseSlot& slot_;
  EntryName section_;
  std::uint16_t frame_;
};

// Turns the key that ended the input into an action for RunFrame's loop. Paths that draw over the
// frame and stay in the lesson show it again through RedisplayFrame, which also sets the action to
// ask again; the calculator choice leaves that to the next call.
void ServiceKeys(CourseSlot& slot, std::uint16_t exitKey, int mode, int& action) {
  const KeepPendingJump keep(slot);
  if (action == kActionCalculator || exitKey == toolkit::kKeyF2) {
    const int onEntry = action;
    CountUsedSeconds(State(slot));
    ShowMenu(slot, mode);
    for (;;) {
      GotoMarker(FirstSlot(slot), 'I', '1');
      FieldControl control;
      control.options = 0;
      control.width = 1;
      control.exitKey = kEndOnSpecial;
      Text80 field = BlankText80();
      EditField(&control, field);
      // The menu field is one character wide; its character and the key that ended it are both
      // examined, since F2 or Esc leaves the field blank.
      std::uint16_t character = std::uint8_t(field[0]);
      toolkit::UpcaseLatin(character);
      std::uint16_t key = std::uint16_t(control.exitKey);
      if (character == 'K' || key == toolkit::kKeyF2 || key == toolkit::kKeyEsc) {
        RedisplayFrame(slot, action);
        return;
      }
      if (character == '1') {
        if (!OptionSet(slot, kOptionKeepLesson)) {
          action = kActionEndLesson;
          return;
        }
        RedisplayFrame(slot, action);
        action = onEntry;
        return;
      }
      if (character == '2') {
        ResultsScreen(slot, mode);
        toolkit::ConsoleClearScreen();
        ShowMenu(slot, mode);
        continue;
      }
      // Returns with the menu still on the screen. The caller runs the calculator and calls again
      // with this action, which opens the menu anew.
      if (character == '3') {
        action = kActionCalculator;
        return;
      }
      ShowMenu(slot, mode);
    }
  }
  switch (exitKey) {
    case toolkit::kKeyPgUp:
      // With history switched off PgUp does nothing but ask again.
      if (!OptionSet(slot, kOptionNoHistory)) ReviewHistory(slot);
      action = kActionAskAgain;
      break;
    case toolkit::kKeyF1:
      ResultsScreen(slot, mode);
      RedisplayFrame(slot, action);
      break;
    case toolkit::kKeyEnter:
      action = kActionEnter;
      break;
    case toolkit::kKeyF3:
      ShowSystemFrame(slot, kStopQuestionFrame);
      if (AskYesNo()) {
        // This state makes RunLesson skip the closing statistics.
        slot.runState = kStopped;
        action = kActionStop;
      } else {
        RedisplayFrame(slot, action);
      }
      break;
    case toolkit::kKeyEsc:
      action = kActionBack;
      break;
    default:
      action = kActionAskAgain;
      break;
  }
}

void ReviewHistory(CourseSlot& slot) {
  SavedStateRecord& state = State(slot);
  // The bit stays set while old frames are shown. ServiceKeys enters only with it clear, so
  // clearing it at the end restores what was there.
  SetBit(state.optionBits, kOptionNoHistory);
  slot.runState = kHistoryReview;
  slot.frameShownAgain = 1;
  // The newest entry is the frame the student is on, so the review starts one before it. With 4
  // entries newest is 3 and the first one shown is 2; with one entry or none there is nothing to
  // go back to, only a beep.
  const int newest = int(slot.historyCount) - 1;
  int shown = newest - 1;
  if (shown < 0) {
    toolkit::Beep();
  } else {
    bool show = true;
    for (;;) {
      if (show) {
        toolkit::ConsoleClearScreen();
        slot.frameBlock = std::int16_t(slot.history[std::size_t(shown)]);
        ShowFrame(slot);
      }
      // Tested after drawing: the newest frame is put back on the screen, and its block into the
      // slot, before the review ends.
      if (shown >= newest) break;
      toolkit::FlushKeyboard();
      toolkit::LogicalKeyCode key = 0;
      toolkit::WaitLogicalKey(key);
      toolkit::UpcaseLatin(key);
      show = true;
      if (key == toolkit::kKeyPgUp) {
        if (shown > 0) {
          --shown;
        } else {
          toolkit::Beep();
          // The oldest frame is already on the screen, so it is not drawn again after the beep.
          show = false;
        }
      } else if (key == toolkit::kKeyPgDn) {
        ++shown;
      } else {
        // Any other key goes straight to the current frame, which is drawn once more and ends the
        // loop.
        shown = newest;
      }
    }
  }
  slot.runState = kRunning;
  slot.frameShownAgain = 0;
  ClearBit(State(slot).optionBits, kOptionNoHistory);
}

void RedisplayFrame(CourseSlot& slot, int& action) {
  SavedStateRecord& state = State(slot);
  // The bit may already be set by the lesson's options; it is cleared afterwards only if this call
  // set it.
  const bool wasSet = TestBit(state.optionBits, kOptionNoHistory);
  SetBit(state.optionBits, kOptionNoHistory);
  slot.frameShownAgain = 1;
  ShowLessonFrame(slot);
  slot.frameShownAgain = 0;
  if (!wasSet) ClearBit(State(slot).optionBits, kOptionNoHistory);
  action = kActionAskAgain;
}

void ResultsScreen(CourseSlot& slot, int mode) {
  ShowSystemFrame(slot, mode == 0 ? kResultsFrameMode0 : kResultsFrame);
  // The values are placed by the markers of the frame just shown, so the frame must come first.
  FillResults(slot);
  WaitKey();
}

void FillResults(CourseSlot& slot) {
  CourseSlot& system = FirstSlot(slot);
  const SavedStateRecord& state = State(slot);
  // A capital letter marks the place of a section name, the matching small one its frame number.
  WriteOutputText(system, 'S', state.lessonStartSection);
  WriteOutputNumber(system, 's', state.lessonStartFrame);
  WriteOutputText(system, 'F', state.surname);
  WriteOutputText(system, 'G', state.group);
  WriteOutputText(system, 'K', state.currentSection);
  WriteOutputNumber(system, 'k', state.currentFrame);
  WriteOutputText(system, 'P', state.previousSection);
  WriteOutputNumber(system, 'p', state.previousFrame);
  // A negative value means that no answer has been scored yet. The value is passed on plus one, so
  // a right answer (0) goes as 1.
  if (state.lastValue >= 0) {
    WriteOutputText(system, 'A', state.lastAnswer);
    PrintBetweenMarkers(system, 'R', 0, 0, 'H', 'P', state.lastValue + 1);
  }
  WriteOutputNumber(system, 'T', state.lastAnswerSeconds);
  WriteOutputNumber(system, 'N', state.questions);
  WriteOutputNumber(system, 'V', state.rightAnswers);
  WriteOutputNumber(system, 'L', state.lessonTimeLimit);
  WriteOutputNumber(system, 'H', state.usedSeconds);
  WriteOutputNumber(system, 'B', state.wrongLimit);
  WriteOutputNumber(system, 'b', state.wrongAnswers);
  // Frame 0 means that no return place is set; its two fields then stay empty.
  if (state.returnFrame > 0) {
    WriteOutputText(system, 'M', state.returnSection);
    WriteOutputNumber(system, 'm', state.returnFrame);
  }
}

void EndOfLessonScreen(CourseSlot& slot, int reason, const EntryName& section, int frame) {
  ShowSystemFrame(slot, kEndOfLessonFrame);
  CourseSlot& system = FirstSlot(slot);
  // The reason selects a hidden area named by a digit: reason 2 gives '2'. Reasons must stay
  // within 0 to 9 for that.
  const std::uint8_t area = std::uint8_t('0' + reason);
  PrintMarkerArea(system, area);
  // For a missing frame the output alternates: area, section name, area, frame number, area. A
  // missing section stops after the second area.
  if (reason == kEndSectionMissing || reason == kEndFrameMissing) {
    WriteName8(section);
    PrintMarkerArea(system, area);
  }
  if (reason == kEndFrameMissing) {
    // A negative number is shown as 0; converted directly, -1 would appear as 65535.
    WriteDecimal(std::uint16_t(std::max(frame, 0)));
    PrintMarkerArea(system, area);
  }
  WaitKey();
}

LessonOutcome RunLesson(CourseSlot& slot, int mode, bool startSectionFlag) {
  TheLesson().seed = SeedFromSeconds(pc::DosGetTime().second);
  Registration registration = RegistrationDialog(slot, mode, startSectionFlag);
  if (registration == Registration::kResumeRefused) return LessonOutcome::kResumeRefused;
  if (registration != Registration::kLesson) return LessonOutcome::kDone;

  slot.runState = kRunning;
  slot.history.fill(0);
  slot.historyCount = 0;
  LessonStatistics statistics;
  statistics.on = SectionKeepsStatistics(slot.container, State(slot).lessonStartSection);
  StartLessonStatistics(slot, statistics, StatisticsPassword());
  TimeStampRecord now;
  TimeStamp(now);
  // Stamped after the registration dialog, so the time spent there is not counted as lesson time.
  State(slot).clockStamp = now;

  // Lives outside the frame loop, so that a frame asked again can offer the earlier answer.
  Text80 answerText = BlankText80();
  while (RunFrame(slot, mode, answerText) == FrameStep::kNext) {
  }

  // A stopped lesson is recorded once, when it really ends after a resumed start.
  if (slot.runState != kStopped) FinishLessonStatistics(slot, statistics, 0, 0);

  // Lesson end: the slot goes back to the lesson's start.
  const SavedStateRecord& ended = State(slot);
  slot.sectionName = ended.lessonStartSection;
  // The name now says the start section while the buffer may hold another one. State 0 marks the
  // header as not loaded, so that EnsureLessonSection cannot accept it by its name.
  slot.sectionHeaderState = 0;
  // Frames count from 1; a start frame of 0 or less becomes 1.
  const std::int16_t startFrame = ended.lessonStartFrame;
  slot.currentFrame = std::uint16_t(startFrame < 1 ? 1 : startFrame);
  slot.history.fill(0);
  slot.historyCount = 0;
  return LessonOutcome::kDone;
}

}  // namespace shell
