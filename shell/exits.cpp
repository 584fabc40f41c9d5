// The program's exits and the run-time error hook.
#include "exits.h"

#include <string>

#include "field_editor.h"
#include "pc/machine.h"
#include "toolkit/console.h"

namespace shell {

void RunTimeErrorHook(int code) {
  static bool reporting = false;
  if (reporting) ExitProgram(code);  // an error while reporting one ends at once
  reporting = true;
  toolkit::ConsoleClearScreen();
  for (char c : "/" + std::to_string(code) + "/") toolkit::ConsolePutChar(std::uint8_t(c));
  toolkit::ConsoleNewLine();
  WaitKey();
  ExitProgram(code);
}

void ExitProgram(int code) { pc::Exit(code); }

void FatalExit(int code) { ExitProgram(code); }

}  // namespace shell
