// Frame rendering from a real start-up: verant's start-up with the demo's
// start-up file and course, then frame 1 of section FUZZ is shown with the
// input as its stream (header, branch table, planes, colours, picture),
// written over the frame's blocks in the course file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "course_slot.h"
#include "entry.h"
#include "frame_render.h"
#include "stand_in.h"

namespace {

struct Target {
  shell::CourseSlot* slot = nullptr;
  std::vector<int> blocks;  // the chain of frame FUZZ 1
  int file = -1;            // the course file, for writing the input into it
};

shell::EntryName FuzzSection() {
  shell::EntryName name;
  std::copy_n(fuzz::kFuzzSection, name.size(), name.begin());
  return name;
}

Target& TheTarget() {
  static Target target = [] {
    Target t;
    fuzz::BootStandIn();
    shell::ShellGlobals& shell = shell::TheShell();
    try {
      shell::ShellStartup(shell::kModuleName, shell.slotTable, shell.slotTable.count);
    } catch (const fuzz::ProgramExit& exit) {
      std::fprintf(stderr, "exit code %d\n", exit.code);
      fuzz::Broken("the demo start-up did not start");
    }
    t.slot = shell.slotTable.slots[0];
    shell::GotoFrame(*t.slot, FuzzSection(), 1, 0);
    for (int block = t.slot->frameBlock; block > 0 && t.blocks.size() < 64;
         block = shell::NextBlock(t.slot->container, block))
      t.blocks.push_back(block);
    t.file = ::open((fuzz::WorkFolder() / "DEMO.VRX").c_str(), O_WRONLY | O_CLOEXEC);
    if (t.file < 0 || t.blocks.empty()) fuzz::Broken("the fuzz frame is not in the course");
    return t;
  }();
  return target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Target& t = TheTarget();
  for (std::size_t i = 0; i < t.blocks.size(); ++i) {
    shell::RecordBuffer record{};
    std::size_t from = i * shell::kRecordBytes;
    if (from < size)
      std::copy_n(data + from, std::min<std::size_t>(shell::kRecordBytes, size - from), record.begin());
    if (::pwrite(t.file, record.data(), record.size(), off_t(t.blocks[i]) * shell::kRecordBytes) !=
        shell::kRecordBytes)
      fuzz::Broken("the course file could not be written");
  }
  t.slot->frameLoaded = 0;
  try {
    shell::GotoFrame(*t.slot, FuzzSection(), 1, 1);
  } catch (const fuzz::ProgramExit& e) {
    if (std::getenv("FUZZ_DEBUG")) std::fprintf(stderr, "exit %d\n", e.code);
  }
  return 0;
}
