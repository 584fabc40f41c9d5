// The field editor and the small input dialogs.
#include "field_editor.h"

#include "toolkit/keys.h"

namespace shell {

void WaitKey() {
  toolkit::LogicalKeyCode code;
  toolkit::WaitLogicalKey(code);
}

}  // namespace shell
