// The field editor and the small input dialogs of the shell.
#pragma once

namespace shell {

// Waits for one key and discards it.
void WaitKey();

}  // namespace shell
