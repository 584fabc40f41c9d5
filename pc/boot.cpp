// Start and end of a program on the stand-in PC.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "child_programs.h"
#include "cp866.h"
#include "frontend.h"
#include "frontends/window.h"
#include "headless.h"
#include "machine.h"
#include "services.h"
#include "terminal.h"

namespace pc {

namespace {

constexpr int kSettingsExitCode = 2;

[[noreturn]] void BadSetting(const char* program, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", program, what.c_str());
  std::exit(kSettingsExitCode);
}

}  // namespace

// The order matters: the machine is powered on with the settings, then takes over a parent's
// memory if there is one, and only then receives its command tail, so the tail lands in the memory
// the program will use. A bad setting ends the process with code 2 before any later step.
void Boot(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : "program";
  std::string error;
  Settings settings = SettingsFromEnvironment(error);
  if (!error.empty()) BadSetting(program, error);

  Machine& m = TheMachine();
  m.PowerOn(settings);
  // A program started by a program on the stand-in runs on the same PC: the
  // parent's first megabyte, as the parent left it.
  if (!AttachParentMemory(m, error) && !error.empty()) BadSetting(program, error);

  std::string tail;
  // argv[0] is left out and the rest joined by single spaces, so the arguments "a" and "b" give
  // the same tail as one argument "a b".
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  if (!m.SetCommandTail(cp866::FromUtf8(tail)))
    std::fprintf(stderr, "%s: the command line is longer than 126 characters; the rest is left out\n",
                 program);

  switch (settings.frontend) {
    case FrontendKind::Headless: {
      KeyScript script;
      if (!ParseKeyScript(settings.keys, script, error)) BadSetting(program, error);
      auto headless =
          std::make_unique<HeadlessFrontend>(std::move(script), settings.screenFile, settings.clockStart);
      headless->WritePicturesTo(settings.picturesFolder);
      headless->SayWhenNoScript(program);
      // The machine is given a front end only after it has opened, so Exit never closes one that
      // failed to open.
      if (!headless->Open(error)) BadSetting(program, error);
      headless->Attach(m);
      m.SetFrontend(std::move(headless));
      break;
    }
    case FrontendKind::Terminal: {
      auto terminal = std::make_unique<TerminalFrontend>(settings.mouse);
      if (!terminal->Open(error)) BadSetting(program, error);
      m.SetFrontend(std::move(terminal));
      break;
    }
    case FrontendKind::Window: {
      auto window = OpenWindowFrontend(program, error);
      if (!window) BadSetting(program, error);
      m.SetFrontend(std::move(window));
      break;
    }
  }
}

void Exit(int code) {
  static bool exiting = false;
  Machine& m = TheMachine();
  if (!exiting) {
    // Set before the closing calls, so an Exit made from inside them goes straight to std::exit
    // instead of closing everything twice.
    exiting = true;
    if (m.frontend()) m.frontend()->Close(m, code);
    CloseAllDosFiles(m);
  }
  // Only the low byte is kept: 256 ends as 0, and -1 as 255.
  std::exit(code & 0xFF);
}

}  // namespace pc
