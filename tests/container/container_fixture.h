// A container file in a folder of its own, opened as drive C:. After every
// test the allocation table is written back and the file is checked by the
// independent reader: the invariants hold, the free count is right and the
// size of the file has not changed.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "container.h"
#include "pc/dos.h"
#include "container_builder.h"

namespace container_test {

using container_fixture::ContainerImage;
using container_fixture::Entry;

inline shell::Text80 Name80(std::string_view text) {
  shell::Text80 name;
  name.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), name.size()), name.begin());
  return name;
}

inline shell::EntryName Name8(std::string_view text) {
  shell::EntryName name;
  name.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), name.size()), name.begin());
  return name;
}

inline std::string NameText(const shell::EntryName& name) { return std::string(name.begin(), name.end()); }

class ContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("container-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    ::setenv("PC_DRIVE_C", folder_.c_str(), 1);
  }

  void TearDown() override {
    if (opened_ && checkAfterwards_) CheckNow();
    state_.file.Close();
    std::filesystem::remove_all(folder_);
  }

  // The invariants of the file as it stands, the table written back first.
  void CheckNow() {
    EXPECT_EQ(shell::AllocationTable(state_, shell::kFlushTable), shell::kRecordDone);
    ContainerImage after = ContainerImage::Read(Path());
    EXPECT_EQ(after.Size(), size_) << "the file changed its size";
    EXPECT_EQ(container_fixture::CheckContainer(after, state_.freeCount), "");
  }

  std::string Path() const { return (folder_ / "COURSE.VRX").string(); }

  // Writes the image as COURSE.VRX and opens it as a course slot does.
  void Open(const ContainerImage& image) {
    image.Write(Path());
    size_ = image.Size();
    int records = 0;
    ASSERT_EQ(shell::OpenDirectFile(records, "VRX ", Name80("COURSE"), state_), image.Records());
    state_.tableBlocks = records;
    ASSERT_EQ(shell::AllocationTable(state_, shell::kLoadTable), shell::kRecordDone);
    shell::FindFirstDirectoryBlock(state_);
    opened_ = true;
  }

  ContainerImage OnDisk() {
    EXPECT_EQ(shell::AllocationTable(state_, shell::kFlushTable), shell::kRecordDone);
    return ContainerImage::Read(Path());
  }

  // From now on the file takes no writes, as on a write-protected disk.
  void MakeReadOnly() { Reopen(pc::kDosRead); }
  void MakeWritable() { Reopen(pc::kDosReadWrite); }

  // The course file opened again through DOS, as the container opens it.
  void Reopen(pc::DosOpenMode mode) {
    std::uint16_t handle = 0;
    ASSERT_EQ(pc::DosOpen("C:\\COURSE.VRX", mode, handle), 0);
    state_.file.Adopt(handle);
  }

  std::filesystem::path folder_;
  shell::ContainerState state_;
  std::size_t size_ = 0;
  bool opened_ = false;
  bool checkAfterwards_ = true;  // off for files damaged on purpose
};

}  // namespace container_test
