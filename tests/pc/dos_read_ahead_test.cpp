// DOS reads come from bytes read ahead of each handle's position. These
// tests hold every DOS read against a plain host read of the file at the
// place where the read should be, while reads, seeks, writes, cuts,
// commits and locks on several handles of one file (and writes by other
// programs) are interleaved.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "child_programs.h"
#include "dos.h"
#include "fixture.h"
#include "services.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t kReadFault = 0x1E;
constexpr std::uint16_t kSeekError = 0x19;

class DosReadAheadTest : public DriveBTest {
 protected:
  void SetUp() override {
    DriveBTest::SetUp();
    path = dir + "/COURSE.VRX";
    RandomFile(path, 200 * 1024, 7);
    oracle = open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(oracle, 0);
  }
  void TearDown() override {
    DriveBTest::TearDown();
    close(oracle);
  }

  std::int64_t HostSize() {
    struct stat st {};
    fstat(oracle, &st);
    return st.st_size;
  }
  // What a plain host read of `count` bytes at `at` gives.
  std::string HostBytes(std::int64_t at, std::size_t count) {
    std::string bytes(count, '\0');
    ssize_t n = pread(oracle, bytes.data(), count, at);
    bytes.resize(n < 0 ? 0 : std::size_t(n));
    return bytes;
  }
  // A DOS read at the handle's position, held against the host's bytes there.
  void ReadAndCompare(std::uint16_t h, std::int64_t& at, std::size_t count, const std::string& step) {
    std::vector<char> buffer(count + 1);
    std::uint16_t done = 0;
    ASSERT_EQ(DosRead(h, buffer.data(), std::uint16_t(count), done), 0) << step;
    const std::string expected = HostBytes(at, count);
    ASSERT_EQ(std::string(buffer.data(), done), expected) << step << " at " << at;
    at += std::int64_t(done);
  }

  std::string path;
  int oracle = -1;
};

// A fixed random sequence of steps on three handles of one file (two opened
// for reading and writing, one for reading only) and writes by another
// program; every read must give what the file holds at that moment.
TEST_F(DosReadAheadTest, ReadsMatchTheFileWhateverHappenedBefore) {
  std::uint16_t handles[3] = {};
  ASSERT_EQ(DosOpen("B:\\COURSE.VRX", kDosReadWrite, handles[0]), 0);
  ASSERT_EQ(DosOpen("B:\\course.vrx", kDosReadWrite, handles[1]), 0);
  ASSERT_EQ(DosOpen("B:\\COURSE.VRX", kDosRead, handles[2]), 0);
  std::int64_t at[3] = {0, 0, 0};
  std::mt19937 rng(16);
  auto below = [&](std::uint32_t n) { return rng() % n; };
  constexpr std::size_t kCounts[] = {0,    1,     17,    511,   512,   513,   4095,
                                     4096, 20000, 28672, 28673, 40000, 61441, 65535};

  for (int step = 0; step < 4000; ++step) {
    const int k = int(below(3));
    const std::uint16_t h = handles[k];
    const std::string name = "step " + std::to_string(step) + " handle " + std::to_string(k);
    const std::int64_t size = HostSize();
    switch (below(10)) {
      case 0:
      case 1:
      case 2:
      case 3: {  // read, mostly a record, sometimes much more
        const std::size_t count = below(2) ? 512 : kCounts[below(std::size(kCounts))];
        ReadAndCompare(h, at[k], count, name + " read " + std::to_string(count));
        break;
      }
      case 4: {  // seek from the start, the current place or the end
        const int from = int(below(3));
        std::int32_t offset = 0;
        std::int64_t expected = 0;
        if (from == 0) {
          offset = std::int32_t(below(std::uint32_t(size + 3000))) - 100;
          expected = offset;
        } else if (from == 1) {
          offset = std::int32_t(below(140000)) - 70000;
          expected = at[k] + offset;
        } else {
          offset = std::int32_t(below(std::uint32_t(size + 2000))) - std::int32_t(size) - 200;
          expected = size + offset;
        }
        std::uint32_t position = 0;
        const int result = DosSeek(h, offset, DosSeekFrom(from), position);
        if (expected < 0) {
          ASSERT_EQ(result, kSeekError) << name;  // and the place stays
        } else {
          ASSERT_EQ(result, 0) << name;
          ASSERT_EQ(position, std::uint32_t(expected)) << name;
          at[k] = expected;
        }
        break;
      }
      case 5:
      case 6: {  // write (not through the read-only handle)
        if (k == 2) break;
        std::string bytes(1 + below(3000), '\0');
        for (char& c : bytes) c = char(below(256));
        std::uint16_t done = 0;
        ASSERT_EQ(DosWrite(h, bytes.data(), std::uint16_t(bytes.size()), done), 0) << name;
        ASSERT_EQ(done, bytes.size());
        ASSERT_EQ(HostBytes(at[k], bytes.size()), bytes) << name;
        at[k] += std::int64_t(done);
        break;
      }
      case 7: {  // cut at the handle's place, now and then
        if (k == 2 || below(4) != 0 || at[k] < 50000) break;
        std::uint16_t done = 0;
        ASSERT_EQ(DosWrite(h, "", 0, done), 0) << name;
        ASSERT_EQ(HostSize(), at[k]) << name;
        break;
      }
      case 8: {  // another program writes where this handle has just read
        std::string bytes(1 + below(2000), '\0');
        for (char& c : bytes) c = char(below(256));
        const std::int64_t where = below(std::uint32_t(size));
        std::uint32_t position = 0;
        ASSERT_EQ(DosSeek(h, std::int32_t(where), kDosFromStart, position), 0) << name;
        at[k] = where;
        ReadAndCompare(h, at[k], 512, name + " before the other program");
        ASSERT_EQ(pwrite(oracle, bytes.data(), bytes.size(), where), ssize_t(bytes.size()));
        switch (below(3)) {  // the points where this program hears of it
          case 0:
            ForgetDosReadAhead(m);  // as after a started program
            break;
          case 1: {  // a write lock needs a handle open for writing
            const std::uint16_t locking = k == 2 ? handles[0] : h;
            ASSERT_EQ(DosLock(locking, 0, 0xFFFFFFFFu, true), 0) << name;
            ASSERT_EQ(DosLock(locking, 0, 0xFFFFFFFFu, false), 0) << name;
            break;
          }
          default:
            ASSERT_EQ(DosCommit(h), 0) << name;
            break;
        }
        ASSERT_EQ(DosSeek(h, std::int32_t(where), kDosFromStart, position), 0) << name;
        at[k] = where;
        ReadAndCompare(h, at[k], 512, name + " after the other program");
        break;
      }
      default: {  // a handle closed and opened again starts at 0
        ASSERT_EQ(DosClose(h), 0) << name;
        ASSERT_EQ(DosOpen("B:\\COURSE.VRX", k == 2 ? kDosRead : kDosReadWrite, handles[k]), 0) << name;
        at[k] = 0;
        break;
      }
    }
  }
}

// Reads running backwards and forwards across read-ahead blocks, as the
// text viewer reads, and reads past the end.
TEST_F(DosReadAheadTest, ReadsBackwardsAndPastTheEnd) {
  std::uint16_t h = 0;
  ASSERT_EQ(DosOpen("B:\\COURSE.VRX", kDosRead, h), 0);
  const std::int64_t size = HostSize();
  std::int64_t at = 0;
  for (std::int64_t place = size - 700; place > 0; place -= 3000) {
    std::uint32_t position = 0;
    ASSERT_EQ(DosSeek(h, std::int32_t(place), kDosFromStart, position), 0);
    at = place;
    ReadAndCompare(h, at, 700, "backwards");
  }
  for (std::int64_t place : {size - 1, size, size + 1, size + 100000}) {
    std::uint32_t position = 0;
    ASSERT_EQ(DosSeek(h, std::int32_t(place), kDosFromStart, position), 0);
    at = place;
    ReadAndCompare(h, at, 512, "at " + std::to_string(place));
    ReadAndCompare(h, at, 512, "after " + std::to_string(place));
  }
}

// A file opened for writing only cannot be read, however it was read before
// through another handle; its writes reach the readers at once.
TEST_F(DosReadAheadTest, AWriteOnlyHandleIsNoReaderButItsWritesAreSeen) {
  std::uint16_t reader = 0, writer = 0;
  ASSERT_EQ(DosOpen("B:\\COURSE.VRX", kDosRead, reader), 0);
  ASSERT_EQ(DosOpen("B:\\COURSE.VRX", kDosWrite, writer), 0);
  char buffer[512];
  std::uint16_t done = 0;
  ASSERT_EQ(DosRead(reader, buffer, 512, done), 0);
  EXPECT_EQ(DosRead(writer, buffer, 512, done), kReadFault);
  EXPECT_EQ(DosRead(writer, buffer, 0, done), kReadFault);
  std::uint32_t position = 0;
  ASSERT_EQ(DosSeek(writer, 1000, kDosFromStart, position), 0);
  ASSERT_EQ(DosWrite(writer, "fresh", 5, done), 0);
  ASSERT_EQ(DosSeek(reader, 998, kDosFromStart, position), 0);
  std::int64_t at = 998;
  ReadAndCompare(reader, at, 10, "after the write");
  EXPECT_EQ(HostBytes(1000, 5), "fresh");
}

// A started program that writes the file: what this program reads next is
// what the other one wrote.
TEST_F(DosReadAheadTest, AStartedProgramsWritesAreSeen) {
  std::uint16_t h = 0;
  ASSERT_EQ(DosOpen("B:\\COURSE.VRX", kDosReadWrite, h), 0);
  std::int64_t at = 0;
  ReadAndCompare(h, at, 512, "before");
  const ChildStatus status = RunCommandInterpreter(
      m, "printf CHANGED | dd of='" + path + "' bs=1 seek=600 conv=notrunc 2>/dev/null");
  ASSERT_EQ(status.exitCode, 0);
  ASSERT_EQ(HostBytes(600, 7), "CHANGED");
  ReadAndCompare(h, at, 512, "after");
}

}  // namespace
}  // namespace pc
