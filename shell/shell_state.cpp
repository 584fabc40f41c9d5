// The training shell's own state.
#include "shell_state.h"

namespace shell {

ShellGlobals& TheShell() {
  static ShellGlobals globals;
  return globals;
}

}  // namespace shell
