// The file selector over a folder tree mapped as drive C: (and D:), keys
// from a headless script; the current drive and directories are read back
// through DOS afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "machine_fixture.h"
#include "toolkit/file_selector.h"
#include "toolkit/kernel.h"

namespace fs = std::filesystem;

namespace toolkit {
namespace {

// Each test gets its own folder tree and starts in C:\SUB. Run feeds a key script to the selector,
// which leaves its results in path and name, and CurrentDirectory asks DOS where things stand
// afterwards.
class FileSelector_ : public MachineTest {
 protected:
  void SetUp() override {
    // The process number and test name keep tests that run at the same time out of each other's
    // folders.
    root = fs::temp_directory_path() / ("file_selector_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "c" / "SUB" / "DEEP");
    fs::create_directories(root / "d");
    std::ofstream(root / "c" / "TOP.VRX") << "x";
    std::ofstream(root / "c" / "SUB" / "INNER.VRX") << "x";
    std::ofstream(root / "c" / "SUB" / "DEEP" / "LOW.VRX") << "x";
    std::ofstream(root / "d" / "ON_D.VRX") << "x";
    // Both drives are in the environment before the base SetUp starts the machine. EnterDirectory
    // needs the running machine and so comes last.
    setenv("PC_DRIVE_C", (root / "c").c_str(), 1);
    setenv("PC_DRIVE_D", (root / "d").c_str(), 1);
    MachineTest::SetUp();
    ASSERT_EQ(SetVideoMode(3), 0);
    style = kShellDefaultStyle;
    InitScreenInfo(style);
    EnterDirectory("\\SUB");
  }
  void TearDown() override {
    unsetenv("PC_DRIVE_C");
    unsetenv("PC_DRIVE_D");
    fs::remove_all(root);
  }
  void EnterDirectory(const char* path) {
    for (std::size_t i = 0; path[i]; ++i) M().WriteByte(0x9000, std::uint16_t(i), std::uint8_t(path[i]));
    M().WriteByte(0x9000, std::uint16_t(std::strlen(path)), 0);
    pc::Regs r;
    // DOS function 3Bh changes the directory to the zero-terminated path at DS:DX; the text was
    // placed at offset 0 of the segment.
    r.ax = 0x3B00;
    r.ds = 0x9000;
    M().Interrupt(0x21, r);
    ASSERT_FALSE(r.carry());
  }
  std::string CurrentDirectory(int drive) {
    pc::Regs r;
    // DOS function 47h takes 0 for the current drive, 1 for A: and so on, and writes the path
    // without drive or leading backslash. The root therefore reads as an empty string.
    r.ax = 0x4700;
    r.dx = std::uint16_t(drive);
    r.ds = 0x9000;
    r.si = 0;
    M().Interrupt(0x21, r);
    std::string text;
    for (std::uint16_t i = 0; M().ReadByte(0x9000, i) != 0; ++i) text += char(M().ReadByte(0x9000, i));
    return text;
  }
  int Run(const std::string& keys, std::uint16_t flags, const char* mask = "*.vrx") {
    // The mask goes into a buffer because the selector can write the full path back over it.
    std::strcpy(path, mask);
    Script(keys);
    return FileSelector(style, path, name, 6, 2, 1, 1, flags);
  }
  bool Shows(const std::string& text) {
    for (int r = 0; r < 25; ++r)
      if (RowText(r).find(text) != std::string::npos) return true;
    return false;
  }
  fs::path root;
  WindowStyle style{};
  char path[81] = {};
  char name[81] = {};
};

TEST_F(FileSelector_, ListsTheCurrentDirectoryAndChoosesAFile) {
  // Drives A to D, then "<\>", "<..>", "<DEEP>", then INNER.VRX: hotkey I.
  int item = Run("snap\ntext:i\nEnter", 0x2000 | kSelectorWriteBackMask);
  EXPECT_EQ(std::string(name), "C:\\SUB\\INNER.VRX");
  // Items count from 0: four drives are 0 to 3, three folder entries 4 to 6, and the first file 7.
  EXPECT_EQ(item, 7);
  EXPECT_EQ(std::string(path), "C:\\SUB\\*.VRX") << "capitals, and the mask path written back";
  EXPECT_EQ(CurrentDirectory(3), "SUB");
}

TEST_F(FileSelector_, ParentRootSubfolderAndAnotherDrive) {
  struct Case {
    const char* keys;
    const char* chosen;
  } cases[] = {
      {"text:.\nEnter\ntext:t\nEnter", "C:\\TOP.VRX"},                     // ".." lists the parent
      {"text:\\\nEnter\ntext:t\nEnter", "C:\\TOP.VRX"},                    // "\" (for ".") lists the root
      {"text:d\ntext:d\nEnter\ntext:l\nEnter", "C:\\SUB\\DEEP\\LOW.VRX"},  // D: is passed for <DEEP>
      {"text:d\nEnter\ntext:o\nEnter", "D:\\ON_D.VRX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Emptied so that the choice of the previous case cannot pass for this one.
    name[0] = 0;
    Run(c.keys, 0);
    EXPECT_EQ(std::string(name), c.chosen);
    EXPECT_EQ(CurrentDirectory(0), "SUB") << "the drive and directory are as before";
    EXPECT_EQ(CurrentDirectory(4), "");
    pc::Regs r;
    r.ax = 0x1900;
    M().Interrupt(0x21, r);
    // DOS function 19h counts drives from 0 for A:, so 2 is C:, whereas function 47h above counts
    // from 1.
    EXPECT_EQ(r.al(), 2);
  }
}

TEST_F(FileSelector_, EscAndStayingInTheDirectory) {
  // Esc gives -2 and leaves the name empty.
  EXPECT_EQ(Run("Esc", 0), -2);
  EXPECT_EQ(name[0], 0);
  // With 0002h a drive or folder item does nothing.
  EXPECT_EQ(Run("text:.\nEnter\ntext:d\nEnter\nEsc", kSelectorStayInDirectory), -2);
  EXPECT_EQ(CurrentDirectory(0), "SUB");
  // A folder given in the path is listed; a missing one is dropped.
  Run("text:l\nEnter", 0, "\\sub\\deep\\*.VRX");
  EXPECT_EQ(std::string(name), "C:\\SUB\\DEEP\\LOW.VRX");
  Run("text:i\nEnter", 0, "c:\\nowhere\\*.VRX");
  EXPECT_EQ(std::string(name), "C:\\SUB\\INNER.VRX");
  EXPECT_EQ(CurrentDirectory(0), "SUB");
}

TEST_F(FileSelector_, PagesAndTheBackground) {
  // Twenty files and INNER.VRX make 21, with drives and folders 28 items: pages of 12, 12 and 4.
  for (int i = 0; i < 20; ++i)
    std::ofstream(root / "c" / "SUB" / ("M" + std::to_string(10 + i) + ".VRX")) << "x";
  // A column of marked cells under the selector, to be found again once it closes.
  for (int r = 0; r < 25; ++r) SetCell(r, 5, 'Q', 0x1E);
  // 6 x 2 = 12 items a page: 4 drives, 3 folders, then files.
  Run("PgDn\nPgDn\nsnap\nPgUp\nEsc", kSelectorSaveBackground | kSelectorClear);
  EXPECT_EQ(CellChar(3, 5), 'Q') << "the background is back";
  EXPECT_EQ(CellAttr(3, 5), 0x1E);
  // Four times PgDn on three pages also tries to go past the last one.
  EXPECT_EQ(Run("PgDn\nPgDn\nPgDn\nPgDn\nEsc", kSelectorSaveBackground), -2);
  EXPECT_FALSE(Shows("[ A:]")) << "restored";
}

}  // namespace
}  // namespace toolkit
