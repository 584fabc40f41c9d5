/*
 * Checks the DOS file, console and directory services of the emulated PC against the host folder
 * that stands behind drive B:. Most tests use the Dos... helpers, which return 0 or a DOS error
 * code and pass results back by reference. Others raise interrupt 21h with raw registers, where
 * carry marks a failure and AX holds the code. Files are prepared and inspected through host
 * calls, so DOS results are compared with what is really on disk.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "cp866.h"
#include "dos.h"
#include "fixture.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

class DosTest : public DriveBTest {
 protected:
  // The stream is a temporary, so the file is flushed and closed when the statement ends, before
  // DOS opens it. Binary mode keeps the bytes as given.
  void HostFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, not as an error.
  std::string HostRead(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // A name in scratch memory for the raw interrupt calls.
  Regs Dos(std::uint16_t ax, const std::string& name, std::uint16_t bx = 0, std::uint16_t cx = 0) {
    // The loop runs one step past the last character to write the 0 that ends a DOS name.
    for (std::size_t i = 0; i <= name.size(); ++i)
      m.WriteByte(0x7000, std::uint16_t(i), i < name.size() ? std::uint8_t(name[i]) : 0);
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.ds = 0x7000;
    r.dx = 0;
    m.Interrupt(0x21, r);
    return r;
  }
};

TEST_F(DosTest, CreateWriteReadSeekThroughTheDriveMapping) {
  std::uint16_t h = 0;
  ASSERT_EQ(DosCreate("b:\\REPORT.TXT", h), 0);
  // Handles 0 to 4 are the standard devices, so the first file gets 5 or more.
  EXPECT_GE(h, 5);
  std::uint16_t done = 0;
  const std::string text = "Line 1\r\nСтрока 2\r\n";
  const std::string bytes = cp866::Text(text);
  ASSERT_EQ(DosWrite(h, bytes.data(), std::uint16_t(bytes.size()), done), 0);
  EXPECT_EQ(done, bytes.size());
  ASSERT_EQ(DosClose(h), 0);
  EXPECT_EQ(HostRead("REPORT.TXT"), bytes);  // CP866 bytes, as written

  ASSERT_EQ(DosOpen("B:\\report.txt", kDosRead, h), 0);
  char buf[64] = {};
  ASSERT_EQ(DosRead(h, buf, 6, done), 0);
  EXPECT_EQ(std::string(buf, done), "Line 1");
  std::uint32_t pos = 0;
  // The text is 18 bytes in CP866, one per character, so 4 before the end is position 14. The read
  // of 64 then stops after the 4 bytes left.
  ASSERT_EQ(DosSeek(h, -4, kDosFromEnd, pos), 0);
  EXPECT_EQ(pos, bytes.size() - 4);
  ASSERT_EQ(DosRead(h, buf, 64, done), 0);
  EXPECT_EQ(done, 4);
  ASSERT_EQ(DosSeek(h, 2, kDosFromStart, pos), 0);
  ASSERT_EQ(DosSeek(h, 3, kDosFromCurrent, pos), 0);
  EXPECT_EQ(pos, 5u);
  ASSERT_EQ(DosRead(h, buf, 64, done), 0);
  EXPECT_EQ(std::string(buf, done), bytes.substr(5));
  ASSERT_EQ(DosRead(h, buf, 64, done), 0);
  EXPECT_EQ(done, 0);  // end of file
  EXPECT_EQ(DosClose(h), 0);
}

// A region locked by another process is a lock violation at once; once it
// is released the lock is taken. The lock is a host record lock, so any
// other process that locks the file sees this one's too.
TEST_F(DosTest, LockRegionTakesTurnsWithOtherProcesses) {
  HostFile("course.vrx", std::string(1024, 'c'));
  std::uint16_t h = 0;
  ASSERT_EQ(DosOpen("b:\\course.vrx", kDosReadWrite, h), 0);
  // The child reports on the first pipe that it holds the lock, and waits on the second until it
  // may let go. The order of steps thus depends on no timing.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  // A second process is needed because host record locks do not conflict within one process.
  pid_t child = fork();
  if (child == 0) {
    int fd = open((dir + "/course.vrx").c_str(), O_RDWR);
    // The zeroed fields give start 0 and length 0, which for a record lock means up to the end of
    // the file, however long it is.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    bool locked = fcntl(fd, F_SETLK, &lock) == 0;
    char byte = locked ? 'y' : 'n';
    (void)!write(ready[1], &byte, 1);
    (void)!read(release[0], &byte, 1);
    // Ending the process drops its lock, and _exit does so without running the test program's own
    // cleanup a second time in the child.
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  EXPECT_EQ(DosLock(h, 0, 0xFFFFFFFFu, true), kDosLockViolation);
  (void)!write(release[1], &byte, 1);
  // Waiting for the child's end makes sure that its lock is gone before the second attempt.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(DosLock(h, 0, 0xFFFFFFFFu, true), 0);
  EXPECT_EQ(DosCommit(h), 0);
  EXPECT_EQ(DosLock(h, 0, 0xFFFFFFFFu, false), 0);
  EXPECT_EQ(DosClose(h), 0);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST_F(DosTest, NamesAreFoundWithoutRegardToCase) {
  HostFile("Kin1_3.dat", "abc");
  std::uint16_t h = 0;
  ASSERT_EQ(DosOpen("b:\\KIN1_3.DAT", kDosRead, h), 0);
  char buf[8];
  std::uint16_t done = 0;
  DosRead(h, buf, 8, done);
  EXPECT_EQ(std::string(buf, done), "abc");
}

TEST_F(DosTest, FailuresGiveDosErrorCodes) {
  std::uint16_t h = 0;
  // Code 2 means that the file is missing from an existing folder, 3 that the folder itself is
  // missing. Create must tell the latter apart too.
  EXPECT_EQ(DosOpen("b:\\MISSING.TXT", kDosRead, h), 2);
  EXPECT_EQ(DosOpen("b:\\NODIR\\A.TXT", kDosRead, h), 3);
  EXPECT_EQ(DosCreate("b:\\NODIR\\A.TXT", h), 3);
  EXPECT_EQ(DosDelete("b:\\MISSING.TXT"), 2);
  fs::create_directory(dir + "/SUB");
  EXPECT_EQ(DosOpen("b:\\SUB", kDosRead, h), 5);  // a folder is not a file
  // Handle 9 was not opened here, so both close and read answer 6, invalid handle.
  EXPECT_EQ(DosClose(9), 6);
  char buf[4];
  std::uint16_t done = 0;
  EXPECT_EQ(DosRead(9, buf, 4, done), 6);
  EXPECT_EQ(Dos(0x3D07, "b:\\x").ax, 0x0C);  // no such access mode
  EXPECT_EQ(DosOpen(std::string(200, 'A'), kDosRead, h), 3);
}

TEST_F(DosTest, DeleteRemovesTheHostFile) {
  HostFile("OLD.DAT", "x");
  EXPECT_EQ(DosDelete("b:\\old.dat"), 0);
  EXPECT_FALSE(fs::exists(dir + "/OLD.DAT"));
}

TEST_F(DosTest, WritingNothingCutsTheFileAtThePosition) {
  HostFile("CUT.DAT", "0123456789");
  std::uint16_t h = 0, done = 0;
  std::uint32_t pos = 0;
  ASSERT_EQ(DosOpen("b:\\CUT.DAT", kDosReadWrite, h), 0);
  // The position counts from 0, so cutting at 4 keeps the bytes 0 to 3.
  DosSeek(h, 4, kDosFromStart, pos);
  ASSERT_EQ(DosWrite(h, "", 0, done), 0);
  DosClose(h);
  EXPECT_EQ(HostRead("CUT.DAT"), "0123");
}

TEST_F(DosTest, AFullDiskIsAShortWriteAndAnErrorOfTheHelper) {
  // A file size limit stands in for the full disk.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Passing the limit raises SIGXFSZ, which would end the test program by default. Ignored, it
  // turns into an ordinary failed write.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard one stays, so the old value can be put back without
  // special rights.
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  std::uint16_t h = 0, done = 0;
  // Results are only stored while the limit is in force. An ASSERT here could leave the test
  // before the limit and the signal handler are restored.
  int created = DosCreate("b:\\BIG.DAT", h);
  const std::string bytes(200, 'z');
  // 100 of the 200 bytes fit. The helper reports the disk as full but still gives the count
  // written.
  int written = DosWrite(h, bytes.data(), 200, done);
  // The raw call starts at position 100, exactly at the limit, so not even one byte can be
  // written.
  Regs raw;
  raw.ax = 0x4000;
  raw.bx = h;
  raw.cx = 10;
  raw.ds = 0x7000;
  m.Interrupt(0x21, raw);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  ASSERT_EQ(created, 0);
  EXPECT_EQ(written, kDosDiskFull);
  EXPECT_EQ(done, 100);
  EXPECT_FALSE(raw.carry());  // DOS itself: no error, no bytes
  EXPECT_EQ(raw.ax, 0);
  DosClose(h);
  EXPECT_EQ(HostRead("BIG.DAT"), std::string(100, 'z'));
}

TEST_F(DosTest, DeviceInformationOfHandles) {
  Regs r = Call(0x21, 0x4400, 1);
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(r.dx & 0x80, 0x80);  // a device
  r = Call(0x21, 0x4400, 12);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 6);

  std::uint16_t h = 0, done = 0;
  ASSERT_EQ(DosCreate("b:\\F.DAT", h), 0);
  r = Call(0x21, 0x4400, h);
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(r.dx & 0x80, 0);  // a file
  // The low six bits hold the drive number of a file, counted from 0 for A:, so B: is 1.
  EXPECT_EQ(r.dx & 0x3F, 1);  // on drive B
  DosWrite(h, "x", 1, done);
  DosClose(h);
  r = Call(0x21, 0x4400, h);
  EXPECT_TRUE(r.carry());  // closed again
}

TEST_F(DosTest, ConsoleHandlesWriteToTheScreen) {
  std::uint16_t done = 0;
  DosWrite(1, "Hi\r\n", 4, done);
  // The carriage return and line feed before this moved the cursor to row 1, column 0, where the
  // mark must appear. The character goes in DL.
  Call(0x21, 0x0200, 0, 0, '!');  // function 02h
  EXPECT_EQ(Char(0, 0), 'H');
  EXPECT_EQ(Char(0, 1), 'i');
  EXPECT_EQ(Char(1, 0), '!');
}

TEST_F(DosTest, ConsoleInputGivesExtendedKeysInTwoReads) {
  // A key word has the scan code in its high byte and the character in the low one. 3B00h has no
  // character, so it is read as 0 and then 3Bh; 1E61h is a plain a.
  m.PushKey(0x3B00);
  m.PushKey(0x1E61);
  EXPECT_EQ(Call(0x21, 0x0B00).al(), 0xFF);
  EXPECT_EQ(Call(0x21, 0x0800).al(), 0x00);
  // Half of the extended key is still to be delivered, so the status must go on reporting input.
  EXPECT_EQ(Call(0x21, 0x0B00).al(), 0xFF);
  EXPECT_EQ(Call(0x21, 0x0700).al(), 0x3B);
  // With FFh in DL, function 06h reads instead of writing and does not wait: the zero flag is
  // clear if there was a character and set if not.
  Regs r = Call(0x21, 0x0600, 0, 0, 0x00FF);
  EXPECT_FALSE(r.zero());
  EXPECT_EQ(r.al(), 'a');
  EXPECT_EQ(Call(0x21, 0x0B00).al(), 0x00);
  EXPECT_TRUE(Call(0x21, 0x0600, 0, 0, 0x00FF).zero());
}

TEST_F(DosTest, FindFirstAndNextListTheMatchingEightThreeNames) {
  HostFile("a.txt", "12345");
  HostFile("B.TXT", "");
  HostFile("C.DAT", "");
  HostFile("long name.txt", "");
  fs::create_directory(dir + "/DIR.TXT");
  // The search results go to their own segment, clear of 7000h, where Dos writes the names.
  FarPtr dta{0x7100, 0};
  Regs set;
  set.ax = 0x1A00;
  set.ds = dta.seg;
  set.dx = dta.off;
  m.Interrupt(0x21, set);
  Regs r = Call(0x21, 0x2F00);
  EXPECT_EQ(r.es, dta.seg);

  std::set<std::string> names;
  // Attribute 0 asks for ordinary files only, so DIR.TXT is left out although its name matches.
  // Each 4Fh call continues the search kept in the transfer area until carry ends the loop.
  for (r = Dos(0x4E00, "b:\\*.TXT", 0, 0x0000); !r.carry(); r = Call(0x21, 0x4F00)) {
    std::string name;
    // The found name starts at 1Eh in the transfer area and ends with a 0, which also ends the
    // loop.
    for (int i = 0x1E; char c = char(m.ReadByte(dta.seg, std::uint16_t(i))); ++i) name += c;
    names.insert(name);
    if (name == "A.TXT") {
      EXPECT_EQ(m.ReadWord(dta.seg, 0x1A), 5);
    }
  }
  EXPECT_EQ(r.ax, 0x12);
  EXPECT_EQ(names, (std::set<std::string>{"A.TXT", "B.TXT"}));

  // Attribute 10h adds folders to the ordinary files instead of selecting folders alone. The long
  // name is still missing, as it does not fit eight and three.
  r = Dos(0x4E00, "b:\\*.*", 0, 0x0010);
  names.clear();
  for (; !r.carry(); r = Call(0x21, 0x4F00)) {
    std::string name;
    for (int i = 0x1E; char c = char(m.ReadByte(dta.seg, std::uint16_t(i))); ++i) name += c;
    names.insert(name);
    if (name == "DIR.TXT") {
      EXPECT_EQ(m.ReadByte(dta.seg, 0x15), 0x10);
    }
  }
  EXPECT_EQ(names, (std::set<std::string>{"A.TXT", "B.TXT", "C.DAT", "DIR.TXT"}));
  EXPECT_EQ(Dos(0x4E00, "b:\\*.XYZ", 0, 0).ax, 0x12);
  EXPECT_EQ(Dos(0x4E00, "b:\\NODIR\\*.*", 0, 0).ax, 3);
}

TEST_F(DosTest, CurrentDriveAndDirectory) {
  EXPECT_EQ(Call(0x21, 0x1900).al(), 2);  // C:
  Call(0x21, 0x0E00, 0, 0, 1);            // select B:
  EXPECT_EQ(Call(0x21, 0x1900).al(), 1);
  fs::create_directory(dir + "/Work");
  HostFile("Work/IN.DAT", "inside");
  // No drive is named, so the path applies to B:, selected above, and finds the host folder Work
  // despite its case.
  EXPECT_FALSE(Dos(0x3B00, "\\work").carry());
  Regs r;
  r.ax = 0x4700;
  r.dx = 0;  // the current drive
  r.ds = 0x7200;
  r.si = 0;
  m.Interrupt(0x21, r);
  EXPECT_FALSE(r.carry());
  std::string cwd;
  for (int i = 0; char c = char(m.ReadByte(0x7200, std::uint16_t(i))); ++i) cwd += c;
  // The answer has neither a drive nor a leading backslash.
  EXPECT_EQ(cwd, "WORK");
  std::uint16_t h = 0;
  ASSERT_EQ(DosOpen("in.dat", kDosRead, h), 0);  // relative to B:\WORK
  EXPECT_TRUE(Dos(0x3B00, "b:\\NOWHERE").carry());
  EXPECT_FALSE(Dos(0x3B00, "..").carry());
  // After the step up, the same relative name is looked for in the root, where there is no such
  // file.
  EXPECT_EQ(DosOpen("in.dat", kDosRead, h), 2);
}

TEST_F(DosTest, ACurrentDirectoryLongerThanDosKeepsIsRefused) {
  std::string deep = "B:";
  std::string host = dir;
  for (int i = 0; i < 8; ++i) {  // eight levels of eight letters: 71 characters
    host += "/FOLDER0" + std::to_string(i);
    deep += "\\FOLDER0" + std::to_string(i);
    fs::create_directory(host);
    // Taking off 3 drops the drive, colon and first backslash. A level adds 9 characters, so seven
    // levels give 62, which fits in 63, and eight give 71, which does not.
    bool fits = deep.size() - 3 <= 63;
    EXPECT_EQ(Dos(0x3B00, deep).carry(), !fits) << deep;
  }
  Regs r;
  r.ax = 0x4700;
  // This call counts drives from 1 for A:, with 0 as the current one, unlike functions 0Eh and
  // 19h, which count from 0.
  r.dx = 2;  // B:
  r.ds = 0x7200;
  r.si = 0;
  // Filling the buffer with x first shows that the ending 0 was written by the call and was not
  // there before.
  for (int i = 0; i < 80; ++i) m.WriteByte(0x7200, std::uint16_t(i), 'x');
  m.Interrupt(0x21, r);
  std::string cwd;
  for (int i = 0; i < 64 && m.ReadByte(0x7200, std::uint16_t(i)); ++i)
    cwd += char(m.ReadByte(0x7200, std::uint16_t(i)));
  EXPECT_EQ(cwd.size(), 62u);  // seven levels, ended by its 0
}

TEST_F(DosTest, FreeDiskSpaceIsReportedInClusters) {
  Regs r = Call(0x21, 0x3600, 0, 0, 2);  // B:
  // AX is the number of sectors in a cluster, or FFFFh for an invalid drive. BX counts the free
  // clusters and DX all of them, so BX cannot be the larger.
  EXPECT_NE(r.ax, 0xFFFF);
  EXPECT_EQ(r.cx, 512);
  EXPECT_LE(r.bx, r.dx);
}

}  // namespace
}  // namespace pc
