// verant: the training program.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <iterator>
#include <exception>
#include <new>
#include <stdexcept>

#include "entry.h"
#include "registration.h"
#include "pc/machine.h"

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE};
struct sigaction previousActions[sizeof kFatalSignals / sizeof kFatalSignals[0]];

// A fatal signal in the program's own logic is a run-time error: it is
// reported and ends the program with its code. The handler that was there
// before (the stand-in's, which restores the terminal) takes a second fault.
void OnFatalSignal(int signal) {
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &previousActions[i], nullptr);
  shell::RunTimeErrorHook(signal == SIGFPE ? shell::kRunTimeDivisionByZero : shell::kRunTimeAccessViolation);
}

void InstallRunTimeErrorHook() {
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &action, &previousActions[i]);
}

}  // namespace

int main(int argc, char** argv) {
  // verant's own setting, refused before the screen is taken, as the
  // stand-in refuses its settings.
  constexpr int kSettingsExitCode = 2;
  std::uint8_t key = 0;
  if (!shell::ReadPasswordKey(key)) {
    std::fprintf(stderr,
                 "%s: VERANT_PASSWORD_KEY must be a number from 0 to 255 (decimal or 0x-hex), not \"%s\"\n",
                 argc > 0 ? argv[0] : "verant", std::getenv("VERANT_PASSWORD_KEY"));
    return kSettingsExitCode;
  }
  shell::Password statistics{};
  if (!shell::ReadStatisticsPassword(statistics)) {
    std::fprintf(stderr, "%s: VERANT_STAT_PASSWORD must be 1 to 8 characters, not all blank, not \"%s\"\n",
                 argc > 0 ? argv[0] : "verant", std::getenv("VERANT_STAT_PASSWORD"));
    return kSettingsExitCode;
  }
  pc::Boot(argc, argv);
  InstallRunTimeErrorHook();
  try {
    shell::ShellMain();
  } catch (const std::bad_alloc&) {
    shell::RunTimeErrorHook(shell::kRunTimeHeapOverflow);
  } catch (const std::out_of_range&) {
    shell::RunTimeErrorHook(shell::kRunTimeRangeError);
  } catch (const std::length_error&) {
    shell::RunTimeErrorHook(shell::kRunTimeRangeError);
  } catch (...) {
    shell::RunTimeErrorHook(shell::kRunTimeUnhandled);
  }
}
