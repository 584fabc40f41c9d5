// The report file through the drive mapping: its bytes read back from the
// host, a file that cannot be created, a disk that refuses the lines, and
// which two typed names lead to one file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "report_file.h"

namespace {

namespace fs = std::filesystem;
using calcprog::ReportFile;
using calcprog::SameFile;

// A fresh folder that is drive B: for one test.
class DriveB : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("calcprog-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    setenv("PC_DRIVE_B", folder_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("PC_DRIVE_B");
    fs::remove_all(folder_);
  }

  std::string Bytes(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  fs::path folder_;
};

TEST_F(DriveB, LinesEndWithCrLfAndReplaceAnExistingFile) {
  Write("REP.DAT", std::string(500, 'x'));
  ReportFile report;
  ASSERT_TRUE(report.Create("b:\\rep.dat"));
  EXPECT_EQ(report.HostPath(), (folder_ / "REP.DAT").string()) << "found without regard to case";
  report.Line("\x8f\xe0\xa8");  // CP866 bytes pass unchanged
  report.Line("");
  report.Lines({"  1.000", " "});
  ASSERT_TRUE(report.Flush());
  EXPECT_EQ(Bytes("REP.DAT"), std::string(500, 'x')) << "the old file stays until the report is complete";
  report.Line("end");
  ASSERT_TRUE(report.Close());
  EXPECT_EQ(Bytes("REP.DAT"), "\x8f\xe0\xa8\r\n\r\n  1.000\r\n \r\nend\r\n");
  EXPECT_FALSE(report.IsOpen());
}

TEST_F(DriveB, CreatingAgainStartsAnEmptyFile) {
  ReportFile report;
  ASSERT_TRUE(report.Create("b:\\a.dat"));
  report.Line("first");
  ASSERT_TRUE(report.Create("b:\\b.dat"));
  report.Line("second");
  ASSERT_TRUE(report.Close());
  EXPECT_EQ(Bytes("a.dat"), "first\r\n") << "the first file is closed with its lines";
  EXPECT_EQ(Bytes("b.dat"), "second\r\n");
}

TEST_F(DriveB, AFileThatCannotBeCreatedSaysWhy) {
  ReportFile report;
  EXPECT_FALSE(report.Create("b:\\no\\such\\r.dat"));
  EXPECT_FALSE(report.IsOpen());
  EXPECT_EQ(report.Error(), std::strerror(ENOENT));
  report.Line("lost");  // nothing to write to, and no crash
  EXPECT_FALSE(report.Flush());
  EXPECT_FALSE(report.Close());
  EXPECT_FALSE(fs::exists(folder_ / "no"));
}

TEST_F(DriveB, AFullDiskIsReportedAtFlushAndAtClose) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this host";
  // The device is reached as a file of the drive whose folder holds it.
  setenv("PC_DRIVE_B", "/dev", 1);
  {
    ReportFile report;
    ASSERT_TRUE(report.Create("b:\\full"));
    report.Line("a line the disk refuses");
    EXPECT_FALSE(report.Flush());
    EXPECT_EQ(report.Error(), std::strerror(ENOSPC));
    EXPECT_FALSE(report.Close()) << "a failed write stays failed";
  }
  ReportFile report;
  ASSERT_TRUE(report.Create("b:\\full"));
  report.Line("never flushed before closing");
  EXPECT_FALSE(report.Close());
  EXPECT_EQ(report.Error(), std::strerror(ENOSPC));
}

TEST_F(DriveB, TwoNamesOfOneFile) {
  Write("HAND.FPD", "K");
  fs::create_directories(folder_ / "sub");
  fs::create_symlink(folder_ / "HAND.FPD", folder_ / "link.fpd");
  fs::create_hard_link(folder_ / "HAND.FPD", folder_ / "hard.fpd");
  fs::create_directory_symlink(folder_ / "sub", folder_ / "alias");
  struct Case {
    const char* first;
    const char* second;
    bool same;
  };
  const Case cases[] = {
      {"b:\\hand.fpd", "B:\\HAND.FPD", true},            // letters of either case
      {"b:\\hand.fpd", "b:\\sub\\..\\hand.fpd", true},   // dots resolved
      {"b:\\hand.fpd", "b:\\link.fpd", true},            // a symbolic link
      {"b:\\hand.fpd", "b:\\hard.fpd", true},            // a hard link
      {"b:\\sub\\new.dat", "b:\\alias\\new.dat", true},  // not there yet, through a link
      {"b:\\new.dat", "b:\\new.dat", true},
      {"b:\\hand.fpd", "b:\\new.dat", false},
      {"b:\\sub\\new.dat", "b:\\new.dat", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameFile(c.first, c.second), c.same) << c.first << " and " << c.second;
    EXPECT_EQ(SameFile(c.second, c.first), c.same) << c.second << " and " << c.first;
  }
}

}  // namespace
