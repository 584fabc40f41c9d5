// Opens the course slots as verant does and shows the course password
// screen once, so that a test can type on it.
#include "course_slot.h"
#include "frame_loader.h"
#include "entry.h"
#include "pc/machine.h"
#include "registration.h"

int main(int argc, char** argv) {
  using namespace shell;
  pc::Boot(argc, argv);
  ShellGlobals& shell = TheShell();
  ShellStartup(kModuleName, shell.slotTable, shell.slotTable.count);
  CourseSlot& first = *shell.slotTable.slots[0];
  GotoFrame(first, first.systemSection, 1);
  ChangePassword(first);
  ShutdownShell(first, true);
  ExitProgram(0);
}
