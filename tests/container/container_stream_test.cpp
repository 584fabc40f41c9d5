// Byte streams over chains of records.
#include <numeric>

#include "container_fixture.h"

namespace container_test {
namespace {

using namespace shell;

// The tests read and write single bytes along chains of blocks, using one record buffer and the
// stream position kept in the container state. A stream begins with its first block read into the
// buffer and the position set; each byte call then follows or extends the chain when the block is
// used up. The writer must store the last buffer itself, since a byte call writes a block out only
// when it moves on. Broken links, a full file and failed writes must be reported without losing
// what was already written.
std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> data(size);
  // The values run from 3 to 253, so none can be mistaken for the 2 that a reader gets at the end
  // or for zero fill. They repeat every 251 bytes, not every 512, so swapped blocks would show.
  for (std::size_t i = 0; i < size; ++i) data[i] = std::uint8_t(3 + (i * 7) % 251);
  return data;
}

class StreamTest : public ContainerTest {
 protected:
  // Starts reading the stream at its first block, as a reader does.
  void StartReading(int first, int position = 1) {
    ASSERT_EQ(RecordIO(state_, kReadRecord, buffer_, first), kRecordDone);
    // Positions count from 1, and the buffer must already hold the block that the stream names.
    state_.stream = StreamState{first, position, first, 0};
  }
  void StartWriting(int first) {
    ASSERT_EQ(RecordIO(state_, kReadRecord, buffer_, first), kRecordDone);
    state_.stream = StreamState{first, 1, first, 0};
  }
  // Writes the bytes and then the last, partly filled block.
  StreamStatus WriteAll(const std::vector<std::uint8_t>& data) {
    for (std::uint8_t byte : data) {
      StreamStatus status = WriteStreamByte(state_, byte, buffer_);
      if (status != kStreamDone) return status;
    }
    // Skipping this write would lose the bytes since the last change of block. After an early
    // return above it is not done, and the buffer is left to the caller.
    EXPECT_EQ(RecordIO(state_, kWriteRecord, buffer_, state_.stream.blockInHand), kRecordDone);
    return kStreamDone;
  }
  RecordBuffer buffer_{};
};

TEST_F(StreamTest, ReadsAChainToItsEndAndThenTwos) {
  ContainerImage image = ContainerImage::Blank(20);
  image.AddDirectory(1);
  image.AddChain({9});
  std::vector<std::uint8_t> data = Pattern(1200);
  int first = image.AddChain(data, {12, 5, 17});  // out of order on purpose
  Open(image);
  StartReading(first);
  std::vector<std::uint8_t> read;
  std::uint8_t byte = 0;
  // The reader knows only blocks, not the 1200 bytes stored, so it delivers all 1536 bytes of the
  // three blocks before it reports the end.
  for (int i = 0; i < 3 * 512; ++i) {
    ASSERT_EQ(ReadStreamByte(state_, byte, buffer_), kStreamDone) << i;
    read.push_back(byte);
  }
  EXPECT_EQ(read, image.StreamBytes(first));
  EXPECT_TRUE(std::equal(data.begin(), data.end(), read.begin()));
  // Three blocks mean two links followed.
  EXPECT_EQ(state_.stream.blocksPassed, 2);
  for (int i = 0; i < 3; ++i) {
    // The byte is cleared each time to show that every call past the end delivers the 2 again.
    byte = 0;
    EXPECT_EQ(ReadStreamByte(state_, byte, buffer_), kStreamEnd);
    EXPECT_EQ(byte, 2);
  }
  EXPECT_EQ(state_.stream.currentBlock, 17);
}

TEST_F(StreamTest, ReadingStartsAtTheWantedByte) {
  ContainerImage image = ContainerImage::Blank(10);
  image.AddDirectory(1);
  std::vector<std::uint8_t> data = Pattern(600);
  int first = image.AddChain(data);
  Open(image);
  struct Case {
    int position;
    std::size_t index;
  };
  // Positions below 1 count as 1. Position 512 is the last byte of the first block, and 513 makes
  // the reader follow the link and take the first byte of the second, index 512.
  for (Case c : {Case{0, 0}, Case{-4, 0}, Case{1, 0}, Case{512, 511}, Case{513, 512}}) {
    StartReading(first, c.position);
    std::uint8_t byte = 0;
    ASSERT_EQ(ReadStreamByte(state_, byte, buffer_), kStreamDone);
    EXPECT_EQ(byte, data[c.index]) << c.position;
  }
}

// A link into a free block or beyond the file is a broken chain: the
// reader gets 2 and learns it.
TEST_F(StreamTest, BrokenChains) {
  // The links name a free block, a reserved one and a block beyond the 10 of the file.
  for (std::int16_t link : {std::int16_t(-2), std::int16_t(-1), std::int16_t(40)}) {
    ContainerImage image = ContainerImage::Blank(10);
    image.AddDirectory(1);
    int first = image.AddChain(Pattern(512));
    image.SetLink(first, link);
    Open(image);
    checkAfterwards_ = false;
    // Position 513 is just past the first block, so the very first read has to follow the bad
    // link.
    StartReading(first, 513);
    std::uint8_t byte = 0;
    EXPECT_EQ(ReadStreamByte(state_, byte, buffer_), kStreamRecordFailure) << link;
    EXPECT_EQ(byte, 2);
    state_.file.Close();
  }
}

TEST_F(StreamTest, WritingGrowsTheChain) {
  ContainerImage image = ContainerImage::Blank(30);
  image.AddDirectory(1);
  int first = image.AddChain({});
  image.SetLink(first + 1, 0);  // a used block in the way
  Open(image);
  int free = state_.freeCount;
  std::vector<std::uint8_t> data = Pattern(1300);
  StartWriting(first);
  ASSERT_EQ(WriteAll(data), kStreamDone);
  EXPECT_EQ(state_.stream.blocksPassed, 2);
  EXPECT_EQ(state_.freeCount, free - 2);
  ContainerImage after = OnDisk();
  // 1300 bytes fill two blocks and 276 bytes of a third, so two blocks are added, and the used one
  // at first + 1 is skipped.
  EXPECT_EQ(after.Chain(first), (std::vector<int>{first, first + 2, first + 3}));
  std::vector<std::uint8_t> stored = after.StreamBytes(first);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), stored.begin()));
  // The pattern has no zeros, so bytes left over from the block before would show in the unused
  // end of the last block.
  EXPECT_TRUE(std::all_of(stored.begin() + 1300, stored.end(), [](std::uint8_t b) { return b == 0; }));

  // What was written reads back through the reader.
  StartReading(first);
  std::uint8_t byte = 0;
  for (std::uint8_t expected : data) {
    ASSERT_EQ(ReadStreamByte(state_, byte, buffer_), kStreamDone);
    ASSERT_EQ(byte, expected);
  }
}

// When no block is free, the full block stays as written, the byte is not
// stored, and the caller learns it every time it tries.
TEST_F(StreamTest, WritingWithoutAFreeBlockLosesNothing) {
  ContainerImage image = ContainerImage::Blank(6, 512, -2);  // table words past the end say free
  image.AddDirectory(1);
  int first = image.AddChain({});
  image.AddChain(std::vector<std::uint8_t>(512 * 2, 1));
  Open(image);
  ASSERT_EQ(state_.freeCount, 0);
  // Exactly one block of data fits without a new link; the need for a free block comes with the
  // byte after it.
  std::vector<std::uint8_t> data = Pattern(512);
  StartWriting(first);
  ASSERT_EQ(WriteAll(data), kStreamDone);
  for (int attempt = 0; attempt < 3; ++attempt)
    EXPECT_EQ(WriteStreamByte(state_, 0xAA, buffer_), kStreamNoFreeBlock);
  // Writing the buffer once more shows that the refused bytes did not change it.
  EXPECT_EQ(RecordIO(state_, kWriteRecord, buffer_, state_.stream.blockInHand), kRecordDone);
  ContainerImage after = OnDisk();
  EXPECT_EQ(after.Chain(first), (std::vector<int>{first}));
  EXPECT_EQ(after.StreamBytes(first), data);
  EXPECT_EQ(state_.stream.blockInHand, first);

  // Once a block is free again, the stream goes on where it stopped.
  ASSERT_EQ(FreeChain(state_, first + 1), kRecordDone);
  // Freeing the other chain gave back two blocks. The refused byte is offered again and becomes
  // the first of the second block, index 512.
  ASSERT_EQ(WriteStreamByte(state_, 0xAA, buffer_), kStreamDone);
  ASSERT_EQ(RecordIO(state_, kWriteRecord, buffer_, state_.stream.blockInHand), kRecordDone);
  std::vector<std::uint8_t> stored = OnDisk().StreamBytes(first);
  ASSERT_EQ(stored.size(), 1024u);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), stored.begin()));
  EXPECT_EQ(stored[512], 0xAA);
}

TEST_F(StreamTest, FailedStreamWritesAreReported) {
  ContainerImage image = ContainerImage::Blank(10);
  image.AddDirectory(1);
  int first = image.AddChain({});
  Open(image);
  int free = state_.freeCount;
  StartWriting(first);
  for (std::uint8_t byte : Pattern(512)) ASSERT_EQ(WriteStreamByte(state_, byte, buffer_), kStreamDone);
  // The 512 bytes are still only in the buffer, so the next byte has to write the block and fails
  // there.
  MakeReadOnly();
  EXPECT_EQ(WriteStreamByte(state_, 1, buffer_), kStreamRecordFailure);
  // A block taken for the failed step must be given back and the stream must stay on its block, or
  // the retry below could not continue from the same place.
  EXPECT_EQ(state_.freeCount, free);
  EXPECT_EQ(state_.stream.blockInHand, first);
  MakeWritable();
  EXPECT_EQ(WriteStreamByte(state_, 1, buffer_), kStreamDone);
  ASSERT_EQ(RecordIO(state_, kWriteRecord, buffer_, state_.stream.blockInHand), kRecordDone);
  // Two blocks, not three: the failed attempt left no extra link in the chain.
  EXPECT_EQ(OnDisk().Chain(first).size(), 2u);
}

}  // namespace
}  // namespace container_test
