/*
 * Checks how pc::HostPath turns DOS names into host paths. The fixture builds a small folder tree
 * and makes it drive B: through PC_DRIVE_B, and the tests compare the returned string with the
 * expected path. An empty string means that the name is refused. The environment variable is
 * shared by the whole process, so it is set and removed around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cp866.h"
#include "host_paths.h"

namespace fs = std::filesystem;

namespace {

class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folders.
    root_ = fs::temp_directory_path() / ("host_paths_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "Sub");
    // The names on disk mix upper and lower case, so a DOS name in another case matches only if
    // the lookup ignores case, for Cyrillic too.
    std::ofstream(root_ / "Sub" / "Kin1_3.DAT") << "x";
    std::ofstream(root_ / "Урок.txt") << "y";
    setenv("PC_DRIVE_B", root_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("PC_DRIVE_B");
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(DosPathTest, MapsDrivesSeparatorsAndCase) {
  const std::string r = root_.string();
  struct Case {
    std::string dos, host;
  } cases[] = {
      {"b:\\sub\\kin1_3.dat", r + "/Sub/Kin1_3.DAT"},     {"B:\\SUB\\KIN1_3.DAT", r + "/Sub/Kin1_3.DAT"},
      {"b:\\sub\\new.dat", r + "/Sub/new.dat"},           {"b:\\..\\..\\sub\\..\\..\\x", r + "/x"},
      {"b:.\\sub\\.\\KIN1_3.dat", r + "/Sub/Kin1_3.DAT"}, {cp866::Text("b:\\УРОК.TXT"), r + "/Урок.txt"},
  };
  // Parts that exist take their spelling from the disk, while a new last part keeps the one given.
  // A '..' at the drive's root stays there, so the name with four of them still ends at x in the
  // root.
  for (const Case& c : cases) EXPECT_EQ(pc::HostPath(c.dos), c.host) << c.dos;
}

TEST_F(DosPathTest, NamesWithControlCharactersAreRefused) {
  const std::string cases[] = {
      std::string("b:\\..\0", 6),  // '..' then NUL: the drive's parent, were the NUL let through
      std::string("b:\\sub\0x.dat", 11), "b:\\k\x1b[2J.dat", "b:\\sub\\a\tb", "b:\\x\x7f", "b:\\\x01",
  };
  // The size is printed instead of the name, which keeps the control characters out of the test's
  // output.
  for (const std::string& name : cases) EXPECT_EQ(pc::HostPath(name), "") << name.size();
  EXPECT_EQ(pc::HostPath("b:\\sub\\k.dat"), root_.string() + "/Sub/k.dat") << "printable names still map";
}

// Links inside the drive's folder are followed; one that leads out of it,
// or nowhere, makes the name one that cannot be opened or created.
TEST_F(DosPathTest, LinksOutOfTheDriveFolderAreRefused) {
  const fs::path outside = fs::temp_directory_path() / ("dospath_outside_" + std::to_string(::getpid()));
  fs::create_directories(outside);
  std::ofstream(outside / "target.dat") << "z";
  fs::create_symlink(outside / "target.dat", root_ / "out.dat");
  fs::create_directory_symlink(outside, root_ / "OutDir");
  fs::create_symlink(outside / "none.dat", root_ / "dangling.dat");
  // This link leads from Sub back to the drive's own root, so it stays inside and may be followed.
  fs::create_directory_symlink("..", root_ / "Sub" / "up");
  fs::create_symlink("Sub/Kin1_3.DAT", root_ / "in.dat");
  fs::create_directory_symlink("Sub", root_ / "InDir");
  // Link text is resolved from the folder holding the link: the first '..' leaves Sub, the second
  // leaves the drive's folder, and the rest names the outside target.
  fs::create_symlink("../../" + outside.filename().string() + "/target.dat", root_ / "Sub" / "rel.dat");

  const std::string r = root_.string();
  struct Case {
    std::string dos, host;
  } cases[] = {
      {"b:\\out.dat", ""},
      {"b:\\outdir\\target.dat", ""},
      {"b:\\outdir\\new.dat", ""},
      {"b:\\dangling.dat", ""},
      {"b:\\sub\\rel.dat", ""},
      {"b:\\sub\\up\\..\\x.dat", r + "/Sub/x.dat"},  // the name's own '..' is taken first
      {"b:\\sub\\up\\sub\\kin1_3.dat", r + "/Sub/up/Sub/Kin1_3.DAT"},
      {"b:\\in.dat", r + "/in.dat"},
      {"b:\\indir\\kin1_3.dat", r + "/InDir/Kin1_3.DAT"},
      {"b:\\indir\\new.dat", r + "/InDir/new.dat"},
  };
  // An accepted path keeps the link's own name, such as InDir, and is not rewritten to the target.
  for (const Case& c : cases) EXPECT_EQ(pc::HostPath(c.dos), c.host) << c.dos;
  // TearDown removes only the drive's folder, and removing a link there leaves its target, so the
  // outside folder needs its own removal.
  fs::remove_all(outside);
}

TEST_F(DosPathTest, UnsetDriveIsCurrentFolder) {
  // SetUp gives a folder to B: alone. The root of A: and a name without a drive letter therefore
  // both land in the current folder.
  EXPECT_EQ(pc::HostPath("a:\\x.vrx"), "./x.vrx");
  EXPECT_EQ(pc::HostPath("x.vrx"), "./x.vrx");
}

}  // namespace
