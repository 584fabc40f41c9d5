// field_probe: runs one field edit or one bounded-integer dialog on the
// stand-in PC, so the tests can type into it with a key script and read
// the screen it leaves.
//
//   field_probe RESULT field OPTIONS WIDTH MODE LIMIT ROW COLUMN [TEXT [CURSOR]]
//   field_probe RESULT integer LEAST GREATEST VALUE MODE ROW COLUMN
//
// Numbers may be written in hex (0x22). The field starts at ROW, COLUMN
// (from 0) after the screen is cleared; a '|' marks the column just after
// a field narrower than the rest of the line. The results go to the host
// file RESULT, one "name=value" a line; the field text is written as UTF-8
// between two '|'.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "cp866.h"
#include "pc/machine.h"
#include "shell/field_editor.h"
#include "toolkit/console.h"
#include "toolkit/kernel.h"

namespace {

long Number(const char* text) { return std::strtol(text, nullptr, 0); }

void Usage() {
  std::fprintf(stderr,
               "usage: field_probe RESULT field OPTIONS WIDTH MODE LIMIT ROW COLUMN [TEXT [CURSOR]]\n"
               "       field_probe RESULT integer LEAST GREATEST VALUE MODE ROW COLUMN\n");
  std::exit(2);
}

std::string ConsoleCursor() {
  std::uint16_t word = pc::TheMachine().ReadWord(pc::kBiosDataSeg, 0x50);
  return std::to_string(word >> 8) + "," + std::to_string(word & 0xFF);
}

void StartAt(int row, int column, int width) {
  toolkit::SetVideoMode(3);
  toolkit::ConsoleClearScreen();
  if (width > 0 && column + width < 80) {
    toolkit::ConsoleGotoRowCol(row, column + width);
    toolkit::ConsolePutChar('|');
  }
  toolkit::ConsoleGotoRowCol(row, column);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) Usage();
  const std::string resultFile = argv[1];
  const std::string kind = argv[2];
  std::ofstream result(resultFile);

  if (kind == "field" && argc >= 9) {
    shell::FieldControl control;
    control.options = std::uint8_t(Number(argv[3]));
    control.width = std::int16_t(Number(argv[4]));
    control.exitKey = std::int16_t(Number(argv[5]));
    control.limit = std::int32_t(Number(argv[6]));
    shell::Text80 text = shell::BlankText80();
    if (argc >= 10) {
      std::string given = cp866::FromUtf8(argv[9]);
      for (std::size_t i = 0; i < given.size() && i < text.size(); ++i) text[i] = given[i];
    }
    if (argc >= 11) control.cursor = std::int16_t(Number(argv[10]));
    pc::Boot(1, argv);
    StartAt(int(Number(argv[7])), int(Number(argv[8])), control.width);
    shell::EditField(&control, text);
    result << "text=|" << cp866::ToUtf8(std::string(text.data(), text.size())) << "|\n"
           << "exit=" << control.exitKey << "\n"
           << "length=" << control.length << "\n"
           << "cursor=" << control.cursor << "\n"
           << "options=" << int(control.options) << "\n"
           << "elapsed=" << control.elapsed << "\n"
           << "console=" << ConsoleCursor() << "\n";
  } else if (kind == "integer" && argc >= 9) {
    std::int16_t value = std::int16_t(Number(argv[5]));
    std::int16_t key = std::int16_t(Number(argv[6]));
    pc::Boot(1, argv);
    StartAt(int(Number(argv[7])), int(Number(argv[8])), 6);
    shell::ReadBoundedInteger(std::int16_t(Number(argv[3])), std::int16_t(Number(argv[4])), value, key);
    result << "value=" << value << "\n"
           << "exit=" << key << "\n"
           << "beeps=" << pc::TheMachine().speakerLog().size() << "\n";
  } else {
    Usage();
  }
  result.close();
  pc::Exit(0);
}
