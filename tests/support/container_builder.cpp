/*
 * Builds, edits and checks container files held as one byte vector. The allocation table lives
 * inside those bytes, so links, free blocks and the directory are looked up afresh on each call
 * and edits made through Bytes() take effect at once. On a blank image AddDirectory must come
 * before other chains, since the directory is found as the first block that is not reserved.
 * PutEntry and GetEntry then work through that chain, and CheckContainer inspects the finished
 * table.
 */
#include "container_builder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace container_fixture {

namespace {

// Each table record holds 256 words, and the table starts at record 1. Block 300 is word 44 of
// record 2, at byte 1024 + 88 = 1112.
int WordOffset(int block) { return kRecord * (1 + block / 256) + 2 * (block % 256); }

}  // namespace

ContainerImage ContainerImage::Blank(int records, int lastRecordBytes, std::int16_t pastEnd) {
  ContainerImage image;
  // With 3 records and 100 bytes in the last, the file has 1124 bytes, and Records() rounds that
  // up to 3 again.
  image.bytes_.assign(std::size_t(kRecord) * std::size_t(records - 1) + std::size_t(lastRecordBytes), 0);
  int table = image.TableRecords();
  for (int block = 0; block < 256 * table; ++block) {
    if (WordOffset(block) + 2 > int(image.bytes_.size())) break;
    // With 10 records the table takes one: blocks 0 and 1 are reserved, 2 to 9 free, and the words
    // for 10 to 255 get pastEnd.
    std::int16_t value = block <= table ? -1 : block < records ? -2 : pastEnd;
    image.SetLink(block, value);
  }
  return image;
}

ContainerImage ContainerImage::Read(const std::string& path) {
  ContainerImage image;
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty image with no records.
  image.bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return image;
}

void ContainerImage::Write(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes_.data()), std::streamsize(bytes_.size()));
}

// 256 records need one table record, 257 need two.
int ContainerImage::TableRecords() const { return std::max(1, (Records() + 255) / 256); }

std::uint8_t ContainerImage::ByteAt(int record, int offset) const {
  std::size_t at = std::size_t(record) * kRecord + std::size_t(offset);
  // Bytes past the end read as 0, which fills up a short last record.
  return at < bytes_.size() ? bytes_[at] : 0;
}

std::int16_t ContainerImage::Link(int block) const {
  std::size_t at = std::size_t(WordOffset(block));
  if (at + 2 > bytes_.size()) return 0;
  // The low byte comes first, and the cast restores the sign: FE FF reads as -2.
  return std::int16_t(bytes_[at] | (bytes_[at + 1] << 8));
}

void ContainerImage::SetLink(int block, std::int16_t value) {
  std::size_t at = std::size_t(WordOffset(block));
  if (at + 2 > bytes_.size()) return;
  bytes_[at] = std::uint8_t(std::uint16_t(value) & 0xFF);
  bytes_[at + 1] = std::uint8_t(std::uint16_t(value) >> 8);
}

int ContainerImage::FreeBlocks() const {
  int free = 0;
  for (int block = 1; block < Records(); ++block) free += Link(block) == -2;
  return free;
}

int ContainerImage::TakeBlock() {
  for (int block = 1; block < Records(); ++block) {
    if (Link(block) == -2) {
      // Marking the block as the end of a chain at once stops the next call from returning it
      // again.
      SetLink(block, 0);
      return block;
    }
  }
  // 0 means that nothing is free; it is never a valid result because block 0 is the header.
  return 0;
}

int ContainerImage::AddChain(const std::vector<std::uint8_t>& data, std::vector<int> blocks) {
  // Rounds up, so 513 bytes take two blocks and empty data still takes one.
  std::size_t count = std::max<std::size_t>(1, (data.size() + kRecord - 1) / kRecord);
  if (blocks.empty()) {
    for (std::size_t i = 0; i < count; ++i) blocks.push_back(TakeBlock());
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // Each block points to the one after it in the list, the last holds 0. The blocks need not be
    // adjacent or ascending.
    SetLink(blocks[i], i + 1 < blocks.size() ? std::int16_t(blocks[i + 1]) : std::int16_t(0));
    for (int b = 0; b < kRecord; ++b) {
      std::size_t from = i * kRecord + std::size_t(b);
      std::size_t to = std::size_t(blocks[i]) * kRecord + std::size_t(b);
      // Space behind the data is zeroed, which clears what the block held before. Bytes beyond a
      // short last record are dropped.
      if (to < bytes_.size()) bytes_[to] = from < data.size() ? data[from] : 0;
    }
  }
  return blocks.front();
}

int ContainerImage::AddDirectory(int records) {
  std::vector<int> blocks;
  for (int i = 0; i < records; ++i) blocks.push_back(TakeBlock());
  int first = AddChain({}, blocks);
  // PutEntry finds the records through the table, so the chain has to be linked before this loop.
  for (int k = 0; k < 32 * records; ++k) PutEntry(k, Entry{});
  return first;
}

int ContainerImage::DirectoryFirstBlock() const {
  for (int block = 0; block < std::min(256, Records()); ++block) {
    // A free block also ends the search, so this is a position in the table and no proof that a
    // directory exists.
    if (Link(block) != -1) return block;
  }
  return 0;
}

std::vector<int> ContainerImage::DirectoryRecords() const { return Chain(DirectoryFirstBlock()); }

void ContainerImage::PutEntry(int k, const Entry& entry) {
  // Entry 40 is entry 8 of the chain's second record, at byte 128. A number beyond the chain makes
  // at() throw.
  int record = DirectoryRecords().at(std::size_t(k / 32));
  std::uint8_t* p = bytes_.data() + std::size_t(record) * kRecord + 16 * std::size_t(k % 32);
  // Shorter names are padded with spaces and longer ones cut at 8 bytes.
  for (int i = 0; i < 8; ++i)
    p[i] = i < int(entry.name.size()) ? std::uint8_t(entry.name[std::size_t(i)]) : ' ';
  p[8] = std::uint8_t(std::uint16_t(entry.firstBlock) & 0xFF);
  p[9] = std::uint8_t(std::uint16_t(entry.firstBlock) >> 8);
  p[10] = std::uint8_t(std::uint16_t(entry.count) & 0xFF);
  p[11] = std::uint8_t(std::uint16_t(entry.count) >> 8);
  p[12] = std::uint8_t(entry.date & 0xFF);
  p[13] = std::uint8_t(entry.date >> 8);
  p[14] = entry.status;
  p[15] = entry.kind;
}

Entry ContainerImage::GetEntry(int k) const {
  int record = DirectoryRecords().at(std::size_t(k / 32));
  const std::uint8_t* p = bytes_.data() + std::size_t(record) * kRecord + 16 * std::size_t(k % 32);
  Entry entry;
  // The padding is kept, so a name written as "ABC" comes back with five spaces and does not
  // compare equal to it.
  entry.name.assign(reinterpret_cast<const char*>(p), 8);
  entry.firstBlock = std::int16_t(p[8] | (p[9] << 8));
  entry.count = std::int16_t(p[10] | (p[11] << 8));
  entry.date = std::uint16_t(p[12] | (p[13] << 8));
  entry.status = p[14];
  entry.kind = p[15];
  return entry;
}

std::vector<int> ContainerImage::Chain(int first) const {
  std::vector<int> blocks;
  std::set<int> seen;
  // The insert fails on a block already visited, so a circle 5, 6, 5 gives 5 and 6 and then stops.
  for (int block = first; block > 0 && block < Records() && seen.insert(block).second;) {
    blocks.push_back(block);
    int next = Link(block);
    if (next <= 0) break;
    block = next;
  }
  return blocks;
}

std::vector<std::uint8_t> ContainerImage::StreamBytes(int first) const {
  std::vector<std::uint8_t> data;
  for (int block : Chain(first)) {
    // Whole records are returned, padding included: 600 bytes stored come back as 1024.
    for (int b = 0; b < kRecord; ++b) data.push_back(ByteAt(block, b));
  }
  return data;
}

std::string CheckContainer(const ContainerImage& image, int expectedFree) {
  std::ostringstream problems;
  const int n = image.Records();
  const int table = image.TableRecords();
  for (int block = 0; block <= table && block < n; ++block) {
    if (image.Link(block) != -1) problems << "block " << block << " (header or table) is not reserved; ";
  }
  std::vector<int> predecessors(std::size_t(n), 0);
  for (int block = 0; block < n; ++block) {
    int link = image.Link(block);
    if (link < -2) problems << "block " << block << " holds " << link << "; ";
    if (link <= 0) continue;
    if (link >= n) {
      problems << "block " << block << " links to " << link << ", at or beyond N = " << n << "; ";
      // Such a link would index past the end of predecessors below.
      continue;
    }
    if (image.Link(link) < 0)
      problems << "block " << block << " links to block " << link << ", which is in no chain; ";
    if (++predecessors[std::size_t(link)] > 1) problems << "block " << link << " is in more than one chain; ";
  }
  // Every chain block must be reached from a chain head (a chain block
  // without predecessor); what is left runs in a circle.
  std::vector<bool> reached(std::size_t(n), false);
  for (int head = 1; head < n; ++head) {
    // A head is a block in use to which no other block links; a one-block chain, holding 0, is one
    // too.
    if (image.Link(head) < 0 || predecessors[std::size_t(head)] != 0) continue;
    // Links beyond N were reported above but are still in the table, so the range is tested before
    // reached is indexed. Stopping at a reached block also ends the walk where two chains join.
    for (int block = head; block > 0 && block < n && !reached[std::size_t(block)]; block = image.Link(block))
      reached[std::size_t(block)] = true;
  }
  for (int block = 1; block < n; ++block) {
    // In a circle each block has a predecessor, so none of them serves as a head and all stay
    // unreached.
    if (image.Link(block) >= 0 && !reached[std::size_t(block)])
      problems << "block " << block << " is in a circle; ";
  }
  if (image.FreeBlocks() != expectedFree)
    problems << "the table has " << image.FreeBlocks() << " free blocks, the count says " << expectedFree
             << "; ";
  return problems.str();
}

}  // namespace container_fixture
