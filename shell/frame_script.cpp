// The frame script: statement reader, labels, conditions, print lists and pauses.
#include "frame_script.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cp866/cp866.h"
#include "field_editor.h"
#include "formula.h"
#include "frame_loader.h"
#include "frame_markers.h"
#include "number_text.h"
#include "toolkit/console.h"
#include "toolkit/keys.h"

namespace shell {

namespace {

// The script is read up to the cell before the plane's last one.
constexpr int kScriptEnd = kPlaneCells;
constexpr std::uint16_t kLightGrey = 7;
constexpr std::uint16_t kBlack = 0;

enum class Statement {
  kFormula,
  kStop,
  kJump,
  kCondition,
  kShowArea,
  kShowAreaAtCursor,
  kPause,
  kCursor,
  kCursorAndClear,
  kPrintList,
};

struct Keyword {
  std::string word;  // CP866
  Statement statement;
  bool needsMore;  // a Latin capital that is a variable when it stands alone
};

// The table is built on first use. A word must equal an entry in full, so "^" and "^^" cannot be
// mistaken for each other and "H1" without a blank is a formula, not an area statement.
const std::vector<Keyword>& Keywords() {
  static const std::vector<Keyword> keywords = {
      {"!", Statement::kStop, false},
      {"->", Statement::kJump, false},
      {cp866::Text("Е"), Statement::kCondition, false},
      {"E", Statement::kCondition, true},
      {"e", Statement::kCondition, false},
      {cp866::Text("е"), Statement::kCondition, false},
      {cp866::Text("Н"), Statement::kShowArea, false},
      {"H", Statement::kShowArea, true},
      {"h", Statement::kShowArea, false},
      {cp866::Text("н"), Statement::kShowArea, false},
      {cp866::Text("О"), Statement::kShowAreaAtCursor, false},
      {"O", Statement::kShowAreaAtCursor, true},
      {"o", Statement::kShowAreaAtCursor, false},
      {cp866::Text("о"), Statement::kShowAreaAtCursor, false},
      {"%", Statement::kPause, false},
      {"^", Statement::kCursor, false},
      {"^^", Statement::kCursorAndClear, false},
      {cp866::Text("П"), Statement::kPrintList, false},
      {cp866::Text("п"), Statement::kPrintList, false},
  };
  return keywords;
}

// The statement's first word (up to its first blank, at most 6 characters)
// as a keyword; `after` is the 0-based index just after the whole word.
Statement KindOf(const Text80& statement, int& after) {
  // The statement must already be trimmed on the left. With a leading blank the word would be
  // empty and every statement would be taken for a formula.
  after = 0;
  while (after < kStatementWidth && statement[std::size_t(after)] != ' ') ++after;
  const std::string word(statement.data(), std::size_t(std::min(after, kLabelWidth)));
  // "E" alone is the variable E, while "E A>1 X=2" is a condition. Entries without needsMore stay
  // keywords even when they stand alone.
  const bool single = TrimmedLength(statement) == 1;
  for (const Keyword& k : Keywords()) {
    if (k.word == word && !(k.needsMore && single)) return k.statement;
  }
  return Statement::kFormula;
}

// The error code and its place in the text are dropped. Callers report a failure through
// ScriptError, which marks the whole statement instead.
bool Evaluate(CourseSlot& slot, Text80 text, float& value) {
  int error = 0, position = 0;
  EvalFormula(slot.variables, text, value, error, position);
  return error == 0;
}

// State of one run, shared by the helpers below. Positions are 1-based cells of the plane. The
// slot and the plane are held by reference, so both must outlive the run.
struct ScriptRun {
  CourseSlot& slot;
  const TextPlane& plane;
  int scriptStart;
  int position;
  // Cleared alone, as by "!" or F10, this ends the script as a success. A failure clears success
  // as well.
  bool proceed = true;
  bool success = true;
  std::vector<ScriptLabel> labels;
  int statementStart = 0;
  int statementRead = 0;  // characters of the plane read for the statement
};

// There is no range check: position must lie from 1 to the size of the plane.
char At(const ScriptRun& run, int position) { return char(run.plane[std::size_t(position - 1)]); }

void SkipBlanks(ScriptRun& run) {
  while (run.position < kScriptEnd && At(run, run.position) == ' ') ++run.position;
}

// Shows the script in light grey with the failing statement in inverse,
// waits for a key and ends the script.
void ScriptError(ScriptRun& run) {
  run.position = run.statementStart;
  run.success = false;
  run.proceed = false;
  const std::uint16_t foreground = toolkit::ConsoleGetForeground();
  const std::uint16_t background = toolkit::ConsoleGetBackground();
  toolkit::Beep();
  // Positions from `from` up to and including `last`.
  auto writeFrom = [&](int from, int last) {
    // Positions are 1-based and screen places 0-based, so with 80 columns position 81 is row 1,
    // column 0.
    for (int p = from; p <= last; ++p) {
      toolkit::ConsoleGotoRowCol((p - 1) / kFrameColumns, (p - 1) % kFrameColumns);
      toolkit::ConsolePutChar(std::uint8_t(At(run, p)));
    }
  };
  toolkit::ConsoleSetForeground(kLightGrey);
  toolkit::ConsoleSetBackground(kBlack);
  writeFrom(run.scriptStart, kPlaneCells);  // to the end of the plane, its last cell included
  toolkit::ConsoleSetForeground(kBlack);
  toolkit::ConsoleSetBackground(kLightGrey);
  // Written second, over the grey text. A statement starting at 161 with 10 characters read covers
  // positions 161 to 170.
  writeFrom(run.statementStart, std::min(run.statementStart + run.statementRead, kScriptEnd) - 1);
  toolkit::ConsoleSetForeground(foreground);
  toolkit::ConsoleSetBackground(background);
  WaitKey();
}

// Reads the next statement: up to ';' or 80 characters, labels discarded,
// comments skipped. False for a comment that never ends.
bool ReadStatement(ScriptRun& run, Text80& statement) {
  SkipBlanks(run);
  run.statementStart = run.position;
  statement = BlankText80();
  int length = 0;
  while (run.position < kScriptEnd && length < kStatementWidth) {
    const char c = At(run, run.position);
    if (c == ';') break;
    // What was collected so far was a label's name. From "AB: X=1;" only "X=1" is kept, and
    // statementStart moves to the X so that an error marks the statement without its label.
    if (c == ':') {
      statement = BlankText80();
      length = 0;
      ++run.position;
      SkipBlanks(run);
      run.statementStart = run.position;
      continue;
    }
    // Nothing of the comment is stored, so the text on both sides joins: "X=1{one}+2" is read as
    // "X=1+2".
    if (c == '{') {
      int close = run.position + 1;
      while (close < kScriptEnd && At(run, close) != '}') ++close;
      if (close >= kScriptEnd) {
        // With no closing brace, everything from the statement's start to the script's end is
        // marked as the failing part.
        run.statementRead = kScriptEnd - run.statementStart;
        return false;
      }
      run.position = close + 1;
      continue;
    }
    statement[std::size_t(length++)] = c;
    ++run.position;
  }
  // Measured before the blanks and the ';' are passed over, so the marked part ends with the
  // statement's own text. Comments inside it are counted.
  run.statementRead = run.position - run.statementStart;
  SkipBlanks(run);
  // A statement cut at 80 characters has no ';' here unless it comes next. The remaining text is
  // then read as a statement of its own.
  if (run.position < kScriptEnd && At(run, run.position) == ';') ++run.position;
  SkipBlanks(run);
  return true;
}

void JumpToLabel(ScriptRun& run, const Text80& rest) {
  int i = 0;
  while (i < kStatementWidth && rest[std::size_t(i)] == ' ') ++i;
  // Filled with blanks like the names in CollectLabels, since whole arrays are compared. Only
  // Latin letters and digits are taken, and the first other character ends the name.
  LabelName name;
  name.fill(' ');
  for (int k = 0; k < kLabelWidth && i < kStatementWidth; ++k, ++i) {
    const char c = rest[std::size_t(i)];
    const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) break;
    name[std::size_t(k)] = c;
  }
  // Searched from the back, so of two labels with the same name the later one in the plane wins.
  // Setting the position replaces the one ReadStatement left behind the jump.
  for (auto label = run.labels.rbegin(); label != run.labels.rend(); ++label) {
    if (label->name == name) {
      run.position = label->target;
      return;
    }
  }
  ScriptError(run);
}

// The number character of a text area or an output place: a single
// character as it stands, else the digit of a formula's value from 0 to 9
// (character 0 for any other value). False after a formula error.
bool AreaNumber(ScriptRun& run, Text80 rest, std::uint8_t& number) {
  TrimLeft80(rest);
  // A single character is not evaluated: "A" means the area marked 'A', whereas "A+0" is
  // calculated and its digit used.
  if (TrimmedLength(rest) == 1) {
    number = std::uint8_t(rest[0]);
    return true;
  }
  float value = 0;
  if (!Evaluate(run.slot, rest, value)) return false;
  number = value >= 0 && value < 10 ? std::uint8_t('0' + std::lround(value)) : std::uint8_t(0);
  return true;
}

void Pause(ScriptRun& run, Text80 rest) {
  if (IsBlankText(rest)) {
    WaitKey();
    return;
  }
  float value = 0;
  if (!Evaluate(run.slot, rest, value)) return ScriptError(run);
  // Zero or a negative value gives no pause, because TimedPause returns at once for it.
  std::int32_t seconds = LimitedRound(value, -32767, 32767);
  TimedPause(seconds);
}

// "^" and "^^": alone, the top left corner or a cleared screen; with r,c a
// place on the screen (cleared to the end of its line); with n an output place.
void MoveCursor(ScriptRun& run, Text80 rest, bool clear) {
  TrimLeft80(rest);
  if (IsBlankText(rest)) {
    if (clear) {
      toolkit::ConsoleClearScreen();
    } else {
      toolkit::ConsoleGotoRowCol(0, 0);
    }
    return;
  }
  // The row stands before the comma and the column after it, both counted from 0: "5,10" is row 5,
  // column 10. Values outside the screen are moved to its edge.
  if (FindCharIn80(rest, ',') > 0) {
    Text80 columnText;
    SplitAt(',', columnText, rest);
    float row = 0, column = 0;
    // Both values are calculated before the cursor moves, so an error in either leaves it where it
    // was.
    if (!Evaluate(run.slot, rest, row) || !Evaluate(run.slot, columnText, column)) return ScriptError(run);
    toolkit::ConsoleGotoRowCol(LimitedRound(row, 0, kFrameRows - 1),
                               LimitedRound(column, 0, kFrameColumns - 1));
    if (clear) toolkit::ConsoleClearEol();
    return;
  }
  std::uint8_t number = 0;
  if (!AreaNumber(run, rest, number)) return ScriptError(run);
  if (clear) {
    ClearField(run.slot, 'O', number);
  } else {
    GotoMarker(run.slot, 'O', number);
  }
}

void PrintList(ScriptRun& run, const Text80& rest) {
  std::vector<Text80> list;
  int error = 0;
  // The whole list is built before anything is printed, so a failing element leaves no partial
  // output. The script then ends at this statement without the error display of ScriptError.
  if (!BuildPrintList(run.slot, rest, list, error)) {
    run.position = run.statementStart;
    run.success = false;
    run.proceed = false;
    return;
  }
  for (const Text80& element : list) {
    // Trailing blanks of an element are not printed. Blanks at the end of a quoted text survive
    // because the kLiteralEnd mark stands after them; the mark itself is skipped below.
    const int last = TrimmedLength(element);
    for (int k = 0; k < last; ++k) {
      const char c = element[std::size_t(k)];
      if (c == '\\') {
        toolkit::ConsoleNewLine();
      } else if (c != kLiteralEnd) {
        toolkit::ConsolePutChar(std::uint8_t(c));
      }
    }
  }
}

void Execute(ScriptRun& run, Text80 statement) {
  TrimLeft80(statement);
  if (IsBlankText(statement)) return;
  int after = 0;
  const Statement kind = KindOf(statement, after);
  const Text80 rest = TailFrom(statement, after);
  std::uint8_t number = 0;
  switch (kind) {
    case Statement::kStop:
      run.proceed = false;
      return;
    case Statement::kJump:
      return JumpToLabel(run, rest);
    case Statement::kCondition: {
      // EvalCondition counts from 1 and after counts from 0. In "E A>1 X=2" after is 1 and the
      // index goes in as 2; it comes back as 6, so the tail from 5 is " X=2".
      int index = after + 1;
      int error = 0;
      const bool holds = EvalCondition(run.slot, statement, index, error);
      if (error != 0) return ScriptError(run);
      // The tail may be any statement, including another condition, so "E A>1 E B>2 X=3" needs
      // both to hold. If the condition fails, the rest up to the ';' is passed over.
      if (holds) Execute(run, TailFrom(statement, index - 1));
      return;
    }
    case Statement::kShowArea:
      if (!AreaNumber(run, rest, number)) return ScriptError(run);
      return PrintMarkerArea(run.slot, number);
    case Statement::kShowAreaAtCursor:
      if (!AreaNumber(run, rest, number)) return ScriptError(run);
      return PrintBetweenMarkers(run.slot, 1, -80, 0, 'H', number, 0);
    case Statement::kPause:
      return Pause(run, rest);
    case Statement::kCursor:
      return MoveCursor(run, rest, false);
    case Statement::kCursorAndClear:
      return MoveCursor(run, rest, true);
    case Statement::kPrintList:
      return PrintList(run, rest);
    case Statement::kFormula: {
      float value = 0;
      if (!Evaluate(run.slot, statement, value)) ScriptError(run);
      return;
    }
  }
}

// A key typed while the script runs is taken; F10 stops the script.
void PollForStop(ScriptRun& run) {
  // Polled between statements, which also lets the user end a script that jumps back endlessly.
  // Keys other than F10 are lost.
  toolkit::LogicalKeyCode code = 0;
  if (toolkit::PollLogicalKey(code) != toolkit::kFalse && code == toolkit::kKeyF10) run.proceed = false;
}

bool IsOperatorChar(char c) { return c == '<' || c == '=' || c == '>'; }

// "(" ... ")" around a whole condition: the left operand opens more brackets
// than it closes and the right one closes more than it opens.
void RemoveOuterBrackets(Text80& left, Text80& right) {
  // "(A>1)" arrives as "(A" and "1)" and loses both brackets; "(A+1)>(B)" is balanced on each side
  // and stays. All tests come before the first change, so the brackets go together or not at all.
  const int rightEnd = TrimmedLength(right);
  if (left[0] != '(' || rightEnd == 0 || right[std::size_t(rightEnd - 1)] != ')') return;
  if (CountChar80(left, '(') <= CountChar80(left, ')')) return;
  if (CountChar80(right, ')') <= CountChar80(right, '(')) return;
  left[0] = ' ';
  right[std::size_t(rightEnd - 1)] = ' ';
}

// The format of a print-list element: E for the exponent form, else the
// number of decimals. False for more decimals than a line holds.
bool ReadFormat(Text80 text, int& format) {
  TrimLeft80(text);
  const std::string exponent[] = {"E", "e", cp866::Text("Е"), cp866::Text("е")};
  for (const std::string& e : exponent) {
    // Only the first character is compared, so anything after the E is ignored. The value -1
    // stands for the exponent form.
    if (text[0] == e[0]) {
      format = -1;
      return true;
    }
  }
  const int decimals = TextToInt(text);
  if (decimals > kMaxPrintDecimals) return false;
  format = decimals;
  return true;
}

}  // namespace

// On entry position is the 1-based start, with 0 taken as 1. On return it is 0 after success, else
// the start of the failing statement.
bool RunFrameScript(CourseSlot& slot, const TextPlane& plane, std::uint16_t& position) {
  const int start = std::max<int>(position, 1);
  // The values follow the order of the fields in ScriptRun, so a field added there must be matched
  // here.
  ScriptRun run{slot, plane, start, start, true, true, {}, 0, 0};
  CollectLabels(run.labels, plane, start);
  while (run.position < kScriptEnd && run.proceed) {
    Text80 statement;
    if (!ReadStatement(run, statement)) {
      ScriptError(run);
      break;
    }
    Execute(run, statement);
    // A script that has already ended does not poll, so a key typed by then is left for whatever
    // reads next.
    if (run.proceed) PollForStop(run);
  }
  position = run.success ? 0 : std::uint16_t(run.statementStart);
  return run.success;
}

void CollectLabels(std::vector<ScriptLabel>& labels, const TextPlane& plane, int position) {
  labels.clear();
  for (int p = std::max(position, 1); p < kScriptEnd; ++p) {
    if (plane[std::size_t(p - 1)] != ':') continue;
    // The name is the run of characters back to the nearest ';' or blank, or to the plane's start.
    int before = p - 1;  // 1-based; 0 is before the plane's start
    while (before >= 1 && plane[std::size_t(before - 1)] != ';' && plane[std::size_t(before - 1)] != ' ')
      --before;
    const int nameStart = before + 1;
    const int length = p - nameStart;
    ScriptLabel label;
    label.name.fill(' ');
    for (int k = 0; k < std::min(length, kLabelWidth); ++k) {
      label.name[std::size_t(k)] = char(plane[std::size_t(nameStart - 1 + k)]);
    }
    // Normally the target is the cell after the ':'. "LABELONE:" is stored as "LABELO" with its
    // target at "NE:", and ReadStatement then drops "NE" at the colon, so execution continues at
    // the same place.
    label.target = std::uint16_t(length > kLabelWidth ? nameStart + kLabelWidth : p + 1);
    labels.push_back(label);
  }
}

bool EvalCondition(CourseSlot& slot, const Text80& text, int& index, int& error) {
  error = 0;
  int i = std::max(index, 1) - 1;
  auto skipBlanks = [&] {
    while (i < kStatementWidth && text[std::size_t(i)] == ' ') ++i;
  };
  skipBlanks();
  Text80 left = BlankText80();
  // The left operand runs to the operator and may contain blanks. The right one ends at its first
  // blank, since the statement to execute follows there.
  for (int n = 0; i < kStatementWidth && !IsOperatorChar(text[std::size_t(i)]); ++i)
    left[std::size_t(n++)] = text[std::size_t(i)];
  bool less = false, equal = false, greater = false;
  // Operator characters are gathered as a set, so their order does not matter: "=>" means the same
  // as ">=".
  for (; i < kStatementWidth && IsOperatorChar(text[std::size_t(i)]); ++i) {
    const char c = text[std::size_t(i)];
    less = less || c == '<';
    equal = equal || c == '=';
    greater = greater || c == '>';
  }
  skipBlanks();
  Text80 right = BlankText80();
  for (int n = 0; i < kStatementWidth && text[std::size_t(i)] != ' '; ++i)
    right[std::size_t(n++)] = text[std::size_t(i)];
  index = i + 1;
  RemoveOuterBrackets(left, right);

  const int set = (less ? 1 : 0) | (equal ? 2 : 0) | (greater ? 4 : 0);
  // No operator at all (0) or all three characters (7) makes the condition false without an error,
  // and neither operand is evaluated.
  if (set != 1 && set != 2 && set != 4 && set != 6 && set != 3 && set != 5) return false;

  float a = 0, b = 0;
  int position = 0;
  EvalFormula(slot.variables, left, a, error, position);
  if (error != 0) return false;
  EvalFormula(slot.variables, right, b, error, position);
  if (error != 0) return false;
  switch (set) {
    case 4:
      return a > b;
    case 1:
      return a < b;
    case 2:
      // The comparison is exact, with no tolerance for rounding in calculated values.
      return a == b;
    case 6:
      return a >= b;
    case 3:
      return a <= b;
    default:
      return a != b;  // < and >
  }
}

bool BuildPrintList(CourseSlot& slot, Text80 text, std::vector<Text80>& list, int& error) {
  list.clear();
  error = 0;
  if (IsBlankText(text)) return false;
  // The format carries over to later elements until another is given: "A|2,B" prints both values
  // with 2 decimals.
  int format = -1;
  while (!IsBlankText(text)) {
    TrimLeft80(text);
    Text80 tail = BlankText80();
    if (text[0] == '"') {
      // The opening quote is blanked first, so the search finds the closing one. Its place is kept
      // before SplitAt erases it, and the end mark is put there. Without a closing quote the rest
      // of the line is the text and gets no mark.
      text[0] = ' ';
      const int close = FindCharIn80(text, '"');
      SplitAt('"', tail, text);
      if (close > 0) text[std::size_t(close - 1)] = kLiteralEnd;
      list.push_back(text);
    } else {
      // The comma is split off before the '|', so a format belongs to its own element. A comma
      // after a quoted text yields a blank element, which prints nothing.
      SplitAt(',', tail, text);
      Text80 formatText;
      SplitAt('|', formatText, text);
      if (!IsBlankText(formatText) && !ReadFormat(formatText, format)) {
        error = kErrorNumberRange;
        return false;
      }
      Text80 element = BlankText80();
      if (!IsBlankText(text)) {
        float value = 0;
        int position = 0;
        EvalFormula(slot.variables, text, value, error, position);
        if (error != 0) return false;
        RealToText(value, element, format);
      }
      list.push_back(element);
    }
    text = tail;
  }
  return true;
}

// The argument is also the result: it is unchanged when the time runs out and becomes the negated
// key code when Esc or F10 ends the pause. Other keys typed meanwhile are taken and lost.
void TimedPause(std::int32_t& seconds) {
  if (seconds <= 0) return;
  TimeStampRecord start;
  TimeStamp(start);
  for (;;) {
    std::int32_t elapsed = 0;
    ElapsedSeconds(start, elapsed);
    if (elapsed >= seconds) return;
    toolkit::LogicalKeyCode code = 0;
    if (toolkit::PollLogicalKey(code) != toolkit::kFalse &&
        (code == toolkit::kKeyEsc || code == toolkit::kKeyF10)) {
      seconds = -std::int32_t(code);
      return;
    }
  }
}

FormulaErrorScreen FormulaErrorScreenOf(CourseSlot& slot) {
  // Both functions keep a reference to the slot, so the screen must not be used after the slot is
  // gone.
  FormulaErrorScreen screen;
  screen.gotoOutputMarker = [&slot](char number) { GotoMarker(slot, 'O', std::uint8_t(number)); };
  screen.systemFrameLine = [&slot](int frame, int line) {
    CourseSlot& first = FirstSlot(slot);
    // This moves the first slot to the system frame and leaves it there.
    GotoFrame(first, first.systemSection, frame);
    LoadFrame(first);
    first.streamBuffer.reset();
    Text80 text = BlankText80();
    if (first.textPlane && line >= 1 && line <= kFrameRows) {
      std::copy_n(first.textPlane->begin() + (line - 1) * kFrameColumns, kFrameColumns, text.begin());
    }
    return text;
  };
  return screen;
}

void ShowFormulaError(CourseSlot& slot, int error, int position) {
  ShowFormulaError(FormulaErrorScreenOf(slot), error, position);
}

// Counts from 0 and moves the tail to the front, filled up with blanks. A start at or past the end
// gives a blank text, so callers need no check of their own.
Text80 TailFrom(const Text80& text, int from) {
  Text80 tail = BlankText80();
  if (from < 0) from = 0;
  if (from < kStatementWidth) std::copy(text.begin() + from, text.end(), tail.begin());
  return tail;
}

int LimitedRound(float value, int least, int greatest) {
  // Written as a negated test so that a value that is not a number also gives the lower limit.
  // Both limits are checked before rounding, which keeps the result within int.
  if (!(value >= float(least))) return least;
  if (value > float(greatest)) return greatest;
  return int(std::lround(value));
}

// The result counts from 1, with 0 for not found. It therefore also serves as the 0-based index
// just after the character, as SplitAt uses it.
int FindCharIn80(const Text80& text, char character) {
  for (int k = 0; k < kStatementWidth; ++k) {
    if (text[std::size_t(k)] == character) return k + 1;
  }
  return 0;
}

void TrimLeft80(Text80& text) {
  int first = 0;
  while (first < kStatementWidth && text[std::size_t(first)] == ' ') ++first;
  text = TailFrom(text, first);
}

void Blank80(Text80& text) { text = BlankText80(); }

// Splitting "5,10" at the comma leaves "5" in text and "10" in tail, and the comma is in neither.
// If the character is missing, text stays whole and tail is blank. The two must be different
// objects, because tail is overwritten first.
void SplitAt(char character, Text80& tail, Text80& text) {
  const int at = FindCharIn80(text, character);
  tail = BlankText80();
  if (at == 0) return;
  tail = TailFrom(text, at);
  std::fill(text.begin() + (at - 1), text.end(), ' ');
}

bool IsBlankText(const Text80& text) { return TrimmedLength(text) == 0; }

int CountChar80(const Text80& text, char character) {
  return int(std::count(text.begin(), text.end(), character));
}

}  // namespace shell
