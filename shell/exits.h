// The exits of the training program: its exit codes, the normal and the
// fatal exit, and the hook that turns a run-time error into its message
// and exit code. Every part of the shell may end the program through here.
#pragma once

namespace shell {

// Exit codes of verant (a stopped run ends with the integer part of
// variable R, see saved_state.h).
constexpr int kExitNoFreeRecord = 33;          // no free record for the saved state
constexpr int kExitSectionMissing = 100;       // a section GotoFrame is asked for is not there
constexpr int kExitFrameMissing = 101;         // that section lacks the frame
constexpr int kExitCourseFileNotOpened = 102;  // a course file cannot be opened (Esc, Ctrl-C, none named)
constexpr int kExitNoFileChosen = 103;         // the file list of a course slot was left without a choice
constexpr int kExitStartupFileNotFound = 104;  // the start-up file cannot be opened

// Run-time error codes, reported as "/code/" and used as the exit code.
constexpr int kRunTimeDivisionByZero = 200;   // arithmetic fault (SIGFPE)
constexpr int kRunTimeRangeError = 201;       // out_of_range, length_error
constexpr int kRunTimeHeapOverflow = 203;     // bad_alloc
constexpr int kRunTimeAccessViolation = 216;  // SIGSEGV, SIGBUS
constexpr int kRunTimeUnhandled = 217;        // any other exception

// Clears the screen, shows "/code/", waits for a key and ends with the code.
[[noreturn]] void RunTimeErrorHook(int code);
// Ends the process with the exit code (open DOS handles are closed).
[[noreturn]] void ExitProgram(int code);
// ExitProgram for the start-up's and the frame loader's fatal errors.
[[noreturn]] void FatalExit(int code);

}  // namespace shell
