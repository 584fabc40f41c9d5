// DOS reads of a file that the host cannot read at one place (a damaged
// part of a disk): every DOS read must give what one host read at the
// handle's position gives, bytes up to the damaged place, a read fault
// there, and the file again after it, however the handle read ahead before.
//
// The host's damaged place is made by this test program's own pread and
// read, which stand in for the C library's in this program: for the files
// they are told of, a read that starts in the damaged place fails, and one
// that reaches it gives the bytes before it only (as the host's read does).
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dos.h"
#include "dos_state.h"
#include "fixture.h"

namespace {

std::set<int> g_damaged_files;   // host file descriptors with a damaged place
std::int64_t g_damaged_from = 0;  // the damaged place: from here ...
constexpr std::int64_t kDamagedBytes = 512;  // ... for this many bytes

ssize_t HostPread(int fd, void* bytes, std::size_t count, std::int64_t at) {
  if (g_damaged_files.count(fd) != 0) {
    if (at >= g_damaged_from && at < g_damaged_from + kDamagedBytes) {
      errno = EIO;
      return -1;
    }
    if (at < g_damaged_from && at + std::int64_t(count) > g_damaged_from)
      count = std::size_t(g_damaged_from - at);
  }
  return syscall(SYS_pread64, fd, bytes, count, at);
}

}  // namespace

extern "C" ssize_t pread(int fd, void* bytes, std::size_t count, off_t at) { return HostPread(fd, bytes, count, at); }
extern "C" ssize_t pread64(int fd, void* bytes, std::size_t count, off64_t at) {
  return HostPread(fd, bytes, count, at);
}
extern "C" ssize_t read(int fd, void* bytes, std::size_t count) {
  if (g_damaged_files.count(fd) == 0) return syscall(SYS_read, fd, bytes, count);
  const off_t at = lseek(fd, 0, SEEK_CUR);
  const ssize_t n = HostPread(fd, bytes, count, at);
  if (n > 0) lseek(fd, at + n, SEEK_SET);
  return n;
}

namespace pc {
namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t kReadFault = 0x1E;

class DosReadFaultTest : public DriveBTest {
 protected:
  void SetUp() override {
    DriveBTest::SetUp();
    path = dir + "/COURSE.VRX";
    RandomFile(path, 100 * 1024, 11);
    oracle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(oracle, 0);
  }
  void TearDown() override {
    g_damaged_files.clear();
    DriveBTest::TearDown();
    close(oracle);
  }

  std::string path;
  int oracle = -1;
};

// For damaged places inside, at the start of and across read-ahead blocks,
// reads after seeks before, into, onto and past the damaged place, and
// reads one after another across it.
TEST_F(DosReadFaultTest, ReadsGiveWhatOneHostReadGives) {
  for (std::int64_t damaged : {5000, 8192, 32668, 40000, 65536 + 4095}) {
    std::uint16_t h = 0;
    ASSERT_EQ(DosOpen("B:\\COURSE.VRX", kDosRead, h), 0);
    g_damaged_from = damaged;
    g_damaged_files = {oracle, m.dos().handles[h].fd};
    const std::string where = "damaged from " + std::to_string(damaged);

    auto readAndCompare = [&](std::int64_t at, std::uint16_t count, const std::string& step) {
      std::vector<char> expected(count), got(count);
      const ssize_t n = pread(oracle, expected.data(), count, at);
      std::uint16_t done = 0;
      const int error = DosRead(h, got.data(), count, done);
      if (n < 0) {
        EXPECT_EQ(error, kReadFault) << where << ", " << step << " at " << at;
        return at;
      }
      EXPECT_EQ(error, 0) << where << ", " << step << " at " << at;
      EXPECT_EQ(std::string(got.data(), done), std::string(expected.data(), std::size_t(n)))
          << where << ", " << step << " at " << at;
      return at + std::int64_t(done);
    };

    for (std::int64_t offset : {-4096, -700, -512, -1, 0, 1, 100, 511, 512, 600, 4096}) {
      for (std::uint16_t count : {1, 512, 700}) {
        const std::int64_t at = damaged + offset;
        std::uint32_t position = 0;
        ASSERT_EQ(DosSeek(h, std::int32_t(at), kDosFromStart, position), 0);
        readAndCompare(at, count, "after a seek, " + std::to_string(count) + " bytes");
      }
    }
    // One read after another from before the damaged place: the reads that
    // meet it fail and leave the position; a seek over it reads on.
    std::uint32_t position = 0;
    std::int64_t at = damaged - 2000;
    ASSERT_EQ(DosSeek(h, std::int32_t(at), kDosFromStart, position), 0);
    for (int k = 0; k < 8; ++k) at = readAndCompare(at, 512, "one after another");
    at = damaged + kDamagedBytes;
    ASSERT_EQ(DosSeek(h, std::int32_t(at), kDosFromStart, position), 0);
    for (int k = 0; k < 4; ++k) at = readAndCompare(at, 512, "after the damaged place");
    g_damaged_files.clear();
    DosClose(h);
  }
}

}  // namespace
}  // namespace pc
