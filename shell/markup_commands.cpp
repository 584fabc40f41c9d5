// Markup commands: the command and script markers, the expansion of each
// command word, the statements of '#' tokens and their jumps.
#include "markup_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "cp866/cp866.h"
#include "formula.h"
#include "frame_script.h"
#include "number_text.h"
#include "saved_state.h"
#include "text_viewer.h"
#include "toolkit/console.h"
#include "toolkit/keys.h"

namespace shell {

namespace {

constexpr char kVersion[] = "1.3-07";
constexpr int kStatementPrecision = 6;
constexpr int kViewerFrame = 7;
// Option bits that keep a frame's command list, script and statements from running.
constexpr int kOptionNoCommands = 2;
constexpr int kOptionNoScript = 3;
constexpr int kOptionMarkFromC = 1;
// Variables are indexed by letter from A, so C is 2.
constexpr int kVariableC = 'C' - 'A';
constexpr int kVariableO = 'O' - 'A';
constexpr int kVariableV = 'V' - 'A';
// The limit must stay within the 8 bits of the mark.
constexpr int kMaxMark = 250;
constexpr int kLastFrame = 128;

// Who a command applies to: always, with the fields on, or with the fields
// on and a lesson (a saved-state record in the lesson slot).
enum class CommandClass { kNone, kAlways, kFields, kStudent };

// Numbers that fall in no group, such as 1, 2 or 50, give kNone; ExpandFrameCommand then returns a
// zero footprint and the token is printed as written.
CommandClass ClassOf(int command) {
  if (command >= 4 && command <= 9) return CommandClass::kAlways;
  switch (command) {
    case 3:
    case 12:
    case 13:
    case 14:
    case 15:
    case 22:
    case 25:
    case 26:
      return CommandClass::kFields;
    case 10:
    case 11:
    case 23:
    case 24:
      return CommandClass::kStudent;
    default:
      break;
  }
  if ((command >= 16 && command <= 21) || (command >= 27 && command <= 49)) return CommandClass::kStudent;
  return CommandClass::kNone;
}

// The saved-state record held in the slot's buffer; none when the slot has no buffer.
SavedStateRecord* RecordOf(CourseSlot& slot) {
  if (!slot.savedState) return nullptr;
  // The record is a view into the slot's own buffer, not a copy: writes through it change the
  // saved state directly, and it must not be used after the buffer is gone.
  return std::launder(reinterpret_cast<SavedStateRecord*>(slot.savedState->data()));
}

// No record counts as not barred, so a caller that needs a record must test for it separately, as
// FrameCommand does.
bool FrameCommandsBarred(const SavedStateRecord* record) {
  return record != nullptr &&
         (TestBit(record->optionBits, kOptionNoCommands) || TestBit(record->optionBits, kOptionNoScript));
}

// The expansion is `value`, cut at 80 characters.
void Put(Text80& text, int& footprint, std::string_view value) {
  // The text is blanked before the copy, so `value` must not point into `text`. An empty value
  // gives footprint 0, which FrameCommand treats as a token to be copied literally.
  text = BlankText80();
  const std::size_t length = std::min(value.size(), text.size());
  std::copy_n(value.begin(), length, text.begin());
  footprint = int(length);
}

// A blank-padded name up to its last non-blank character.
template <std::size_t N>
void PutName(Text80& text, int& footprint, const std::array<char, N>& name) {
  std::size_t length = N;
  while (length > 0 && name[length - 1] == ' ') --length;
  Put(text, footprint, std::string_view(name.data(), length));
}

void PutDecimal(Text80& text, int& footprint, int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", value);
  Put(text, footprint, digits);
}

// Blanks over the whole footprint.
void Blank(Text80& text) { text = BlankText80(); }

// Adds the time since the last stamp and stamps again, so repeated calls do not count the same
// seconds twice. A negative interval adds nothing, and the total stops at 32767, the top of its
// 16-bit field: 32760 plus 20 gives 32767.
void UpdateUsedSeconds(SavedStateRecord& record) {
  TimeStampRecord stamp = record.clockStamp;
  std::int32_t seconds = 0;
  ElapsedSeconds(stamp, seconds);
  record.usedSeconds =
      std::int16_t(std::clamp<std::int32_t>(record.usedSeconds + std::max(seconds, 0), 0, 32767));
  TimeStamp(stamp);
  record.clockStamp = stamp;
}

// The error of a formula that stands at 0-based `offset` of the statement:
// a position in the statement for a syntax error, minus the number otherwise.
int StatementError(int error, int position, int offset) {
  if (error < kErrorStackOverflow) return std::clamp(offset + position, 1, kFormulaWidth);
  return -error;
}

// A condition starts with the letter followed by a blank, in either Cyrillic case or Latin. Latin
// capital E also needs something after it, so a lone "E" goes to the formula evaluator, while "E +
// 1" is read as a condition.
bool StartsCondition(const Text80& text, int i) {
  if (i + 1 >= kFormulaWidth || text[std::size_t(i + 1)] != ' ') return false;
  const char c = text[std::size_t(i)];
  static const std::string capital = cp866::Text("Е"), small = cp866::Text("е");
  if (c == capital[0] || c == small[0] || c == 'e') return true;
  if (c != 'E') return false;
  for (int k = i + 2; k < kFormulaWidth; ++k) {
    if (text[std::size_t(k)] != ' ') return true;
  }
  return false;
}

// The rest of a statement after a true condition: a formula, else a jump.
bool EvalAfterCondition(CourseSlot& lessonSlot, Text80& text, int index, int& error, int& frame) {
  int start = index - 1;
  while (start < kFormulaWidth && text[std::size_t(start)] == ' ') ++start;
  frame = -1;
  error = 0;
  const Text80 rest = TailFrom(text, start);
  if (TrimmedLength(rest) == 0) return true;
  Text80 formula = rest;
  float value = 0;
  int formulaError = 0, position = 0;
  EvalFormula(lessonSlot.variables, formula, value, formulaError, position);
  if (formulaError == 0) return true;
  // `start` is the 0-based place of '-', so the 1-based position after "->" is start + 3: for
  // start 6 it is 9.
  if (rest[0] == '-' && rest[1] == '>') return ParseJumpTarget(lessonSlot, text, start + 3, error, frame);
  error = StatementError(formulaError, position, start);
  return false;
}

}  // namespace

namespace {

// A statement run: its expansion in the text, the printed length in the footprint.
void RunStatement(CourseSlot& slot, CourseSlot& lesson, Text80& text, int& footprint);

// Keeps statement `index` of the frame being shown; the first one starts
// the frame's record anew, the newest frames kept last.
void KeepStatement(CourseSlot& slot, int index, const Text80& text, int footprint) {
  auto& kept = slot.keptStatements;
  // Dropping the frame's earlier record first keeps a rerun from adding its outputs behind the old
  // ones, which would break the match between a statement's index and its place in `outputs`. When
  // the store is full, the oldest frame at the front goes.
  if (index == 0) {
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&](const KeptStatements& k) { return k.frameBlock == slot.frameBlock; }),
               kept.end());
    if (kept.size() >= kKeptFrames) kept.erase(kept.begin());
    kept.push_back(KeptStatements{slot.frameBlock, {}});
  }
  // Later statements are added only if the newest record belongs to this frame.
  if (kept.empty() || kept.back().frameBlock != slot.frameBlock) return;
  kept.back().outputs.emplace_back(text, footprint);
}

// What statement `index` printed when the frame last ran it; false when
// it is not kept.
bool ReplayStatement(const CourseSlot& slot, int index, Text80& text, int& footprint) {
  for (const KeptStatements& k : slot.keptStatements) {
    if (k.frameBlock != slot.frameBlock || index >= int(k.outputs.size())) continue;
    text = k.outputs[std::size_t(index)].first;
    footprint = k.outputs[std::size_t(index)].second;
    return true;
  }
  return false;
}

}  // namespace

void FrameCommand(MarkupState& state, int command) {
  CourseSlot& slot = *state.slot;
  state.frameColoursSet = false;  // a command may set colours of its own
  const SavedStateRecord* record = RecordOf(slot);
  const bool allowed = record != nullptr && !FrameCommandsBarred(record);
  if (state.fieldsOn && (command == kCommandListMarker || command == kCommandScriptMarker)) {
    // The offset of the character after the marker, counted through the frame row by row; the list
    // or script begins there.
    const auto after = std::uint16_t(state.row * kFrameColumns + state.tokenEnd + 1);
    if (allowed && command == kCommandListMarker) {
      slot.runState = kCommandFrame;
      slot.commandList[0] = after;
    } else if (allowed) {
      state.scriptStart = after;
    }
    // Markup stops at the marker even when the option bits bar the commands, so a barred list is
    // not run and later command tokens return early.
    state.markupContinues = false;
    return;
  }
  if (!state.markupContinues) return;
  // The token buffer lacks its two markers, but ExpandFrameCommand expects them in the count.
  state.footprint += 2;
  if (command == kCommandTextViewer) state.markupContinues = false;

  Text80 text = BlankText80();
  std::copy(state.token.begin(), state.token.end(), text.begin());
  int footprint = state.footprint;
  ExpandFrameCommand(slot, state, command, text, footprint);
  state.footprint = footprint;
  // Zero is the agreed sign for "not expanded".
  if (footprint == 0) {
    CopyTokenLiterally(state);
  } else {
    EmitExpansion(state, std::string_view(text.data(), text.size()), std::min(footprint, kFormulaWidth));
  }
}

// The count is checked against the table's capacity before it is used as an index; an unusable
// table or an empty last entry falls back to the slot given.
CourseSlot& LessonSlot(CourseSlot& slot) {
  const SlotTable* table = slot.slotTable;
  if (table != nullptr && table->count > 0 && table->count <= kMaxSlots) {
    CourseSlot* last = table->slots[std::size_t(table->count - 1)];
    if (last != nullptr) return *last;
  }
  return slot;
}

// Two records are in play: the lesson's, which supplies names and counters to print, and the
// frame's own, which most changes go to. They are the same when the frame is shown in the lesson
// slot.
void ExpandFrameCommand(CourseSlot& slot, MarkupState& markup, int command, Text80& text, int& footprint) {
  CourseSlot& lesson = LessonSlot(slot);
  SavedStateRecord* lessonRecord = RecordOf(lesson);
  SavedStateRecord* frameRecord = RecordOf(slot);
  const CommandClass kind = ClassOf(command);
  const bool applies = kind == CommandClass::kAlways || (kind == CommandClass::kFields && markup.fieldsOn) ||
                       (kind == CommandClass::kStudent && markup.fieldsOn && lessonRecord != nullptr);
  if (!applies || command == kCommandListMarker || command == kCommandScriptMarker) {
    footprint = 0;
    return;
  }

  // The commands that change the frame's saved-state record leave it alone
  // when that slot keeps none; they still print their blanks.
  switch (command) {
    case 4:
      markup.inputSlots = true;
      return Blank(text);
    case 5:
      markup.inputSlots = false;
      return Blank(text);
    case 6:
      // This command is in the kAlways class because it must work while the fields are off;
      // otherwise nothing could switch them on again.
      markup.fieldsOn = true;
      return Blank(text);
    case 7:
      markup.fieldsOn = false;
      return Blank(text);
    case 8:
      markup.switchMarking = true;
      return Blank(text);
    case 9:
      markup.switchMarking = false;
      return Blank(text);
    case 10:
      return PutName(text, footprint, lessonRecord->surname);
    case 11:
      return PutName(text, footprint, lessonRecord->lastAnswer);
    case 12: {
      Text80 date = BlankText80();
      DateText(date);
      return Put(text, footprint, std::string_view(date.data(), 8));
    }
    case 13: {
      Text80 time = BlankText80();
      TimeText(time);
      return Put(text, footprint, std::string_view(time.data(), 8));
    }
    case 14:
      return PutName(text, footprint, lesson.sectionName);
    case 15:
      return PutDecimal(text, footprint, lesson.currentFrame);
    case 16:
      return PutName(text, footprint, lessonRecord->group);
    case 17: {
      // The option bits come from the frame's record if it has one, but the question counts come
      // from the lesson's. The mark is stored only when the frame's slot keeps a record.
      const std::uint8_t bits = frameRecord != nullptr ? frameRecord->optionBits : lessonRecord->optionBits;
      const std::uint8_t mark =
          LessonMark(bits, slot.variables[kVariableC], lessonRecord->questions, lessonRecord->rightAnswers);
      if (frameRecord != nullptr) frameRecord->mark = mark;
      return PutDecimal(text, footprint, mark);
    }
    case 18:
      return PutDecimal(text, footprint, lessonRecord->questions);
    case 19:
      return PutDecimal(text, footprint, lessonRecord->rightAnswers);
    case 20:
      // Without this refresh the number printed would stop at the last stamp.
      UpdateUsedSeconds(*lessonRecord);
      return PutDecimal(text, footprint, lessonRecord->usedSeconds);
    case 21:
      return PutDecimal(text, footprint, lessonRecord->lastAnswerSeconds);
    case kCommandStatement:
      break;
    case 23:
      // The text still holds the token itself, so taking off the two markers prints the bare
      // token: a footprint of 7 shows its 5 characters.
      footprint = std::max(footprint - 2, 0);
      return;
    case 24:
      // Looking back through the history must not move the place to return to.
      if (frameRecord != nullptr && slot.runState != kHistoryReview) {
        frameRecord->returnSection = slot.sectionName;
        frameRecord->returnFrame = std::int16_t(slot.currentFrame);
      }
      return Blank(text);
    case 25:
      return Put(text, footprint, kVersion);
    case 39:
      slot.runState = kStopped;
      return Blank(text);
    case 40:
      if (frameRecord != nullptr) slot.variables[kVariableO] = frameRecord->questions;
      return Blank(text);
    case 41:
      if (frameRecord != nullptr) slot.variables[kVariableV] = frameRecord->rightAnswers;
      return Blank(text);
    case 42:
      if (frameRecord != nullptr) {
        frameRecord->questions = 0;
        frameRecord->rightAnswers = 0;
        frameRecord->wrongAnswers = 0;
      }
      return Blank(text);
    case kCommandTextViewer:
      // The viewer opens only on the first showing; a redisplay leaves blanks.
      if (slot.frameShownAgain != 0) return Blank(text);
      if (ViewTextFile(slot, 'T', kViewerFrame, text, toolkit::kKeyF1) > 0) {
        // The high four bits of the colour byte are the background and the low four the
        // foreground: 0x1E gives 1 and 14. Both are set before the clear so that the screen is
        // filled with the frame's colours.
        toolkit::ConsoleSetBackground(slot.header.colour() >> 4);
        toolkit::ConsoleSetForeground(slot.header.colour() & 0x0F);
        toolkit::ConsoleClearScreen();
      }
      return Blank(text);
    case 44:
      slot.answerFlag = 1;
      return Blank(text);
    case 45:
      slot.answerFlag = 0;
      return Blank(text);
    case 46:
      slot.calculatorKind = 1;
      return Blank(text);
    case 47:
      slot.calculatorKind = 2;
      return Blank(text);
    case 48:
      slot.caseFolding = 1;
      return Blank(text);
    case 49:
      slot.caseFolding = 0;
      return Blank(text);
    default:  // 27 to 38: option bits 1 to 6, clear or set
      if (frameRecord != nullptr) {
        // Commands come in pairs, clear then set: 27 clears bit 1, and 32 gives 5 / 2 + 1 = 3 with
        // an odd offset, so it sets bit 3. Setting bit 2 or 3 bars the statements that follow in
        // the same frame.
        const int bit = (command - 27) / 2 + 1;
        if ((command - 27) % 2 == 0) {
          ClearBit(frameRecord->optionBits, bit);
        } else {
          SetBit(frameRecord->optionBits, bit);
        }
      }
      return Blank(text);
  }

  // The statement of a '#' token: run, or, when the frame is shown again
  // with its statements barred, what it printed when it ran.
  if (lessonRecord == nullptr) return Blank(text);
  // The counter advances whether the statement runs or is replayed, so each '#' token keeps the
  // same index on both passes.
  const int index = markup.statementCounter++;
  if (FrameCommandsBarred(frameRecord)) {
    if (!ReplayStatement(slot, index, text, footprint)) Blank(text);
    return;
  }
  RunStatement(slot, lesson, text, footprint);
  KeepStatement(slot, index, text, footprint);
}

namespace {

void RunStatement(CourseSlot& slot, CourseSlot& lesson, Text80& text, int& footprint) {
  // Measured before evaluation, which overwrites the text. A one-character statement such as "A"
  // prints its value; a longer one such as "A+1" is evaluated but prints blanks.
  const bool single = TrimmedLength(text) == 1;
  // `error` carries the print precision in and the result out.
  int error = kStatementPrecision, frame = -1;
  bool condition = false;
  const bool success = EvalMarkupStatement(lesson, text, error, frame, condition);
  if (success && error == 0 && frame >= 1) {
    // ParseJumpTarget has left the section name at the start of the text, so it must be copied
    // before the text is blanked. The jump is only recorded here.
    std::copy_n(text.begin(), slot.pendingSection.size(), slot.pendingSection.begin());
    slot.pendingFrame = std::uint16_t(frame);
    return Blank(text);
  }
  if (success && error == 0 && frame == -1) {
    if (single)
      footprint = TrimmedLength(text);
    else
      Blank(text);
    return;
  }
  if (error < 0) {
    toolkit::Beep();
    toolkit::Beep();
    text[0] = '!';
    text[1] = '!';
    // At least 2, so that both marks show even when the statement is shorter.
    footprint = std::max(TrimmedLength(text), 2);
    return;
  }
  if (error > 0) {
    toolkit::Beep();
    // The '?' replaces the character at the 1-based error position: error 4 marks text[3].
    if (error <= kFormulaWidth) text[std::size_t(error - 1)] = '?';
    footprint = TrimmedLength(text);
    return;
  }
  // Reached by a false condition, which returns false with no error and frame 0.
  Blank(text);
}

}  // namespace

bool EvalMarkupStatement(CourseSlot& lessonSlot, Text80& text, int& error, int& frame, bool& condition) {
  const int precision = error;
  frame = -1;
  condition = false;
  int i = 0;
  while (i < kFormulaWidth && text[std::size_t(i)] == ' ') ++i;

  if (i < kFormulaWidth && StartsCondition(text, i)) {
    condition = true;
    // The keyword's own 1-based position is i + 1, so a statement starting with it has its
    // condition read from position 2.
    int index = i + 2;  // 1-based, just after the keyword
    int conditionError = 0;
    const bool holds = EvalCondition(lessonSlot, text, index, conditionError);
    if (conditionError != 0) {
      // EvalCondition's index serves as the error position, kept within the text so that the '?'
      // lands on the statement.
      error = std::clamp(index, 1, std::max(TrimmedLength(text), 1));
      return false;
    }
    if (!holds) {
      text = BlankText80();
      error = 0;
      frame = 0;
      return false;
    }
    return EvalAfterCondition(lessonSlot, text, index, error, frame);
  }

  error = 0;
  if (TrimmedLength(text) == 0) return true;
  float value = 0;
  int formulaError = 0, position = 0;
  EvalFormula(lessonSlot.variables, text, value, formulaError, position);
  if (formulaError != 0) {
    error = StatementError(formulaError, position, 0);
    return false;
  }
  RealToText(value, text, precision);
  return true;
}

// The name ends at a blank, comma or control character, or when it is full. "INTRO, 5" gives
// section INTRO, frame 5. A jump within the current section needs the comma: ",5" leaves the name
// empty, while "5" alone is taken as a name and fails for want of a frame.
bool ParseJumpTarget(CourseSlot& lessonSlot, Text80& text, int index, int& error, int& frame) {
  int i = std::max(index, 1) - 1;
  while (i < kFormulaWidth && text[std::size_t(i)] == ' ') ++i;
  EntryName section;
  section.fill(' ');
  for (std::size_t n = 0; n < section.size() && i < kFormulaWidth; ++n, ++i) {
    // Unsigned, because code page 866 Cyrillic letters lie above 0x7F and would be negative as
    // signed characters, failing the 0x20 test.
    const auto c = std::uint8_t(text[std::size_t(i)]);
    if (c == ' ' || c == ',' || c < 0x20) break;
    section[n] = char(c);
  }
  if (section[0] == ' ') section = lessonSlot.sectionName;
  while (i < kFormulaWidth && (text[std::size_t(i)] == ' ' || text[std::size_t(i)] == ',')) ++i;

  frame = -1;
  Text80 expression = TailFrom(text, i);
  if (TrimmedLength(expression) == 0) {
    // A negative error has no column, so RunStatement shows "!!".
    error = -1;
    return false;
  }
  float value = 0;
  int formulaError = 0, position = 0;
  EvalFormula(lessonSlot.variables, expression, value, formulaError, position);
  if (formulaError != 0) {
    error = StatementError(formulaError, position, i);
    return false;
  }
  frame = LimitedRound(value, 1, kLastFrame);
  // The text is overwritten only on success; after an error it still holds the statement for the
  // '?' mark.
  std::copy(section.begin(), section.end(), text.begin());
  error = 0;
  return true;
}

std::uint8_t LessonMark(std::uint8_t optionBits, float c, int questions, int rightAnswers) {
  if (TestBit(optionBits, kOptionMarkFromC)) {
    const float magnitude = std::fabs(c);
    // This comparison is false only for a NaN. It and the upper limit come before the cast, since
    // converting a value outside the target's range is undefined. C = -7.9 gives 7.
    if (!(magnitude >= 0)) return 0;  // not a number
    if (magnitude > kMaxMark) return kMaxMark;
    return std::uint8_t(magnitude);
  }
  if (questions == 0) return 0;
  // The share is scaled to 6 and compared strictly: 3 right of 4 gives exactly 4.5 and so mark 4,
  // and 2 of 3 gives 4.0, also 4. Once a question has been asked the lowest mark is 2; 0 means
  // none was.
  const float x = 6.0f * float(rightAnswers) / float(questions);
  if (x > 4.5f) return 5;
  if (x > 3.5f) return 4;
  if (x > 2.5f) return 3;
  return 2;
}
}  // namespace shell
