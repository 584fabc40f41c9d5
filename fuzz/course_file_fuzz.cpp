// The course-file loader and the frame decoder: any bytes as a course file;
// its allocation table and directory are read, and of every section (the
// first eight) the header and its frames (the first sixteen in all) are
// loaded, planes and branch table included. Reading never changes the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "container.h"
#include "course_slot.h"
#include "frame_loader.h"
#include "stand_in.h"

namespace {

void LoadFrames(shell::CourseSlot& slot) {
  using namespace shell;
  ContainerState& c = slot.container;
  c.tableBlocks = c.recordCount;
  if (AllocationTable(c, kLoadTable) != kRecordDone) return;
  FindFirstDirectoryBlock(c);
  RestartDirectoryWalk(c);
  slot.sectionHeader = std::make_unique<RecordBuffer>();
  int sections = 0;
  int frames = 0;
  DirectoryEntry entry;
  for (int step = 0; step < 512 && sections < 8; ++step) {
    if (DirectoryOp(c, kNextEntry, entry) != kDirectoryDone) break;
    if (entry.status != kEntryInUse) continue;
    ++sections;
    if (RecordIO(c, kReadRecord, *slot.sectionHeader, entry.firstBlock) != kRecordDone) continue;
    for (int n = 1; n <= kFrameCount && frames < 16; ++n) {
      int block = SectionFrameBlock(*slot.sectionHeader, n);
      if (block == 0) continue;
      ++frames;
      slot.frameBlock = std::int16_t(block);
      LoadFrame(slot);
      UnpackBranchTable(slot);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::BootStandIn();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path path = fuzz::WorkFolder() / "INPUT.VRX";
  fuzz::WriteFile(path, bytes);
  {
    shell::CourseSlot slot;
    slot.pictureSuppressed = 1;
    shell::Text80 name;
    name.fill(' ');
    std::string_view dosName = "INPUT.VRX";
    std::copy(dosName.begin(), dosName.end(), name.begin());
    int records = 0;
    if (shell::OpenDirectFile(records, "VRX ", name, slot.container) > 0) {
      try {
        LoadFrames(slot);
      } catch (const fuzz::ProgramExit&) {
      }
    }
  }
  if (fuzz::ReadFile(path) != bytes) fuzz::Broken("loading a course file changed it");
  return 0;
}
