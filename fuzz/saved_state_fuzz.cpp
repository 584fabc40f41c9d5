// The saved-state write and delete on any course file. Input: a flag byte
// (bit 0 the run stopped, bit 1 option N), then the file's bytes. Whatever
// record 0 says, the blocks that the directory holds (its records, the
// chains of its entries, the frames of its sections) are neither written
// nor freed, and a file whose table was sound stays sound.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "container.h"
#include "container_builder.h"
#include "saved_state.h"
#include "stand_in.h"

namespace {

using container_fixture::ContainerImage;

// The blocks of the chain from `first`, as far as it runs inside the file.
void AddChain(const ContainerImage& image, int first, std::set<int>& blocks) {
  for (int block = first; block > 0 && block < image.Records() && blocks.insert(block).second;)
    block = image.Link(block) > 0 ? image.Link(block) : 0;
}

// What the directory holds, read from the format alone.
std::set<int> HeldByTheDirectory(const ContainerImage& image) {
  std::set<int> held;
  const int first = image.DirectoryFirstBlock();
  if (first <= 0 || first >= image.Records()) return held;
  std::set<int> directory;
  AddChain(image, first, directory);
  held = directory;
  for (int record : image.Chain(first)) {
    for (int index = 0; index < 32; ++index) {
      const int at = 16 * index;
      const std::uint8_t status = image.ByteAt(record, at + 14);
      if (status >= 3) return held;
      if (status != 1 && status != 2) continue;
      const int chain = std::int16_t(image.ByteAt(record, at + 8) | image.ByteAt(record, at + 9) << 8);
      if (chain <= 0 || chain >= image.Records()) continue;
      AddChain(image, chain, held);
      if (status != 1) continue;
      for (int n = 0; n < 128; ++n) {
        const int frame = std::int16_t(image.ByteAt(chain, 2 * n) | image.ByteAt(chain, 2 * n + 1) << 8);
        if (frame > 0 && frame < image.Records()) AddChain(image, frame, held);
      }
    }
  }
  return held;
}

bool RecordChanged(const ContainerImage& before, const ContainerImage& after, int record) {
  for (int offset = 0; offset < 512; ++offset)
    if (before.ByteAt(record, offset) != after.ByteAt(record, offset)) return true;
  return before.Link(record) != after.Link(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  fuzz::BootStandIn();
  const bool stopped = data[0] & 1;
  const bool keep = data[0] & 2;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string path = (fuzz::WorkFolder() / "STATE.VRX").string();
  fuzz::WriteFile(path, bytes);
  const ContainerImage before = ContainerImage::Read(path);

  {
    shell::ContainerState container;
    shell::Text80 name;
    name.fill(' ');
    const std::string dosName = "STATE.VRX";
    std::copy(dosName.begin(), dosName.end(), name.begin());
    int records = 0;
    if (shell::OpenDirectFile(records, "VRX ", name, container) <= 0) return 0;
    container.tableBlocks = records;
    if (shell::AllocationTable(container, shell::kLoadTable) != shell::kRecordDone) return 0;
    shell::FindFirstDirectoryBlock(container);
    shell::RecordBuffer record0{};
    shell::SavedStateRecord state = shell::BlankSavedState();
    state.currentSection = {'O', 'N', 'E', ' ', ' ', ' ', ' ', ' '};
    try {
      shell::StoreRunState(container, record0, stopped, keep, state, {});
      shell::AllocationTable(container, shell::kReleaseTable);
    } catch (const fuzz::ProgramExit&) {
    }
  }

  const ContainerImage after = ContainerImage::Read(path);
  if (after.Size() != before.Size()) fuzz::Broken("the course file changed its size");
  // Record 0 and the table records are the run's to write whatever a damaged
  // table says of them.
  for (int block : HeldByTheDirectory(before))
    if (block > before.TableRecords() && RecordChanged(before, after, block))
      fuzz::Broken("a block the directory holds was written or freed");
  if (container_fixture::CheckContainer(before, before.FreeBlocks()).empty() &&
      !container_fixture::CheckContainer(after, after.FreeBlocks()).empty())
    fuzz::Broken("a sound allocation table was broken");
  return 0;
}
