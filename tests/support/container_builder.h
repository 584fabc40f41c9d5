// Container files for tests, built and read byte by byte from the file
// format alone: 512-byte records; record 0 the header; records 1 to T the
// allocation table (T = N/256 rounded up, at least 1), one little-endian
// 16-bit word per block (-2 free, -1 reserved, 0 last of a chain, else the
// next block); the directory a chain starting at the first block whose
// table word is not -1, 32 entries of 16 bytes per record (name 8, first
// block, count, date, status byte, kind byte).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace container_fixture {

constexpr int kRecord = 512;

struct Entry {
  std::string name = "        ";  // 8 bytes
  std::int16_t firstBlock = 0;
  std::int16_t count = 0;
  std::uint16_t date = 0;
  std::uint8_t status = 0;
  std::uint8_t kind = 0;
};

class ContainerImage {
 public:
  // A file of `records` records whose last record holds `lastRecordBytes`
  // bytes. Record 0 and the table records are reserved, every other block
  // is free; table words of blocks past the end of the file hold `pastEnd`.
  static ContainerImage Blank(int records, int lastRecordBytes = kRecord, std::int16_t pastEnd = -2);
  static ContainerImage Read(const std::string& path);
  void Write(const std::string& path) const;

  int Records() const { return int((bytes_.size() + kRecord - 1) / kRecord); }
  std::size_t Size() const { return bytes_.size(); }
  int TableRecords() const;
  std::vector<std::uint8_t>& Bytes() { return bytes_; }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::uint8_t ByteAt(int record, int offset) const;

  // Table words of any block whose word lies inside the file.
  std::int16_t Link(int block) const;
  void SetLink(int block, std::int16_t value);
  int FreeBlocks() const;  // free words of blocks 1 to N-1

  // Takes the lowest free block as a one-block chain.
  int TakeBlock();
  // A chain holding `data` (at least one block), in the blocks given or in
  // the lowest free ones; returns its first block.
  int AddChain(const std::vector<std::uint8_t>& data, std::vector<int> blocks = {});
  // The directory: `records` records of free entries, chained.
  int AddDirectory(int records);
  // Entry number k of the directory (k / 32 counts records along the chain).
  void PutEntry(int k, const Entry& entry);
  Entry GetEntry(int k) const;
  int DirectoryFirstBlock() const;
  std::vector<int> DirectoryRecords() const;

  // The blocks of a chain and its bytes (stops at a repeated block).
  std::vector<int> Chain(int first) const;
  std::vector<std::uint8_t> StreamBytes(int first) const;

 private:
  std::vector<std::uint8_t> bytes_;
};

// Describes every way the image breaks the container's invariants (empty
// when sound): the header and the table records are reserved; every other
// block is free, reserved or in exactly one chain; no link points at or
// beyond N, at block 0 or at a block that is not part of a chain; no chain
// runs in a circle; the free blocks number `expectedFree`.
std::string CheckContainer(const ContainerImage& image, int expectedFree);

}  // namespace container_fixture
