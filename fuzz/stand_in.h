// The stand-in PC for the fuzz targets that run shell code on it: headless,
// no key to read (a key wait ends in ProgramExit), in the work folder, which
// is drive C: and holds the demo's start-up file and a course built from the
// demo's description with a section FUZZ whose frame 1 is a long chain.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "coursebuild.h"
#include "fuzz_support.h"
#include "pc/machine.h"

namespace fuzz {

inline constexpr char kFuzzSection[] = "FUZZ    ";

inline void BootStandIn() {
  static bool booted = false;
  if (booted) return;
  booted = true;
  const std::filesystem::path& folder = WorkFolder();
  WriteFile(folder / "VERANT.SYS", ReadFile(std::filesystem::path(DEMO_DIR) / "VERANT.SYS"));
  std::string description = ReadFile(std::filesystem::path(DEMO_DIR) / "demo.course");
  description += "\nsection FUZZ\n  frame 1\n    mode 1\n    pad 3000\n    |  FUZZ\n";
  std::vector<std::uint8_t> course = coursebuild::BuildCourse(coursebuild::ParseDescription(description));
  WriteFile(folder / "DEMO.VRX", std::string(course.begin(), course.end()));
  if (::chdir(folder.c_str()) != 0) std::abort();
  ::setenv("PC_FRONTEND", "headless", 1);
  // The keys the demo's start-up file waits for.
  ::setenv("PC_KEYS", "Enter\nEnter\nEnter\nEnter", 1);
  ::setenv("PC_STRICT", "0", 1);
  ::unsetenv("PC_SCREEN");
  for (char letter = 'A'; letter <= 'Z'; ++letter) ::unsetenv((std::string("PC_DRIVE_") + letter).c_str());
  char name[] = "verant";
  char* argv[] = {name, nullptr};
  pc::Boot(1, argv);
}

}  // namespace fuzz
