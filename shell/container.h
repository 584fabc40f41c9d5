// Course files as containers: 512-byte records holding an allocation
// table, a directory of named 16-byte entries and chains of records read
// and written as byte streams. The operations never change the size of
// the file: every record they write already exists.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "text80.h"

namespace shell {

constexpr int kRecordBytes = 512;
using RecordBuffer = std::array<std::uint8_t, kRecordBytes>;

// A blank-padded directory name.
using EntryName = std::array<char, 8>;

// Allocation-table entry values; a positive value is the next block.
constexpr std::int16_t kFreeBlock = -2;
constexpr std::int16_t kReservedBlock = -1;
constexpr std::int16_t kLastBlock = 0;
constexpr int kTableEntriesPerRecord = 256;
// Links are signed 16-bit numbers, so no chain reaches a block above this.
constexpr int kHighestLinkableBlock = 32767;

// Status byte of a directory entry; 3 and above end the directory.
constexpr std::uint8_t kEntryFree = 0;
constexpr std::uint8_t kEntryInUse = 1;
constexpr std::uint8_t kEntryDeleted = 2;
constexpr std::uint8_t kEntryEndOfDirectory = 3;
constexpr int kEntryBytes = 16;
constexpr int kEntriesPerDirectoryRecord = 32;

// One directory entry as the file holds it (16 bytes, little-endian words).
struct DirectoryEntry {
  EntryName name{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};  // offset 0
  std::int16_t firstBlock = 0;                             // offset 8
  std::int16_t count = 0;                                  // offset 10
  std::uint16_t date = 0;                                  // offset 12, a PackedDate
  std::uint8_t status = kEntryFree;                        // offset 14
  std::uint8_t kind = 0;                                   // offset 15
};
DirectoryEntry DecodeDirectoryEntry(const std::uint8_t* bytes);
void EncodeDirectoryEntry(const DirectoryEntry& entry, std::uint8_t* bytes);

// RecordIO modes.
constexpr int kReadRecord = 1;
constexpr int kWriteRecord = 2;
constexpr int kCloseFile = 3;

// Outcome of a record transfer; every value but kRecordDone is a failure.
enum RecordStatus : int {
  kRecordDone = 0,
  kRecordOutsideFile = 1,  // the record number is not 0 to N-1; nothing moved
  kRecordHostFailure = 2,  // the host refused the read or write
  kRecordCut = 3,          // the file's last, partial record could not hold the whole buffer
};

// AllocationTable modes.
constexpr int kLoadTable = 0;
constexpr int kFlushTable = 1;
constexpr int kReleaseTable = 2;

// DirectoryOp operations.
enum DirectoryOperation : int {
  kCreateEntry = 0,
  kRenameEntry = 1,
  kDeleteEntry = 2,
  kLookUpEntry = 3,
  kPurgeOldestDeleted = 4,
  kReplaceEntry = 5,
  kNextEntry = 6,
};

// DirectoryOp results.
enum DirectoryStatus : int {
  kDirectoryDone = 0,
  kNameAlreadyPresent = 1,
  kNothingToTake = 2,  // nothing to purge, or no block for the directory
  kEndOfDirectoryReached = 3,
  kNameNotFound = 4,
  kDirectoryRecordFailure = 5,  // a directory or table record could not be read or written
};

// ReadStreamByte and WriteStreamByte results.
enum StreamStatus : int {
  kStreamDone = 0,
  kStreamEnd = 1,            // read past the last block: the byte is 2
  kStreamRecordFailure = 2,  // a record could not be read or written, or the chain is broken
  kStreamNoFreeBlock = 3,    // write: the stream cannot grow; the byte is not stored
};

// The course file that holds the container, opened through DOS (its drive
// letters mapped onto host folders); closes it when dropped.
class DirectFile {
 public:
  DirectFile() = default;
  DirectFile(const DirectFile&) = delete;
  DirectFile& operator=(const DirectFile&) = delete;
  DirectFile(DirectFile&& other) noexcept;
  DirectFile& operator=(DirectFile&& other) noexcept;
  ~DirectFile();

  bool IsOpen() const { return open_; }
  std::uint16_t Handle() const { return handle_; }
  void Adopt(std::uint16_t handle);
  void Close();

 private:
  std::uint16_t handle_ = 0;  // a DOS file handle
  bool open_ = false;
};

// Position in a byte stream.
struct StreamState {
  int currentBlock = 0;
  int position = 1;  // 1 to 512; above 512 the next block must be fetched
  int blockInHand = 0;
  int blocksPassed = 0;
};

// The container part of an open course slot.
struct ContainerState {
  DirectFile file;
  int recordCount = 0;      // N, taken when the file was opened
  long long fileBytes = 0;  // the file's size, which never changes
  int tableBlocks = 0;      // blocks the allocation table covers (N)

  // Allocation-table cache: one table record.
  std::unique_ptr<RecordBuffer> tableCache;
  int cachedTableRecord = 0;  // 0 = none
  int freeCount = 0;          // free blocks in the whole table
  bool tableDirty = false;

  RecordBuffer directory{};
  int directoryRecord = 0;  // record held in `directory`, 0 = none
  int walkPosition = 0;     // entry-by-entry walk, 0 = restart
  int walkRecord = 0;       // directory record of the walk
  int walkRecords = 0;      // directory records the walk has entered since it restarted
  int firstDirectoryBlock = 0;

  StreamState stream;
  int freedBlocks = 0;  // by the last FreeChain
  int entryResult = 0;  // first block of the entry of the last DirectoryOp

  int failedTransfers = 0;  // record reads and writes that failed since opening
  // Where the file's DOS pointer stands after the last record transfer, so
  // that a transfer of the record after it needs no seek; -1 when unknown.
  long long filePosition = -1;
};

// When the name holds no '.', appends '.' after its last non-blank
// character (unless the extension begins with '.') and the 4 characters of
// the extension; whatever does not fit in 80 characters is left off.
void AddDefaultExtension(Text80& name, std::string_view extension);

// Adds the default extension and opens the existing file for reading and
// writing in 512-byte records. Returns N (also left in `recordCount`), or
// -1 when the file cannot be opened or holds no byte.
int OpenDirectFile(int& recordCount, std::string_view defaultExtension, const Text80& fileName,
                   ContainerState& state);

// Mode 1 reads record `record` into the buffer, mode 2 writes the buffer to
// it, mode 3 closes the file. A record outside 0 to N-1 is not touched and
// the buffer keeps its content. Of the file's last, partial record only the
// bytes inside the file are read (the rest of the buffer becomes 0) or written.
RecordStatus RecordIO(ContainerState& state, int mode, RecordBuffer& buffer, int record);

// A lock on the whole course file for one read-modify-write of record 0,
// the allocation table or the directory, so that several runs of one course
// file (a class on a shared drive) take turns. While another process holds
// it, the lock is tried again for up to kLockWaitMilliseconds; `Refused`
// says that it stayed taken that long. A file system that keeps no locks
// refuses none (the work then goes on unlocked). Released when dropped.
constexpr int kLockWaitMilliseconds = 30000;
class ContainerLock {
 public:
  explicit ContainerLock(const ContainerState& state);
  ContainerLock(const ContainerLock&) = delete;
  ContainerLock& operator=(const ContainerLock&) = delete;
  ~ContainerLock();
  bool Refused() const { return refused_; }

 private:
  std::uint16_t handle_ = 0;
  bool held_ = false;
  bool refused_ = false;
};

// Number of allocation-table records for a file of `blocks` records.
int TableRecordCount(int blocks);

// Mode 0 loads the table and counts its free entries, mode 1 writes the
// cached record back when it changed, mode 2 flushes and drops the cache
// (a cache that could not be written back is kept).
RecordStatus AllocationTable(ContainerState& state, int mode);

// Caches the table record of `block` (writing back a changed one first) and
// gives the 1-based position of its entry there; 0 for a block outside the
// table or when a table record could not be transferred.
RecordStatus LocateEntry(ContainerState& state, int block, int& position);

// The block's table entry; 0 for a block outside the table.
int NextBlock(ContainerState& state, int block);

// Writes the block's table entry (nothing for a block outside the table).
RecordStatus SetEntry(ContainerState& state, int block, int value);

// The first free block of the table, or 0 when there is none. Entries of
// blocks past the end of the file are not free blocks.
int FindFreeBlock(ContainerState& state);

// AllocateChain results.
enum AllocationStatus : int {
  kChainAllocated = 0,
  kTableFull = 1,
  kTableRecordFailure = 2,  // a table record could not be read or written
};

// Takes `count` free blocks and links them into a chain. On failure the
// first block is 0 and the blocks taken so far are given back.
AllocationStatus AllocateChain(ContainerState& state, int& firstBlock, int count);

// Frees the chain from `firstBlock`; the number freed is left in
// `state.freedBlocks`.
RecordStatus FreeChain(ContainerState& state, int firstBlock);

// The first block whose entry in table record 1 is not reserved.
int FindFirstDirectoryBlock(ContainerState& state);

// Starts the entry-by-entry walk of kNextEntry again.
void RestartDirectoryWalk(ContainerState& state);

// Creates, renames, deletes, looks up, purges, replaces or walks directory
// entries (see DirectoryOperation); `secondName` is the new name of a rename.
DirectoryStatus DirectoryOp(ContainerState& state, int operation, DirectoryEntry& entry,
                            const EntryName& secondName);
DirectoryStatus DirectoryOp(ContainerState& state, int operation, DirectoryEntry& entry);

// The next byte of the stream in `buffer`; 2 and kStreamEnd past its end.
StreamStatus ReadStreamByte(ContainerState& state, std::uint8_t& byte, RecordBuffer& buffer);

// Appends a byte to the stream in `buffer`, writing the full buffer to its
// block and linking a new block when the byte does not fit. When no block
// is free, the buffer and the file keep what was written and the byte is
// not stored.
StreamStatus WriteStreamByte(ContainerState& state, std::uint8_t byte, RecordBuffer& buffer);

// Day, month and year in 16 bits: day + 32*month + 512*code, where the 7-bit
// code stands for the years 1950 to 2077 (see PackFullDate).
using PackedDate = std::uint16_t;

// Packs a date of the years 1950 to 2077 (years outside are taken as the
// nearest end).
PackedDate PackFullDate(int day, int month, int year);
// The full year of a packed date.
int PackedYear(PackedDate date);
// A number that orders packed dates by the dates they stand for.
long PackedDateOrder(PackedDate date);

// "DD?MM?YY": each digit counts by its low four bits; years 50 to 99 are
// 19xx, 00 to 49 20xx.
PackedDate PackDate(std::string_view text);
// "DD/MM/YY".
std::array<char, 8> UnpackDate(PackedDate date);

}  // namespace shell
