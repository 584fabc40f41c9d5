// The saved-state record as the course file holds it, and what the end of a
// run does with it: checked byte by byte at the record's documented offsets
// by the independent container reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "container_fixture.h"
#include "saved_state.h"

namespace {

using namespace shell;
using container_fixture::ContainerImage;
using container_test::ContainerTest;

// The tests store a sample state through StoreRunState, then read the file back from disk and
// decode it with the small helpers here, so a wrong offset cannot be hidden by the record
// structure's own layout. Word 32 of record 0 leads to the record that holds the state.
// DamagedCourse supplies files in which that number points at something else, and the last test
// checks the exit code of a stopped run by itself.
std::int16_t Word(const ContainerImage& image, int record, int offset) {
  // The low byte comes first, and the cast restores the sign: bytes FB FF make 65531, which
  // becomes -5.
  return std::int16_t(image.ByteAt(record, offset) | image.ByteAt(record, offset + 1) << 8);
}

float Real(const ContainerImage& image, int record, int offset) {
  std::uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = image.ByteAt(record, offset + i);
  float value;
  // Copying the bytes keeps their order, so this relies on the host holding a float as the file
  // does.
  std::memcpy(&value, bytes, 4);
  return value;
}

std::string Chars(const ContainerImage& image, int record, int offset, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += char(image.ByteAt(record, offset + i));
  return text;
}

template <std::size_t N>
void Put(std::array<char, N>& field, std::string_view text) {
  // Blanks go in first, so a short text leaves no old letters behind it; a text longer than the
  // field is cut, and no NUL is added.
  field.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}

// The variables are left as BlankSavedState gives them, since StoreRunState takes them as a
// separate argument.
SavedStateRecord SampleState() {
  SavedStateRecord state = BlankSavedState();
  Put(state.lessonStartSection, "INTRO");
  state.lessonStartFrame = 3;
  Put(state.surname, "PETROV");
  Put(state.group, "TM-21");
  Put(state.currentSection, "LINKS");
  state.currentFrame = 17;
  Put(state.previousSection, "INTRO");
  state.previousFrame = 16;
  Put(state.lastAnswer, "4");
  state.lastValue = 1;
  state.questions = 5;
  state.rightAnswers = 3;
  state.lessonTimeLimit = 600;
  state.wrongLimit = 2;
  state.usedSeconds = 125;
  state.lastAnswerSeconds = 9;
  state.clockStamp = TimeStampRecord{615, 42};
  state.wrongAnswers = 2;
  state.returnFrame = 0;
  state.optionBits = 0x42;
  state.mark = 4;
  return state;
}

std::array<float, 26> SampleVariables() {
  std::array<float, 26> variables{};
  // A is -3.0, G is 0 and Z is 9.5; halves are exact in binary, so the tests may compare with
  // plain equality.
  for (int i = 0; i < 26; ++i) variables[std::size_t(i)] = 0.5f * float(i) - 3.0f;
  return variables;
}

class SavedStateFile : public ContainerTest {
 protected:
  ContainerImage Course(int records = 12) {
    ContainerImage image = ContainerImage::Blank(records);
    image.AddDirectory(1);
    return image;
  }
  // A stopped run writes the state whatever it held before. For a run that ended, `keep` decides
  // whether the record stays or is freed.
  SaveOutcome Store(bool stopped, bool keep) {
    return StoreRunState(state_, record0_, stopped, keep, SampleState(), SampleVariables());
  }
  RecordBuffer record0_{};
};

TEST_F(SavedStateFile, StopWritesEveryFieldAtItsOffset) {
  Open(Course());
  ASSERT_EQ(Store(true, false), SaveOutcome::kWritten);
  ContainerImage disk = OnDisk();
  int number = Word(disk, 0, 32);
  // Blocks 0 and 1 are record 0 and the allocation table, so a state can never lie there.
  ASSERT_GT(number, 1);
  EXPECT_EQ(disk.Link(number), 0) << "a one-block chain";
  EXPECT_EQ(Chars(disk, number, 0, 8), "INTRO   ");
  EXPECT_EQ(Word(disk, number, 8), 3);
  EXPECT_EQ(Chars(disk, number, 10, 16), "PETROV          ");
  EXPECT_EQ(Chars(disk, number, 26, 8), "TM-21   ");
  EXPECT_EQ(Chars(disk, number, 34, 8), "LINKS   ");
  EXPECT_EQ(Word(disk, number, 42), 17);
  EXPECT_EQ(Chars(disk, number, 44, 8), "INTRO   ");
  EXPECT_EQ(Word(disk, number, 52), 16);
  EXPECT_EQ(Chars(disk, number, 54, 80), "4" + std::string(79, ' '));
  EXPECT_EQ(Word(disk, number, 134), 1);
  EXPECT_EQ(Word(disk, number, 136), 5);
  EXPECT_EQ(Word(disk, number, 138), 3);
  EXPECT_EQ(Word(disk, number, 140), 600);
  EXPECT_EQ(Word(disk, number, 142), 2);
  EXPECT_EQ(Word(disk, number, 146), 125);
  EXPECT_EQ(Word(disk, number, 148), 9);
  EXPECT_EQ(Word(disk, number, 150), 615);
  EXPECT_EQ(Word(disk, number, 154), 42);
  EXPECT_EQ(Word(disk, number, 158), 2);
  EXPECT_EQ(disk.ByteAt(number, 170), 0x42);
  EXPECT_EQ(disk.ByteAt(number, 171), 4);
  // Four bytes for each letter from offset 172: B is at 176 and Z at 272, ending at 275.
  for (int i = 0; i < 26; ++i)
    EXPECT_EQ(Real(disk, number, 172 + 4 * i), 0.5f * float(i) - 3.0f) << char('A' + i);
  // The tail of the block must be zeros, so that no leftover memory reaches the file.
  for (int offset = 300; offset < 512; ++offset) ASSERT_EQ(disk.ByteAt(number, offset), 0) << offset;
}

TEST_F(SavedStateFile, LaterStopReusesTheRecord) {
  Open(Course());
  ASSERT_EQ(Store(true, false), SaveOutcome::kWritten);
  int first = Word(OnDisk(), 0, 32);
  int freeBefore = state_.freeCount;
  ASSERT_EQ(Store(true, false), SaveOutcome::kWritten);
  EXPECT_EQ(Word(OnDisk(), 0, 32), first);
  // The same number alone would not show a leaked block; the unchanged free count does.
  EXPECT_EQ(state_.freeCount, freeBefore);
}

TEST_F(SavedStateFile, ReadBackGivesTheStoredState) {
  Open(Course());
  ASSERT_EQ(Store(true, false), SaveOutcome::kWritten);
  SavedStateRecord read = BlankSavedState();
  ASSERT_TRUE(ReadSavedState(state_, record0_, read));
  EXPECT_EQ(read.currentFrame, 17);
  EXPECT_EQ(read.wrongAnswers, 2);
  EXPECT_EQ(read.variables, SampleVariables());
}

TEST_F(SavedStateFile, EndedRunFreesTheRecordUnlessOptionN) {
  Open(Course());
  ASSERT_EQ(Store(true, false), SaveOutcome::kWritten);
  int number = Word(OnDisk(), 0, 32);

  // The kept case runs first, while there is still a record to keep; the next call frees it.
  EXPECT_EQ(Store(false, true), SaveOutcome::kKept);
  EXPECT_EQ(Word(OnDisk(), 0, 32), number);

  EXPECT_EQ(Store(false, false), SaveOutcome::kDeleted);
  ContainerImage disk = OnDisk();
  EXPECT_EQ(Word(disk, 0, 32), 0);
  // In the allocation table -2 marks a free block, while 0 ends a chain.
  EXPECT_EQ(disk.Link(number), -2);
  SavedStateRecord read;
  EXPECT_FALSE(ReadSavedState(state_, record0_, read));
  EXPECT_EQ(Store(false, false), SaveOutcome::kKept) << "nothing left to delete";
}

TEST_F(SavedStateFile, NoFreeBlockWritesNothing) {
  ContainerImage image = Course(4);
  while (image.FreeBlocks() > 0) image.TakeBlock();
  Open(image);
  // Read after Open, so that the comparison covers only what Store does.
  std::vector<std::uint8_t> before = ContainerImage::Read(Path()).Bytes();
  EXPECT_EQ(Store(true, false), SaveOutcome::kNoFreeRecord);
  EXPECT_EQ(OnDisk().Bytes(), before);
}

TEST_F(SavedStateFile, NumberOutsideTheFileIsReplacedByAFreshRecord) {
  ContainerImage image = Course();
  image.Bytes()[32] = 0x10;  // record 4112 of a 12-record file
  image.Bytes()[33] = 0x10;
  Open(image);
  SavedStateRecord read;
  EXPECT_FALSE(ReadSavedState(state_, record0_, read));
  ASSERT_EQ(Store(true, false), SaveOutcome::kWritten);
  int number = Word(OnDisk(), 0, 32);
  EXPECT_GT(number, 0);
  EXPECT_LT(number, 12);
}

// A course with what a saved-state number may wrongly name: a directory,
// a section header with a one-block frame and a two-block frame, a deleted
// entry that keeps its chain, and free blocks.
struct DamagedCourse {
  ContainerImage image = ContainerImage::Blank(16);
  int directory = 0, header = 0, frameOne = 0, frameTwo = 0, frameTwoEnd = 0, deleted = 0;

  DamagedCourse() {
    directory = image.AddDirectory(1);
    // The header's block is taken before its contents exist, because they need the frames' first
    // block numbers; AddChain fills it below.
    header = image.TakeBlock();
    // 300 bytes fit in one block of 512; the 700 of the next frame need two, which gives a first
    // and a last block to name.
    frameOne = image.AddChain(std::vector<std::uint8_t>(300, 'f'));
    frameTwo = image.AddChain(std::vector<std::uint8_t>(700, 'g'));
    frameTwoEnd = image.Chain(frameTwo).back();
    std::vector<std::uint8_t> words(512, 0);
    // Frame numbers are two-byte words, so the second starts at byte 2. With 16 blocks the high
    // bytes stay zero.
    words[0] = std::uint8_t(frameOne);
    words[2] = std::uint8_t(frameTwo);
    image.AddChain(words, {header});
    deleted = image.AddChain(std::vector<std::uint8_t>(10, 'd'));
    image.PutEntry(0, container_fixture::Entry{"ONE     ", std::int16_t(header), 1, 0, 1, 0});
    image.PutEntry(1, container_fixture::Entry{"OLD     ", std::int16_t(deleted), 1, 0, 2, 0});
  }
  // Must be called before the image is opened, as it changes only the image in memory. The low
  // byte goes first: 40 is stored as 28 00 and -5 as FB FF.
  void Name(int number) {
    image.Bytes()[32] = std::uint8_t(number & 0xFF);
    image.Bytes()[33] = std::uint8_t((number >> 8) & 0xFF);
  }
};

// Records a stop or an end may change: record 0, the table and `own`.
std::vector<int> ChangedRecords(const ContainerImage& before, const ContainerImage& after) {
  std::vector<int> changed;
  for (int record = 0; record < before.Records(); ++record) {
    for (int offset = 0; offset < 512; ++offset) {
      if (before.ByteAt(record, offset) != after.ByteAt(record, offset)) {
        changed.push_back(record);
        break;
      }
    }
  }
  return changed;
}

// A number in record 0 that cannot name a saved state (a damaged file) names
// none: a stop takes a free block for the state and writes nothing else
// but record 0 and the table; an ended run writes and frees nothing.
TEST_F(SavedStateFile, DamagedNumbersNameNoSavedState) {
  // Serves only to give the block numbers for the table; each case builds its own copy with the
  // same layout, because a stop changes the file.
  DamagedCourse course;
  struct Case {
    const char* what;
    int number;
  } cases[] = {
      {"the directory", course.directory},
      {"a section header", course.header},
      {"a one-block frame", course.frameOne},
      {"the first block of a frame", course.frameTwo},
      {"the last block of a frame", course.frameTwoEnd},
      {"a deleted entry's chain", course.deleted},
      {"the allocation table", 1},
      {"a free block", 14},
      {"a negative number", -5},
      {"a block past the file", 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DamagedCourse damaged;
    damaged.Name(c.number);
    Open(damaged.image);
    SavedStateRecord read;
    EXPECT_FALSE(ReadSavedState(state_, record0_, read));

    // The ended run is tried before the stop: once the stop has written, record 0 names a real
    // state, which an ended run would free.
    EXPECT_EQ(Store(false, false), SaveOutcome::kKept);
    EXPECT_EQ(OnDisk().Bytes(), damaged.image.Bytes()) << "an ended run changed the file";

    const int freeBefore = damaged.image.FreeBlocks();
    ASSERT_EQ(Store(true, false), SaveOutcome::kWritten);
    ContainerImage after = OnDisk();
    const int number = Word(after, 0, 32);
    // Looks up the chosen block in the image from before the stop, where it must still have been
    // free.
    EXPECT_EQ(damaged.image.Link(number), -2)
        << "the state went to block " << number << ", which was not free";
    EXPECT_EQ(after.Link(number), 0);
    EXPECT_EQ(after.FreeBlocks(), freeBefore - 1);
    // The checker answers with an empty text when it finds nothing wrong; one block fewer is free,
    // the one now holding the state.
    EXPECT_EQ(container_fixture::CheckContainer(after, freeBefore - 1), "");
    for (int record : ChangedRecords(damaged.image, after))
      EXPECT_TRUE(record == 0 || record == 1 || record == number) << "record " << record << " changed";
    ASSERT_TRUE(ReadSavedState(state_, record0_, read));
    EXPECT_EQ(read.currentFrame, 17);
    // All cases share one fixture, so the file is closed and the flag reset before the next case
    // opens its own.
    state_.file.Close();
    opened_ = false;
  }
}

// A sound number whose record does not hold a saved state (a block of zero
// bytes: a section name of NUL bytes) is no saved state to resume.
TEST_F(SavedStateFile, RecordWithUnsoundNamesIsNoSavedState) {
  ContainerImage image = Course();
  int block = image.TakeBlock();
  image.Bytes()[32] = std::uint8_t(block);
  Open(image);
  SavedStateRecord read;
  EXPECT_FALSE(ReadSavedState(state_, record0_, read)) << "zeros";
  ASSERT_EQ(Store(true, false), SaveOutcome::kWritten);
  // Reading rejects the contents, but the block belongs to nothing else, so the stop writes over
  // it and takes no new one.
  EXPECT_EQ(Word(OnDisk(), 0, 32), block) << "the record is its own and is reused";
  ASSERT_TRUE(ReadSavedState(state_, record0_, read));
  // A surname with a NUL byte in it.
  RecordBuffer bytes{};
  ASSERT_EQ(RecordIO(state_, kReadRecord, bytes, block), kRecordDone);
  // The surname starts at offset 10, so this strikes its third letter, the T of PETROV.
  bytes[12] = 0;
  ASSERT_EQ(RecordIO(state_, kWriteRecord, bytes, block), kRecordDone);
  EXPECT_FALSE(ReadSavedState(state_, record0_, read)) << "a NUL in the surname";
}

struct ExitCase {
  float r;
  int code;
};

TEST(StoppedRunExitCode, IntegerPartOfRWithinSixteenBits) {
  // The fraction is dropped towards zero and the low 16 bits are kept: -7.9 gives -7, hence 65529,
  // and 70000 - 65536 gives 4464. 2147483520 is the largest float below 2^31 and still converts;
  // NaN, the infinities and values beyond 32 bits give 0.
  const ExitCase cases[] = {
      {7.9f, 7},
      {-1.5f, 65535},
      {0.0f, 0},
      {0.99f, 0},
      {-7.9f, 65529},
      {65536.0f, 0},
      {70000.0f, 4464},
      {2147483520.0f, 65408},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {3.0e9f, 0},
      {-3.0e9f, 0},
      {std::numeric_limits<float>::infinity(), 0},
      {-std::numeric_limits<float>::infinity(), 0},
  };
  for (const ExitCase& c : cases) {
    EXPECT_EQ(StoppedRunExitCode(c.r), c.code) << c.r;
    EXPECT_EQ(StoppedRunExitCode(c.r) & 0xFF, c.code & 0xFF);
  }
  // POSIX systems hand a waiting parent only the low eight bits of an exit code, so -1.5 arrives
  // as 255.
  EXPECT_EQ(StoppedRunExitCode(-1.5f) & 0xFF, 255);
}

}  // namespace
