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
    root_ = fs::temp_directory_path() / ("dospath_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "Sub");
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
      {"b:\\sub\\kin1_3.dat", r + "/Sub/Kin1_3.DAT"},
      {"B:\\SUB\\KIN1_3.DAT", r + "/Sub/Kin1_3.DAT"},
      {"b:\\sub\\new.dat", r + "/Sub/new.dat"},
      {"b:\\..\\..\\sub\\..\\..\\x", r + "/x"},
      {"b:.\\sub\\.\\KIN1_3.dat", r + "/Sub/Kin1_3.DAT"},
      {cp866::Text("b:\\УРОК.TXT"), r + "/Урок.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::HostPath(c.dos), c.host) << c.dos;
}

TEST_F(DosPathTest, UnsetDriveIsCurrentFolder) {
  EXPECT_EQ(pc::HostPath("a:\\x.vrx"), "./x.vrx");
  EXPECT_EQ(pc::HostPath("x.vrx"), "./x.vrx");
}

}  // namespace
