// Directory operations on containers built from the format description.
#include "container_fixture.h"

namespace container_test {
namespace {

using namespace shell;

Entry InUse(const char* name, std::int16_t first = 0, std::uint16_t date = 0) {
  Entry e;
  e.name = name;
  e.name.resize(8, ' ');
  e.firstBlock = first;
  e.date = date;
  e.status = kEntryInUse;
  return e;
}

Entry WithStatus(Entry e, std::uint8_t status) {
  e.status = status;
  return e;
}

DirectoryEntry Caller(const char* name, std::int16_t first = 0, std::uint16_t date = 0) {
  DirectoryEntry e;
  e.name = Name8(name);
  e.firstBlock = first;
  e.count = 1;
  e.date = date;
  return e;
}

class DirectoryTest : public ContainerTest {
 protected:
  // A course file of `records` records with a directory of `directoryRecords` records.
  ContainerImage Course(int records = 40, int directoryRecords = 1) {
    ContainerImage image = ContainerImage::Blank(records);
    image.AddDirectory(directoryRecords);
    return image;
  }
  DirectoryStatus Op(int operation, DirectoryEntry& entry, const char* second = "") {
    return DirectoryOp(state_, operation, entry, Name8(second));
  }
};

TEST_F(DirectoryTest, CreateTakesTheFirstFreeEntry) {
  ContainerImage image = Course();
  image.PutEntry(0, InUse("KINEM", 9));
  image.PutEntry(1, WithStatus(InUse("OLD", 10), kEntryDeleted));
  Open(image);
  DirectoryEntry entry = Caller("DYNAM", 12, PackDate("15/01/26"));
  entry.kind = 7;
  entry.status = 9;
  ASSERT_EQ(Op(kCreateEntry, entry), kDirectoryDone);
  EXPECT_EQ(entry.status, kEntryInUse);  // copied back as stored
  EXPECT_EQ(state_.entryResult, 12);
  Entry stored = OnDisk().GetEntry(2);
  EXPECT_EQ(stored.name, "DYNAM   ");
  EXPECT_EQ(stored.firstBlock, 12);
  EXPECT_EQ(stored.count, 1);
  EXPECT_EQ(stored.date, PackDate("15/01/26"));
  EXPECT_EQ(stored.status, kEntryInUse);
  EXPECT_EQ(stored.kind, 7);

  DirectoryEntry again = Caller("KINEM", 30);
  EXPECT_EQ(Op(kCreateEntry, again), kNameAlreadyPresent);
  EXPECT_EQ(again.firstBlock, 30);  // not copied back
  EXPECT_EQ(state_.entryResult, 30);
}

// A deleted entry keeps its name and chain and is not taken again by
// create; purge makes it a free entry.
TEST_F(DirectoryTest, DeleteThenCreateThenPurge) {
  ContainerImage image = Course();
  int chain = image.AddChain({1, 2, 3});
  image.PutEntry(0, InUse("LESSON", std::int16_t(chain)));
  Open(image);
  DirectoryEntry entry = Caller("LESSON");
  ASSERT_EQ(Op(kDeleteEntry, entry), kDirectoryDone);
  EXPECT_EQ(entry.status, kEntryDeleted);
  EXPECT_EQ(state_.entryResult, chain);
  ContainerImage after = OnDisk();
  EXPECT_EQ(after.GetEntry(0).name, "LESSON  ");
  EXPECT_EQ(after.GetEntry(0).status, kEntryDeleted);
  EXPECT_EQ(after.Chain(chain).size(), 1u);  // the chain stays

  DirectoryEntry lookUp = Caller("LESSON");
  EXPECT_EQ(Op(kLookUpEntry, lookUp), kNameNotFound);
  DirectoryEntry created = Caller("LESSON", 0);
  ASSERT_EQ(Op(kCreateEntry, created), kDirectoryDone);
  EXPECT_EQ(OnDisk().GetEntry(1).name, "LESSON  ");
  EXPECT_EQ(OnDisk().GetEntry(0).status, kEntryDeleted);

  DirectoryEntry purged;
  ASSERT_EQ(Op(kPurgeOldestDeleted, purged), kDirectoryDone);
  Entry free = OnDisk().GetEntry(0);
  EXPECT_EQ(free.name, "        ");
  EXPECT_EQ(free.firstBlock, 0);
  EXPECT_EQ(free.status, kEntryFree);
  EXPECT_EQ(Op(kPurgeOldestDeleted, purged), kNothingToTake);
}

// The oldest deleted entry by the date it stands for, across the turn of
// the century; the first found wins a tie; nothing after the end entry counts.
TEST_F(DirectoryTest, PurgeTakesTheOldestDate) {
  struct Case {
    std::vector<const char*> dates;
    int purged;
  };
  const Case cases[] = {
      {{"01/01/70", "01/01/60"}, 1},  // the words compare the other way round as signed numbers
      {{"15/01/26", "31/12/99"}, 1},
      {{"01/02/03", "01/02/03"}, 0},
      {{"05/05/05", "04/05/05", "03/05/05"}, 2},
  };
  for (const Case& c : cases) {
    ContainerImage image = Course();
    for (std::size_t i = 0; i < c.dates.size(); ++i)
      image.PutEntry(int(i), WithStatus(InUse("DELETED", 0, PackDate(c.dates[i])), kEntryDeleted));
    image.PutEntry(int(c.dates.size()), WithStatus(InUse("END"), kEntryEndOfDirectory));
    image.PutEntry(int(c.dates.size()) + 1, WithStatus(InUse("HIDDEN", 0, 0), kEntryDeleted));
    Open(image);
    DirectoryEntry entry;
    ASSERT_EQ(Op(kPurgeOldestDeleted, entry), kDirectoryDone);
    ContainerImage after = OnDisk();
    for (std::size_t i = 0; i < c.dates.size(); ++i)
      EXPECT_EQ(after.GetEntry(int(i)).status, int(i) == c.purged ? kEntryFree : kEntryDeleted) << c.dates[i];
    EXPECT_EQ(after.GetEntry(int(c.dates.size()) + 1).status, kEntryDeleted);
    CheckNow();
    state_.file.Close();
  }
  opened_ = false;
}

TEST_F(DirectoryTest, LookUpStatuses) {
  ContainerImage image = Course(40, 2);
  image.PutEntry(0, InUse("FIRST", 5));
  image.PutEntry(40, InUse("SECOND", 6));  // in the second directory record
  Open(image);
  struct Case {
    const char* name;
    DirectoryStatus status;
    int first;
  };
  for (Case c : {Case{"FIRST", kDirectoryDone, 5}, Case{"SECOND", kDirectoryDone, 6},
                 Case{"THIRD", kNameNotFound, 0}, Case{"first", kNameNotFound, 0}}) {
    DirectoryEntry entry = Caller(c.name);
    EXPECT_EQ(Op(kLookUpEntry, entry), c.status) << c.name;
    EXPECT_EQ(entry.firstBlock, c.first) << c.name;
    EXPECT_EQ(state_.entryResult, c.first);
  }
  state_.file.Close();

  image.PutEntry(10, WithStatus(InUse("END"), kEntryEndOfDirectory));
  Open(image);
  DirectoryEntry hidden = Caller("SECOND");
  EXPECT_EQ(Op(kLookUpEntry, hidden), kEndOfDirectoryReached);
}

TEST_F(DirectoryTest, RenameAndReplace) {
  ContainerImage image = Course();
  image.PutEntry(0, InUse("ALPHA", 5));
  image.PutEntry(3, InUse("GAMMA", 7));
  Open(image);
  DirectoryEntry entry = Caller("ALPHA");
  EXPECT_EQ(Op(kRenameEntry, entry, "GAMMA"), kNameAlreadyPresent);  // present after the found entry
  EXPECT_EQ(Op(kRenameEntry, entry, "BETA"), kDirectoryDone);
  EXPECT_EQ(NameText(entry.name), "BETA    ");
  EXPECT_EQ(OnDisk().GetEntry(0).name, "BETA    ");
  EXPECT_EQ(OnDisk().GetEntry(0).firstBlock, 5);
  DirectoryEntry missing = Caller("ALPHA");
  EXPECT_EQ(Op(kRenameEntry, missing, "DELTA"), kNameNotFound);

  DirectoryEntry replacement = Caller("GAMMA", 9, 1234);
  replacement.count = 17;
  replacement.status = kEntryDeleted;
  replacement.kind = 3;
  ASSERT_EQ(Op(kReplaceEntry, replacement), kDirectoryDone);
  Entry stored = OnDisk().GetEntry(3);
  EXPECT_EQ(stored.firstBlock, 9);
  EXPECT_EQ(stored.count, 17);
  EXPECT_EQ(stored.date, 1234);
  EXPECT_EQ(stored.status, kEntryDeleted);
  EXPECT_EQ(stored.kind, 3);
  EXPECT_EQ(state_.entryResult, 9);
}

// With an end entry and no free entry before it, the new entry takes the
// end entry's place and the end entry moves one on, so look-ups find it.
TEST_F(DirectoryTest, CreateBeforeTheEndOfTheDirectory) {
  struct Case {
    int records;
    int end;
    int newRecords;
  };
  // end entry in the middle of a record; at the last entry of the last
  // record (a directory record is added); at the last entry of a record
  // that has a successor.
  for (Case c : {Case{1, 6, 0}, Case{1, 31, 1}, Case{2, 31, 0}}) {
    ContainerImage image = Course(40, c.records);
    for (int k = 0; k < c.end; ++k) image.PutEntry(k, InUse(("E" + std::to_string(k)).c_str(), 0));
    Entry end = WithStatus(InUse("ENDMARK"), 0xFF);
    image.PutEntry(c.end, end);
    Open(image);
    int free = state_.freeCount;
    DirectoryEntry stat = Caller("STAT\x01   ", 20);
    ASSERT_EQ(Op(kCreateEntry, stat), kDirectoryDone) << c.end;
    DirectoryEntry found = Caller("STAT\x01   ");
    EXPECT_EQ(Op(kLookUpEntry, found), kDirectoryDone);
    EXPECT_EQ(found.firstBlock, 20);
    DirectoryEntry twice = Caller("STAT\x01   ");
    EXPECT_EQ(Op(kCreateEntry, twice), kNameAlreadyPresent);

    ContainerImage after = OnDisk();
    EXPECT_EQ(after.GetEntry(c.end).name, "STAT\x01   ");
    EXPECT_EQ(after.GetEntry(c.end + 1).status, 0xFF);
    EXPECT_EQ(after.GetEntry(c.end + 1).name, "ENDMARK ");
    EXPECT_EQ(after.DirectoryRecords().size(), std::size_t(c.records + c.newRecords));
    EXPECT_EQ(state_.freeCount, free - c.newRecords);
    DirectoryEntry other = Caller("OTHER");
    EXPECT_EQ(Op(kLookUpEntry, other), kEndOfDirectoryReached);
    CheckNow();
    state_.file.Close();
  }
  opened_ = false;
}

TEST_F(DirectoryTest, CreateInAFullDirectoryAddsARecord) {
  ContainerImage image = Course(8);
  for (int k = 0; k < 32; ++k) image.PutEntry(k, InUse(("N" + std::to_string(k)).c_str()));
  Open(image);
  int free = state_.freeCount;
  DirectoryEntry entry = Caller("NEW", 4);
  ASSERT_EQ(Op(kCreateEntry, entry), kDirectoryDone);
  ContainerImage after = OnDisk();
  ASSERT_EQ(after.DirectoryRecords().size(), 2u);
  EXPECT_EQ(after.GetEntry(32).name, "NEW     ");
  for (int k = 33; k < 64; ++k) EXPECT_EQ(after.GetEntry(k).status, kEntryFree);
  EXPECT_EQ(state_.freeCount, free - 1);
  DirectoryEntry found = Caller("NEW");
  EXPECT_EQ(Op(kLookUpEntry, found), kDirectoryDone);
}

TEST_F(DirectoryTest, CreateWithoutRoomChangesNothing) {
  ContainerImage image = Course(3);  // header, table and directory: no free block
  for (int k = 0; k < 31; ++k) image.PutEntry(k, InUse(("N" + std::to_string(k)).c_str()));
  image.PutEntry(31, WithStatus(InUse("END"), kEntryEndOfDirectory));
  Open(image);
  for (int end : {1, 0}) {
    DirectoryEntry entry = Caller("NEW");
    EXPECT_EQ(Op(kCreateEntry, entry), kNothingToTake);
    EXPECT_EQ(OnDisk().Bytes(), image.Bytes());
    if (end == 0) break;
    // Without the end entry: the directory cannot grow either.
    image.PutEntry(31, InUse("LAST"));
    CheckNow();
    state_.file.Close();
    Open(image);
  }
}

// A directory record that cannot be written is reported, and a block taken
// for a new directory record is given back.
TEST_F(DirectoryTest, FailedDirectoryWritesAreReported) {
  ContainerImage image = Course(10);
  for (int k = 0; k < 32; ++k) image.PutEntry(k, InUse(("N" + std::to_string(k)).c_str()));
  Open(image);
  int free = state_.freeCount;
  MakeReadOnly();
  DirectoryEntry entry = Caller("NEW");
  EXPECT_EQ(Op(kCreateEntry, entry), kDirectoryRecordFailure);
  EXPECT_EQ(state_.freeCount, free);
  DirectoryEntry old = Caller("N3");
  EXPECT_EQ(Op(kDeleteEntry, old), kDirectoryRecordFailure);
  EXPECT_EQ(Op(kRenameEntry, old, "M3"), kDirectoryRecordFailure);
  MakeWritable();
  EXPECT_EQ(OnDisk().Bytes(), image.Bytes());
}

TEST_F(DirectoryTest, WalkVisitsEveryEntryInChainOrder) {
  ContainerImage image = Course(40, 2);
  image.PutEntry(0, InUse("A"));
  image.PutEntry(5, WithStatus(InUse("B"), kEntryDeleted));
  image.PutEntry(6, WithStatus(InUse("END"), kEntryEndOfDirectory));
  image.PutEntry(63, InUse("Z"));
  Open(image);
  std::vector<std::string> names;
  DirectoryEntry entry;
  int steps = 0;
  while (Op(kNextEntry, entry) == kDirectoryDone) {
    ++steps;
    if (entry.status != kEntryFree) names.push_back(NameText(entry.name));
  }
  EXPECT_EQ(steps, 64);
  EXPECT_EQ(names, (std::vector<std::string>{"A       ", "B       ", "END     ", "Z       "}));
  EXPECT_EQ(Op(kNextEntry, entry), kNameNotFound);

  // A look-up between steps does not lose the walk's place.
  RestartDirectoryWalk(state_);
  ASSERT_EQ(Op(kNextEntry, entry), kDirectoryDone);
  DirectoryEntry z = Caller("Z");
  Op(kLookUpEntry, z);
  ASSERT_EQ(Op(kNextEntry, entry), kDirectoryDone);
  EXPECT_EQ(state_.walkPosition, 2);
  state_.walkPosition = 0;
  state_.directoryRecord = 0;
  ASSERT_EQ(Op(kNextEntry, entry), kDirectoryDone);
  EXPECT_EQ(NameText(entry.name), "A       ");
}

// A directory chain that runs in a circle ends the search with a failure.
TEST_F(DirectoryTest, DamagedDirectoryChain) {
  ContainerImage image = Course(10, 2);
  std::vector<int> records = image.DirectoryRecords();
  image.SetLink(records[1], std::int16_t(records[0]));
  Open(image);
  checkAfterwards_ = false;
  DirectoryEntry entry = Caller("MISSING");
  EXPECT_EQ(Op(kLookUpEntry, entry), kDirectoryRecordFailure);
  EXPECT_EQ(Op(kCreateEntry, entry), kDirectoryRecordFailure);
  EXPECT_EQ(OnDisk().Bytes(), image.Bytes());
}

// Stepping through a directory chain that runs in a circle comes to an end
// with a failure once the walk has entered more records than the file has.
TEST_F(DirectoryTest, WalkOfACircularDirectoryEnds) {
  ContainerImage image = Course(10, 2);
  std::vector<int> records = image.DirectoryRecords();
  image.SetLink(records[1], std::int16_t(records[0]));
  Open(image);
  checkAfterwards_ = false;
  DirectoryEntry entry;
  DirectoryStatus status = kDirectoryDone;
  int steps = 0;
  while (steps < 10000 && (status = Op(kNextEntry, entry)) == kDirectoryDone) ++steps;
  EXPECT_EQ(status, kDirectoryRecordFailure);
  EXPECT_EQ(steps, 10 * kEntriesPerDirectoryRecord);

  // A restarted walk goes round again as far as before.
  RestartDirectoryWalk(state_);
  steps = 0;
  while (steps < 10000 && Op(kNextEntry, entry) == kDirectoryDone) ++steps;
  EXPECT_EQ(steps, 10 * kEntriesPerDirectoryRecord);
  EXPECT_EQ(OnDisk().Bytes(), image.Bytes());
}

}  // namespace
}  // namespace container_test
