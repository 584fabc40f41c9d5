#include <cstdlib>

#include "calclib.h"
#include "console.h"

namespace calclib {

void EXIT() {
  WAIT(2, 2);
  SETCOL(0);
  PLI("\x1b[2J", 1, 1, "$", "$");
  PROM(1, " ");  // the stop message
  CurrentConsole().End(0);
  std::abort();  // End never returns
}

}  // namespace calclib
