// Opening a container, record transfers and the allocation table.
#include <algorithm>
#include <fstream>

#include "container_fixture.h"

namespace container_test {
namespace {

using namespace shell;

// The tests drive file opening, record transfers and the allocation table against small files
// written to disk. Most build an image, open it through the fixture and call the container
// functions, which share one state: the record count, the cached table record with its dirty flag,
// and the free count. Table changes may still be only in that cache, so file contents are checked
// through a read that flushes it first. When a test opened its image through the fixture, the
// file's invariants and free count are checked again at the end unless the test turned that off.
TEST(AddDefaultExtension, Table) {
  struct Case {
    const char* name;
    const char* extension;
    const char* result;
  };
  const Case cases[] = {
      {"VERANT  ", ".SYS", "VERANT.SYS"},
      {"COURSE", "VRX ", "COURSE.VRX"},
      {"B:\\KURS", "VRX ", "B:\\KURS.VRX"},
      {"KURS.DAT", "VRX ", "KURS.DAT"},
      {"..\\KURS", "VRX ", "..\\KURS"},  // a '.' anywhere counts as an extension
      {"", "VRX ", ".VRX"},
      {"AB", "VR", "AB.VR"},
  };
  for (const Case& c : cases) {
    Text80 name = Name80(c.name);
    AddDefaultExtension(name, c.extension);
    EXPECT_EQ(name, Name80(c.result)) << c.name;
  }
}

// The extension goes in as far as the 80 characters reach: 77 letters leave room for ".VR" and the
// X is dropped, while a full name stays as it was.
TEST(AddDefaultExtension, StopsAtEightyCharacters) {
  Text80 name = Name80(std::string(77, 'A'));
  AddDefaultExtension(name, "VRX ");
  EXPECT_EQ(std::string(name.begin(), name.end()), std::string(77, 'A') + ".VR");
  Text80 full = Name80(std::string(80, 'A'));
  AddDefaultExtension(full, "VRX ");
  EXPECT_EQ(full, Name80(std::string(80, 'A')));
}

// These tests call OpenDirectFile themselves, so opened_ stays false and TearDown skips the
// container check, which files of plain zeros are not built to pass.
class OpenDirectFileTest : public ContainerTest {};

TEST_F(OpenDirectFileTest, RecordCountFromTheSize) {
  struct Case {
    std::size_t bytes;
    int records;
  };
  // A started record counts as a whole one: 700 bytes are 512 + 188 and give 2, and 1025 bytes
  // give 3. The return value, the output argument and the state must all agree.
  for (Case c : {Case{512, 1}, Case{700, 2}, Case{1024, 2}, Case{1025, 3}}) {
    std::ofstream(Path(), std::ios::binary) << std::string(c.bytes, '\0');
    int records = 0;
    EXPECT_EQ(OpenDirectFile(records, "VRX ", Name80("course"), state_), c.records) << c.bytes;
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(state_.recordCount, c.records);
  }
}

TEST_F(OpenDirectFileTest, FilesThatCannotBeOpened) {
  int records = 0;
  EXPECT_EQ(OpenDirectFile(records, "VRX ", Name80("MISSING"), state_), -1);
  // The unnamed stream is closed at the end of the statement and leaves an empty COURSE.VRX, so
  // this case differs from the missing file above.
  std::ofstream(Path(), std::ios::binary);  // no record at all
  EXPECT_EQ(OpenDirectFile(records, "VRX ", Name80("COURSE"), state_), -1);
  EXPECT_FALSE(state_.file.IsOpen());
  // The name exists but is a folder, which some hosts let a program open for reading, so finding
  // the name is not enough.
  std::filesystem::create_directory(folder_ / "FOLDER.VRX");
  EXPECT_EQ(OpenDirectFile(records, "VRX ", Name80("FOLDER"), state_), -1);
  EXPECT_EQ(OpenDirectFile(records, "VRX ", Name80(""), state_), -1);
}

// Course files are DOS files: a drive letter names the folder of its
// PC_DRIVE_x setting, names are found without regard to case, and a name
// without a drive is on the current drive (C:, this test's folder).
TEST_F(OpenDirectFileTest, NamesFollowTheDriveMapping) {
  const std::filesystem::path other = folder_ / "other";
  std::filesystem::create_directories(other / "LESSONS");
  ::setenv("PC_DRIVE_D", other.c_str(), 1);
  std::ofstream(other / "LESSONS" / "PHYS.VRX", std::ios::binary) << std::string(1024, '\0');
  std::ofstream(Path(), std::ios::binary) << std::string(512, '\0');
  struct Case {
    const char* name;
    int records;
  };
  // The two files differ in size, so the count tells which one was opened: 2 for D:, 1 for C:. The
  // last two cases fail because each file is looked for on the other one's drive.
  for (Case c : {Case{"D:\\LESSONS\\PHYS", 2}, Case{"d:\\lessons\\phys.vrx", 2}, Case{"course", 1},
                 Case{"C:\\COURSE.VRX", 1}, Case{"D:\\COURSE", -1}, Case{"PHYS", -1}}) {
    int records = 0;
    EXPECT_EQ(OpenDirectFile(records, "VRX ", Name80(c.name), state_), c.records) << c.name;
  }
  ::unsetenv("PC_DRIVE_D");
}

TEST_F(ContainerTest, RecordsOutsideTheFileAreNotTouched) {
  Open(ContainerImage::Blank(4));
  RecordBuffer buffer;
  buffer.fill(0x5A);
  // A file of 4 records has numbers 0 to 3, so 4 is the first one outside; 40000 is also beyond a
  // signed 16-bit number.
  for (int record : {-1, 4, 5, 40000}) {
    EXPECT_EQ(RecordIO(state_, kReadRecord, buffer, record), kRecordOutsideFile) << record;
    EXPECT_EQ(RecordIO(state_, kWriteRecord, buffer, record), kRecordOutsideFile) << record;
  }
  // The fill value at both ends shows that the refused reads left the buffer alone.
  EXPECT_EQ(buffer[0], 0x5A);
  EXPECT_EQ(buffer[511], 0x5A);
  // Four record numbers, each with one read and one write, make 8 refused transfers, and each is
  // counted.
  EXPECT_EQ(state_.failedTransfers, 8);
}

// A 700-byte file has two records; the second holds 188 bytes.
TEST_F(ContainerTest, PartialLastRecord) {
  ContainerImage image = ContainerImage::Blank(2, 188);
  // Offset 512 + 187 = 699 is the last byte of the file.
  image.Bytes()[512 + 187] = 0x77;
  Open(image);
  ASSERT_EQ(state_.recordCount, 2);
  RecordBuffer buffer;
  // The buffer starts non-zero so that the zeros found behind byte 187 can only come from the
  // read.
  buffer.fill(0xEE);
  ASSERT_EQ(RecordIO(state_, kReadRecord, buffer, 1), kRecordDone);
  EXPECT_EQ(buffer[187], 0x77);
  EXPECT_EQ(buffer[188], 0);  // past the end of the file
  EXPECT_EQ(buffer[511], 0);

  buffer[100] = 0x31;
  // The write counts as complete although only 188 of the 512 bytes fit, because the bytes that do
  // not fit are all zero.
  EXPECT_EQ(RecordIO(state_, kWriteRecord, buffer, 1), kRecordDone);
  EXPECT_EQ(OnDisk().ByteAt(1, 100), 0x31);
  buffer[300] = 0x32;  // cannot be kept without growing the file
  EXPECT_EQ(RecordIO(state_, kWriteRecord, buffer, 1), kRecordCut);
}

TEST_F(ContainerTest, TableGeometry) {
  struct Case {
    int records;
    int tableRecords;
    int firstDirectory;
  };
  // A table record holds 256 words of two bytes, one for each block. The table starts at record 1
  // and the directory follows it, so 257 blocks need 2 table records and the directory starts at
  // block 3.
  for (Case c : {Case{2, 1, 2}, Case{256, 1, 2}, Case{257, 2, 3}, Case{513, 3, 4}}) {
    EXPECT_EQ(TableRecordCount(c.records), c.tableRecords) << c.records;
    ContainerImage image = ContainerImage::Blank(c.records);
    // In a file of 2 records the header and the table take both, so there is no block for a
    // directory and the file is not opened.
    if (c.records > c.firstDirectory) image.AddDirectory(1);
    EXPECT_EQ(image.TableRecords(), c.tableRecords);
    if (c.records > c.firstDirectory) {
      Open(image);
      EXPECT_EQ(state_.firstDirectoryBlock, c.firstDirectory) << c.records;
      // The file is closed before the next size is written over it. Clearing opened_ then keeps
      // TearDown from checking through the closed file after the last round.
      state_.file.Close();
      opened_ = false;
    }
  }
}

// Block 256's entry is the first word of table record 2.
TEST_F(ContainerTest, EntriesOfTheSecondTableRecord) {
  ContainerImage image = ContainerImage::Blank(300);
  image.AddDirectory(1);
  image.SetLink(256, 0);
  // The link leads from the last word of table record 1 to the first word of record 2, so
  // following it means changing the cached record.
  image.SetLink(255, 256);
  Open(image);
  EXPECT_EQ(NextBlock(state_, 255), 256);
  EXPECT_EQ(NextBlock(state_, 256), 0);
  // LocateEntry gives the word's place within its table record, counted from 1, so that 0 can say
  // the block has no entry.
  int position = 0;
  EXPECT_EQ(LocateEntry(state_, 256, position), kRecordDone);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(state_.cachedTableRecord, 2);
  // A file of 300 blocks ends at block 299. The lookup for 300 fails without replacing the cached
  // record.
  LocateEntry(state_, 300, position);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(state_.cachedTableRecord, 2);
  SetEntry(state_, 300, 5);  // outside the table: nothing changes
  EXPECT_FALSE(state_.tableDirty);
  // A block outside the table reads as 0, the same value that ends a chain, so a walk stops there.
  EXPECT_EQ(NextBlock(state_, 300), 0);
  EXPECT_EQ(NextBlock(state_, -1), 0);

  // The chain has one entry in each table record, so freeing it has to write the first record back
  // before the second can be changed in the cache.
  FreeChain(state_, 255);
  EXPECT_EQ(state_.freedBlocks, 2);
  ContainerImage after = OnDisk();
  EXPECT_EQ(after.Link(255), -2);
  // A freed block's word is -2, stored low byte first as FE FF.
  EXPECT_EQ(after.Bytes()[2 * 512], 0xFE);  // word 0 of record 2
  EXPECT_EQ(after.Bytes()[2 * 512 + 1], 0xFF);
}

TEST_F(ContainerTest, LoadCountsOnlyFreeBlocksInsideTheFile) {
  ContainerImage image = ContainerImage::Blank(10, 512, -2);  // words of blocks 10..255 say free
  image.AddDirectory(1);
  Open(image);
  EXPECT_EQ(state_.freeCount, 10 - 3);  // header, table, directory
}

// Table words past the end of the file are not free blocks.
TEST_F(ContainerTest, FindFreeBlockStaysInsideTheFile) {
  // The six blocks are the header, the table, the directory and a chain of three. The words of
  // blocks 6 to 255 say free but have no block behind them.
  ContainerImage image = ContainerImage::Blank(6, 512, -2);
  image.AddDirectory(1);
  image.AddChain(std::vector<std::uint8_t>(3 * 512, 1));
  Open(image);
  EXPECT_EQ(state_.freeCount, 0);
  EXPECT_EQ(FindFreeBlock(state_), 0);
  // Starting at -1 shows that a failed allocation itself sets the first block to 0.
  int first = -1;
  EXPECT_EQ(AllocateChain(state_, first, 1), kTableFull);
  EXPECT_EQ(first, 0);
}

TEST_F(ContainerTest, FindFreeBlockSearchesTheCachedRecordFirst) {
  ContainerImage image = ContainerImage::Blank(600);
  image.AddDirectory(1);
  for (int block = 5; block < 600; ++block) image.SetLink(block, 0);
  image.SetLink(520, -2);
  image.SetLink(300, -2);
  image.SetLink(4, -2);
  Open(image);
  // Table record 3 covers the blocks from 512 on, so with it cached the search meets 520 before
  // the lower free blocks 4 and 300.
  EXPECT_EQ(NextBlock(state_, 520), -2);  // caches table record 3
  EXPECT_EQ(FindFreeBlock(state_), 520);
  int taken = 0;
  ASSERT_EQ(AllocateChain(state_, taken, 1), kChainAllocated);
  EXPECT_EQ(taken, 520);
  EXPECT_EQ(FindFreeBlock(state_), 4);  // then records 1 to 3 in order
  ASSERT_EQ(AllocateChain(state_, taken, 1), kChainAllocated);
  EXPECT_EQ(taken, 4);
  EXPECT_EQ(FindFreeBlock(state_), 300);
  ASSERT_EQ(AllocateChain(state_, taken, 1), kChainAllocated);
  EXPECT_EQ(taken, 300);
  // Caching record 2 first gives the failing search below something to restore: it has to look
  // through all three records and still end with record 2 in the cache.
  NextBlock(state_, 300);
  EXPECT_EQ(FindFreeBlock(state_), 0);
  EXPECT_EQ(state_.cachedTableRecord, 2);  // the record cached before
  EXPECT_EQ(state_.freeCount, 0);
  FreeChain(state_, 520);
  EXPECT_EQ(state_.freeCount, 1);
}

TEST_F(ContainerTest, AllocateChainLinksBlocksInOrder) {
  ContainerImage image = ContainerImage::Blank(20);
  image.AddDirectory(1);
  image.SetLink(5, 0);  // a used block between free ones
  Open(image);
  int free = state_.freeCount;
  int first = 0;
  ASSERT_EQ(AllocateChain(state_, first, 3), kChainAllocated);
  EXPECT_EQ(state_.freeCount, free - 3);
  // Blocks 0 to 2 are taken by header, table and directory, so the free ones are 3, 4 and then 6,
  // linked in that order around the used block 5.
  EXPECT_EQ(OnDisk().Chain(first), (std::vector<int>{3, 4, 6}));
}

// Running out part-way gives the blocks back: the table is as it was.
TEST_F(ContainerTest, AllocateChainThatRunsOutGivesBlocksBack) {
  ContainerImage image = ContainerImage::Blank(300);
  image.AddDirectory(1);
  for (int block = 3; block < 300; ++block) image.SetLink(block, 0);
  for (int block : {10, 200, 299}) image.SetLink(block, -2);  // spread over both table records
  Open(image);
  ContainerImage before = OnDisk();
  // A non-zero start shows that the failed call clears the first block.
  int first = 7;
  EXPECT_EQ(AllocateChain(state_, first, 4), kTableFull);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(state_.freeCount, 3);
  // The whole file is compared, so a block left linked in either table record would show.
  EXPECT_EQ(OnDisk().Bytes(), before.Bytes());
  ASSERT_EQ(AllocateChain(state_, first, 3), kChainAllocated);
  std::vector<int> chain = OnDisk().Chain(first);
  // The search begins with the cached table record, so the order of the blocks depends on which
  // record the failed attempt left there. Only the set of blocks matters here.
  std::sort(chain.begin(), chain.end());
  EXPECT_EQ(chain, (std::vector<int>{10, 200, 299}));
}

TEST_F(ContainerTest, FreeChainCases) {
  ContainerImage image = ContainerImage::Blank(20);
  image.AddDirectory(1);
  int single = image.AddChain({1});
  int triple = image.AddChain(std::vector<std::uint8_t>(1500, 1));
  int cut = image.AddChain(std::vector<std::uint8_t>(1500, 1));
  image.SetLink(cut + 1, -1);  // damaged: the chain runs into a reserved block
  // With the chain cut before it, the third block would be in use with nothing leading to it. It
  // is marked free before loading, so the free count already includes it.
  image.SetLink(cut + 2, -2);
  Open(image);
  struct Case {
    int first;
    int freed;
  };
  int free = state_.freeCount;
  // The order matters: single comes twice, and the second time its block is already free, so
  // nothing is freed or counted again. Blocks 1 and 0 are reserved, -5 and 500 are outside the
  // file, and cut gives back one block before its link meets the reserved one.
  for (Case c : {Case{single, 1}, Case{1, 0}, Case{0, 0}, Case{triple, 3}, Case{cut, 1}, Case{single, 0},
                 Case{-5, 0}, Case{500, 0}}) {
    EXPECT_EQ(FreeChain(state_, c.first), kRecordDone);
    EXPECT_EQ(state_.freedBlocks, c.freed) << c.first;
    free += c.freed;
    EXPECT_EQ(state_.freeCount, free);
  }
  EXPECT_EQ(OnDisk().Link(cut + 1), -1);  // left unchanged
  EXPECT_EQ(OnDisk().Link(1), -1);
}

// A table change that cannot be written stays in the cache and is reported.
TEST_F(ContainerTest, FailedTableWritesAreReported) {
  ContainerImage image = ContainerImage::Blank(300);
  image.AddDirectory(1);
  Open(image);
  int first = 0;
  // The new links are so far only in the cached table record, which leaves the flush below
  // something to write.
  ASSERT_EQ(AllocateChain(state_, first, 2), kChainAllocated);
  MakeReadOnly();
  EXPECT_EQ(AllocationTable(state_, kFlushTable), kRecordHostFailure);
  EXPECT_TRUE(state_.tableDirty);
  EXPECT_EQ(NextBlock(state_, 299), 0);  // cannot switch records: the change would be lost
  // This entry is in the cached record, so it can still be answered without touching the disk.
  EXPECT_EQ(NextBlock(state_, first), first + 1);
  EXPECT_EQ(AllocationTable(state_, kReleaseTable), kRecordHostFailure);
  // The cache must survive the failed release because it holds the only copy of the new links.
  ASSERT_TRUE(state_.tableCache);
  EXPECT_GT(state_.failedTransfers, 0);
  MakeWritable();
  EXPECT_EQ(AllocationTable(state_, kReleaseTable), kRecordDone);
  EXPECT_FALSE(state_.tableCache);
  // The file is read directly, since OnDisk would first flush a table that has just been released.
  EXPECT_EQ(ContainerImage::Read(Path()).Chain(first), (std::vector<int>{first, first + 1}));
  // The table is loaded again because the check in TearDown flushes it and uses the free count.
  ASSERT_EQ(AllocationTable(state_, kLoadTable), kRecordDone);
}

TEST_F(OpenDirectFileTest, TableOfAOneRecordFileCannotBeLoaded) {
  std::ofstream(Path(), std::ios::binary) << std::string(512, '\0');
  int records = 0;
  ASSERT_EQ(OpenDirectFile(records, "VRX ", Name80("COURSE"), state_), 1);
  // The table starts at record 1, and a file of one record has only record 0.
  EXPECT_EQ(AllocationTable(state_, kLoadTable), kRecordOutsideFile);
}

}  // namespace
}  // namespace container_test
