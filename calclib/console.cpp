/*
 * Holds the library's shared state in one function-local static, built on first use, and looks the
 * console up at each call, so UseConsole acts from the next call on.
 */
#include "console.h"

#include <cstdlib>

#include "library_state.h"

namespace calclib {

Console& StandardConsole();  // terminal_console.cpp

LibraryState& State() {
  static LibraryState state;
  return state;
}

Console& CurrentConsole() {
  Console* console = State().console;
  return console ? *console : StandardConsole();
}

void UseConsole(Console* console) { State().console = console; }

std::int32_t& PliFirstOutput() { return State().pliFirstOutput; }

void EndOnFailure() {
  CurrentConsole().End(1);
  std::abort();  // End never returns
}

}  // namespace calclib
