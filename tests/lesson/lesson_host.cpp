// A stand-in for verant's main body while its remaining steps are wired in:
// the start-up, the system section, the saved-state restore, the lessons
// and the shutdown, in the order the program runs them.
#include <algorithm>

#include "course_slot.h"
#include "entry.h"
#include "lesson.h"
#include "pc/machine.h"
#include "registration.h"
#include "saved_state.h"
#include "toolkit/console.h"

int main(int argc, char** argv) {
  using namespace shell;
  pc::Boot(argc, argv);
  ShellGlobals& shell = TheShell();
  ShellStartup(kModuleName, shell.slotTable, shell.slotTable.count);
  CourseSlot& first = *shell.slotTable.slots[0];
  CourseSlot& lesson = *shell.slotTable.slots[std::size_t(std::max<int>(shell.slotTable.count, 1) - 1)];
  const std::uint16_t startFrame = lesson.currentFrame;
  GotoFrame(first, first.systemSection, 1, 0);
  if (&lesson == &first) {
    lesson.sectionName = lesson.startSection;
    lesson.currentFrame = startFrame;
    lesson.sectionHeaderState = 0;  // the buffer holds the system section now
  }
  bool keep = false;
  if (shell.optionLetters['C' - 'A'] != 0) {
    lesson.runState = kEnded;
  } else {
    const bool optionN = shell.optionLetters['N' - 'A'] != 0;
    const bool startFlag = std::any_of(lesson.startSection.begin(), lesson.startSection.end(), [](char c) { return c != ' '; });
    AllocateFrameBuffers(lesson);
    SavedStateOf(lesson);
    if (!optionN) {
      if (!lesson.record0) lesson.record0 = std::make_unique<RecordBuffer>();
      SavedStateRecord state = BlankSavedState();
      if (ReadSavedState(lesson.container, *lesson.record0, state)) {
        lesson.runState = kResumed;
        EncodeSavedState(state, *lesson.savedState);
        lesson.sectionName = state.currentSection;
        lesson.currentFrame = std::uint16_t(state.currentFrame);
        lesson.variables = state.variables;
      }
    }
    for (;;) {
      if (RunLesson(lesson, 2, startFlag) == LessonOutcome::kResumeRefused) {
        keep = true;
        break;
      }
      if (lesson.runState == kEnded || lesson.runState == kStopped || startFlag) break;
    }
  }
  ShutdownShell(lesson, keep);
  toolkit::RestoreTextMode();
  ExitProgram(0);
}
