// The calculator.
#include "calculator.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "field_editor.h"
#include "formula.h"
#include "frame_loader.h"
#include "frame_markers.h"
#include "frame_render.h"
#include "frame_script.h"
#include "number_text.h"
#include "toolkit/console.h"
#include "toolkit/keys.h"

namespace shell {

namespace {

constexpr int kHelpFrame = 23;
constexpr int kWorkingFrame = 70;
constexpr int kVariableM = 'M' - 'A';
constexpr int kExponentForm = -1;
constexpr int kResultWidth = 14;
constexpr int kFormatWidth = 2;
constexpr int kMaxFormat = 80;
constexpr std::uint8_t kFormulaOptions = kFieldKeepText | kFieldCursorHome;  // 28h

// What the calculator shows while it runs.
struct DisplayState {
  float result = 0;  // M
  std::int16_t format = kExponentForm;
  std::int16_t listFormat = kExponentForm;  // the format, at most the list width - 1
  std::int16_t nextRow = 1;
  bool errorShown = false;
};

// The list area between the corners O/V and O/E of the working frame.
struct ListArea {
  bool found = false;
  int topRow = 0, leftColumn = 0;  // of marker V
  int rows = 0, columns = 0;
};

void WriteText(std::string_view text) {
  for (char c : text) toolkit::ConsolePutChar(std::uint8_t(c));
}

std::string_view Trimmed(const Text80& text) {
  return std::string_view(text.data(), std::size_t(TrimmedLength(text)));
}

// The cursor at the marker; false (the cursor stays) when the frame has none.
bool AtMarker(CourseSlot& system, std::uint8_t kind, std::uint8_t number, Marker*& marker) {
  int position = 0;
  if (!FindMarker(system, kind, number, marker, position)) return false;
  toolkit::ConsoleGotoRowCol(marker->row, marker->column);
  return true;
}

void ShowSystemFrame(CourseSlot& system, int n) { GotoFrame(system, system.systemSection, n, 1); }

ListArea FindListArea(CourseSlot& system) {
  ListArea area;
  Marker* v = nullptr;
  Marker* e = nullptr;
  int position = 0;
  if (!FindMarker(system, 'O', 'V', v, position) || !FindMarker(system, 'O', 'E', e, position)) return area;
  area.topRow = v->row;
  area.leftColumn = v->column;
  area.rows = e->row - v->row;
  area.columns = e->column - v->column;
  area.found = area.rows > 0 && area.columns > 0;
  return area;
}

std::int16_t LimitedListFormat(std::int16_t format, const ListArea& area) {
  if (format < 0 || !area.found) return format;
  return std::int16_t(std::min<int>(format, area.columns - 1));
}

// The format field read at marker I/1: 'E' or 'e' first is the exponent
// form, else the number in it; a number outside the limits beeps and is
// asked again. Another end key than Enter keeps the format.
void ReadFormatField(Text80& text, std::int16_t minimum, std::int16_t maximum, std::int16_t& format,
                     std::int16_t& key, CourseSlot& system) {
  for (;;) {
    Marker* marker = nullptr;
    if (!AtMarker(system, 'I', '1', marker)) {
      key = toolkit::kKeyEsc;
      return;
    }
    FieldControl control;
    control.options = kFormulaOptions;
    control.width = kFormatWidth;
    control.exitKey = kEndOnSpecial;
    EditField(&control, text);
    key = control.exitKey;
    if (key != toolkit::kKeyEnter && key != toolkit::kKeyCtrlJ) return;
    if (text[0] == 'E' || text[0] == 'e') {
      format = kExponentForm;
      return;
    }
    const std::int16_t value = TextToInt(text);
    if (value >= minimum && value <= maximum) {
      format = value;
      return;
    }
    toolkit::Beep();
    text = BlankText80();
  }
}

// M at the result place and the format in its field; with mode 'M' a new
// format is read.
void ShowCalculatorState(CourseSlot& system, DisplayState& state, char mode) {
  Marker* marker = nullptr;
  SetFrameColours(system);
  if (AtMarker(system, 'O', 'M', marker)) {
    toolkit::ConsoleBlanks(kResultWidth);
    toolkit::ConsoleGotoRowCol(marker->row, marker->column);
    Text80 value = BlankText80();
    RealToText(state.result, value, kExponentForm);
    WriteText(Trimmed(value));
  }
  Text80 field = BlankText80();
  if (state.format == kExponentForm) {
    field[0] = 'E';
  } else {
    int position = 1;
    IntToText(position, state.format, field);
  }
  if (AtMarker(system, 'I', '1', marker)) {
    toolkit::ConsoleBlanks(kFormatWidth);
    toolkit::ConsoleGotoRowCol(marker->row, marker->column);
    WriteText(std::string_view(field.data(), kFormatWidth));
  }
  if (mode != 'M') return;
  std::int16_t key = 0;
  ReadFormatField(field, 0, kMaxFormat, state.format, key, system);
  SetFrameColours(system);
  if (AtMarker(system, 'I', '1', marker)) {
    toolkit::ConsoleBlanks(kFormatWidth);
    toolkit::ConsoleGotoRowCol(marker->row, marker->column);
    if (state.format == kExponentForm) {
      WriteText("E");
    } else {
      Text80 digits = BlankText80();
      int position = 1;
      IntToText(position, state.format, digits);
      WriteText(Trimmed(digits));
    }
  }
}

// Blanks over the cells of rows first to last, columns first to last.
void ClearRect(int firstRow, int firstColumn, int lastRow, int lastColumn) {
  for (int row = firstRow; row <= lastRow; ++row) {
    toolkit::ConsoleGotoRowCol(row, firstColumn);
    toolkit::ConsoleBlanks(lastColumn - firstColumn + 1);
  }
}

// M, or every variable A to Z, as the next lines of the list; a full list
// shows text area H/P, waits for a key and starts again at its first row.
void ListVariables(CourseSlot& system, const FormulaVariables& variables, bool all, DisplayState& state,
                   const ListArea& area) {
  if (!area.found) return;
  for (int letter = 0; letter < 26; ++letter) {
    if (!all && letter != kVariableM) continue;
    SetFrameColours(system);
    if (state.nextRow > area.rows) {
      PrintMarkerArea(system, 'P');
      WaitKey();
      ClearField(system, 'H', 'P');
      SetFrameColours(system);
      ClearRect(area.topRow + 1, area.leftColumn + 1, area.topRow + area.rows,
                area.leftColumn + area.columns);
      state.nextRow = 1;
    }
    const int column = area.leftColumn + 1;
    toolkit::ConsoleGotoRowCol(area.topRow + state.nextRow, column);
    ++state.nextRow;
    Text80 value = BlankText80();
    RealToText(variables[std::size_t(letter)], value, state.listFormat);
    std::string line;
    if (all) line = std::string(1, char('A' + letter)) + "=";
    line += Trimmed(value);
    // Up to the screen's last column: a longer value would run into the next row.
    line.resize(std::min<std::size_t>(line.size(), std::size_t(std::max(kFrameColumns - column, 0))));
    WriteText(line);
  }
}

void ShowWorkingFrame(CourseSlot& system, DisplayState& state, ListArea& area) {
  ShowSystemFrame(system, kWorkingFrame);
  ShowCalculatorState(system, state, 'S');
  area = FindListArea(system);
}

void ShowCalculatorHelp(CourseSlot& system) { ShowSystemFrame(system, kHelpFrame); }

// Both error lines blank again.
void ClearErrorLines(CourseSlot& system) {
  Marker* marker = nullptr;
  SetFrameColours(system);
  for (std::uint8_t number : {std::uint8_t('I'), std::uint8_t('O')}) {
    if (AtMarker(system, 'O', number, marker)) toolkit::ConsoleBlanks(kFrameColumns - marker->column);
  }
}

}  // namespace

void CalculatorScreen(CourseSlot& lessonSlot, std::int16_t& used) {
  CourseSlot& system = FirstSlot(lessonSlot);
  // With one course file the system frames are shown in the lesson's slot.
  const KeptSlotFrame keepSystem(system);
  if (!lessonSlot.fieldControl) lessonSlot.fieldControl = std::make_shared<FieldControl>();
  FieldControl& control = *lessonSlot.fieldControl;
  control.width = kFrameColumns;
  control.options = kFormulaOptions;
  Text80 formula = BlankText80();
  FormulaVariables& variables = lessonSlot.variables;
  DisplayState state;
  state.result = variables[kVariableM];

  ShowCalculatorHelp(system);
  WaitKey();
  used = 1;
  toolkit::ConsoleClearScreen();
  ListArea area;
  ShowWorkingFrame(system, state, area);
  for (;;) {
    Marker* marker = nullptr;
    SetFrameColours(system);
    if (!AtMarker(system, 'I', 'I', marker)) toolkit::ConsoleGotoRowCol(0, 0);
    control.exitKey = kEndOnSpecial;
    toolkit::ConsoleNormalCursor();
    EditField(&control, formula);
    const std::int16_t key = control.exitKey;
    if (key == toolkit::kKeyEsc || key == toolkit::kKeyCtrlC) break;
    if (key == toolkit::kKeyF2) {
      ShowCalculatorHelp(system);
      WaitKey();
      toolkit::ConsoleClearScreen();
      ShowWorkingFrame(system, state, area);
      continue;
    }
    if (key == toolkit::kKeyF1) {
      ShowCalculatorState(system, state, 'M');
      state.listFormat = LimitedListFormat(state.format, area);
      continue;
    }
    if (key == toolkit::kKeyF3) {
      ListVariables(system, variables, true, state, area);
      continue;
    }
    if (key != toolkit::kKeyEnter) continue;
    if (TrimmedLength(formula) > 0) {
      float value = 0;
      int error = 0, position = 0;
      EvalFormula(variables, formula, value, error, position);
      if (error != 0) {
        ShowFormulaError(system, error, position);
        ShowSystemFrame(system, kWorkingFrame);
        state.errorShown = true;
      } else {
        if (state.errorShown) ClearErrorLines(system);
        state.errorShown = false;
        state.result = value;
        variables[kVariableM] = value;
        ListVariables(system, variables, false, state, area);
      }
    }
    ShowCalculatorState(system, state, 'S');
    area = FindListArea(system);
  }
  toolkit::ConsoleHideCursor();
}

}  // namespace shell
