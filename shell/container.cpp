/*
 * Keeps many named entries in one file of fixed-size records: a table of two-byte words links
 * blocks into chains, and a directory, itself such a chain, gives a name its first block. Opening
 * the file fills a state record that the other functions share, and record data passes through one
 * routine that counts failures there. Table changes gather in a one-record cache and reach the
 * file on a flush or when another table record is needed, so a caller must flush after changing
 * chains. The first directory block has to be looked up before any directory work. Byte streams
 * run along a chain with a buffer the caller supplies. Dates are packed into 16 bits.
 */
#include "container.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "pc/dos.h"

namespace shell {

namespace {

// Low byte first, and signed: the bytes 34h 12h give 1234h, while FFh FFh give -1. Callers rely on
// the sign to tell table marks from block numbers.
std::int16_t GetWord(const std::uint8_t* bytes) { return std::int16_t(bytes[0] | (bytes[1] << 8)); }

// Stores the low 16 bits, so a negative mark such as -1 becomes FFh FFh and comes back from
// GetWord as -1.
void PutWord(std::uint8_t* bytes, int value) {
  bytes[0] = std::uint8_t(value & 0xFF);
  bytes[1] = std::uint8_t((value >> 8) & 0xFF);
}

}  // namespace

// An entry is 16 bytes: name at 0, first block at 8, count at 10, date at 12, status at 14, kind
// at 15. FindEntry and PurgeOldestDeleted read the status and date bytes directly, so a change of
// layout has to reach them too.
DirectoryEntry DecodeDirectoryEntry(const std::uint8_t* bytes) {
  DirectoryEntry entry;
  std::copy_n(bytes, 8, entry.name.begin());
  entry.firstBlock = GetWord(bytes + 8);
  entry.count = GetWord(bytes + 10);
  // The date goes back to unsigned because a year code of 64 or more sets the top bit, and
  // PackedYear would otherwise shift a negative number.
  entry.date = std::uint16_t(GetWord(bytes + 12));
  entry.status = bytes[14];
  entry.kind = bytes[15];
  return entry;
}

// The exact reverse of DecodeDirectoryEntry; it fills all 16 bytes, so nothing of an earlier entry
// in that place remains.
void EncodeDirectoryEntry(const DirectoryEntry& entry, std::uint8_t* bytes) {
  std::copy_n(entry.name.begin(), 8, bytes);
  PutWord(bytes + 8, entry.firstBlock);
  PutWord(bytes + 10, entry.count);
  PutWord(bytes + 12, entry.date);
  bytes[14] = entry.status;
  bytes[15] = entry.kind;
}

// ---------------------------------------------------------------- the file

DirectFile::DirectFile(DirectFile&& other) noexcept : handle_(other.handle_), open_(other.open_) {
  // The source gives up the handle; otherwise both destructors would close it.
  other.open_ = false;
}

DirectFile& DirectFile::operator=(DirectFile&& other) noexcept {
  // Without this test a move onto itself would close the very handle it is meant to keep.
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    open_ = other.open_;
    other.open_ = false;
  }
  return *this;
}

DirectFile::~DirectFile() { Close(); }

// Takes ownership of a handle that is already open; one held before is closed first.
void DirectFile::Adopt(std::uint16_t handle) {
  Close();
  handle_ = handle;
  open_ = true;
}

// May be called repeatedly: once open_ is false, the handle number, which DOS may have given to
// another file by then, is left alone.
void DirectFile::Close() {
  if (open_) pc::DosClose(handle_);
  open_ = false;
}

// A dot anywhere in the 80 characters counts as an extension and leaves the name unchanged.
// Otherwise the extension goes right after the last non-blank: "LESSON" with "ABC" or ".ABC"
// becomes "LESSON.ABC".
void AddDefaultExtension(Text80& name, std::string_view extension) {
  if (std::find(name.begin(), name.end(), '.') != name.end()) return;
  std::size_t end = name.size();
  while (end > 0 && name[end - 1] == ' ') --end;
  // Padding to four characters lets the loop below copy a fixed count; the extra blanks land where
  // the name is blank anyway. An extension longer than four is cut.
  std::array<char, 4> ext{' ', ' ', ' ', ' '};
  std::copy_n(extension.begin(), std::min<std::size_t>(4, extension.size()), ext.begin());
  if (ext[0] != '.' && end < name.size()) name[end++] = '.';
  for (char c : ext) {
    if (end < name.size()) name[end++] = c;
  }
}

// Returns the number of records, also in `recordCount`, or -1. The state takes the file over only
// after all checks have passed, so a refused file leaves an empty state behind.
int OpenDirectFile(int& recordCount, std::string_view defaultExtension, const Text80& fileName,
                   ContainerState& state) {
  state = ContainerState{};  // nothing of a file opened before carries over
  recordCount = -1;

  Text80 name = fileName;
  AddDefaultExtension(name, defaultExtension);
  std::size_t length = 0;
  while (length < name.size() && name[length] != '\0') ++length;
  while (length > 0 && name[length - 1] == ' ') --length;
  if (length == 0) return -1;

  // Opened for reading and writing: a file that cannot be written (read-only)
  // is refused like one that is not there.
  std::uint16_t handle = 0;
  if (pc::DosOpen(std::string_view(name.data(), length), pc::kDosReadWrite, handle) != 0) return -1;
  // From here a local object owns the handle, so the returns below close the file through its
  // destructor.
  DirectFile file;
  file.Adopt(handle);
  std::uint32_t size = 0;
  if (pc::DosSeek(handle, 0, pc::kDosFromEnd, size) != 0 || size == 0) return -1;
  // Rounded up, so that a partial last record counts: a file of two records and one byte has
  // three.
  long long records = (static_cast<long long>(size) + kRecordBytes - 1) / kRecordBytes;
  // Keeps the product of record number and record size, which RecordIO uses as a file offset,
  // within 31 bits.
  if (records > 0x7FFFFFFF / kRecordBytes) return -1;
  state.file = std::move(file);
  state.fileBytes = size;
  state.recordCount = int(records);
  state.tableBlocks = int(records);
  recordCount = state.recordCount;
  return recordCount;
}

namespace {

// The position DOS reports back must be the one asked for; a seek that succeeds but ends elsewhere
// counts as failed.
bool SeekTo(std::uint16_t handle, std::int32_t offset) {
  std::uint32_t position = 0;
  return pc::DosSeek(handle, offset, pc::kDosFromStart, position) == 0 && position == std::uint32_t(offset);
}

// Reads or writes (`transfer`: DosRead or DosWrite) `count` bytes, at most
// a record, at `offset`; false when DOS refuses them, the file ends before
// them or the disk is full. The seek is left out when the file's pointer
// already stands at `offset` (the records of a frame follow each other).
template <typename Byte, typename Transfer>
bool TransferFully(ContainerState& state, Byte* bytes, std::size_t count, std::int32_t offset,
                   Transfer transfer) {
  const std::uint16_t handle = state.file.Handle();
  const long long end = offset + static_cast<long long>(count);
  if (state.filePosition != offset && !SeekTo(handle, offset)) {
    state.filePosition = -1;
    return false;
  }
  // A transfer that breaks off leaves the pointer somewhere in between, and -1 matches no offset,
  // so the next transfer seeks again.
  state.filePosition = -1;  // until every byte has moved
  while (count > 0) {
    std::uint16_t moved = 0;
    // DOS may move fewer bytes than asked, and the loop then asks for the rest. A move of zero
    // bytes has to end it, or it would never finish.
    if (transfer(handle, bytes, std::uint16_t(count), moved) != 0 || moved == 0) return false;
    bytes += moved;
    count -= moved;
  }
  state.filePosition = end;
  return true;
}

// The count matters to callers of FindFreeBlock and NextBlock, which return a plain 0 both for
// "none" and for a failed read: they compare it before and after the call to tell the two apart.
RecordStatus Failed(ContainerState& state, RecordStatus status) {
  ++state.failedTransfers;
  return status;
}

}  // namespace

// Reads or writes one record, or closes the file, for which the record number is not looked at. An
// unknown mode does nothing and reports success.
RecordStatus RecordIO(ContainerState& state, int mode, RecordBuffer& buffer, int record) {
  if (mode == kCloseFile) {
    state.file.Close();
    state.filePosition = -1;
    return kRecordDone;
  }
  if (mode != kReadRecord && mode != kWriteRecord) return kRecordDone;
  if (record < 0 || record >= state.recordCount) return Failed(state, kRecordOutsideFile);
  if (!state.file.IsOpen()) return Failed(state, kRecordHostFailure);

  const std::int32_t offset = record * kRecordBytes;
  // The bytes of this record that the file really holds: with a file of two full records and 100
  // bytes, record 2 has 100 and the records before it are full.
  std::size_t inside = std::size_t(std::min<long long>(kRecordBytes, state.fileBytes - offset));
  if (mode == kReadRecord) {
    // Read into a local buffer first, so that the caller's buffer keeps its contents when the read
    // fails.
    RecordBuffer bytes;  // the bytes inside the file are read, the rest are 0
    std::fill(bytes.begin() + long(inside), bytes.end(), std::uint8_t(0));
    if (!TransferFully(state, bytes.data(), inside, offset, pc::DosRead)) {
      return Failed(state, kRecordHostFailure);
    }
    buffer = bytes;
    return kRecordDone;
  }
  // Only the part inside the file is written, so writing a partial last record does not lengthen
  // the file.
  if (!TransferFully(state, buffer.data(), inside, offset, pc::DosWrite)) {
    return Failed(state, kRecordHostFailure);
  }
  // Zeros past the end are no loss, because a read fills that part with zeros again. Any other
  // byte there cannot be kept and is reported as kRecordCut, although the part inside the file has
  // been written.
  bool lost = std::any_of(buffer.begin() + long(inside), buffer.end(), [](std::uint8_t b) { return b != 0; });
  return lost ? Failed(state, kRecordCut) : kRecordDone;
}

// ------------------------------------------------------------- locking

namespace {

// The whole file, as far as a DOS offset reaches.
constexpr std::uint32_t kWholeFile = 0xFFFFFFFFu;

}  // namespace

// Ends in one of three ways: held, refused after the whole wait, or neither, when no file is open
// or DOS gives an error other than a lock violation. The handle number is copied, so the file has
// to stay open for as long as the lock lives.
ContainerLock::ContainerLock(const ContainerState& state) {
  if (!state.file.IsOpen()) return;
  handle_ = state.file.Handle();
  constexpr int kPauseMilliseconds = 5;
  for (int waited = 0; waited <= kLockWaitMilliseconds; waited += kPauseMilliseconds) {
    int result = pc::DosLock(handle_, 0, kWholeFile, true);
    if (result == 0) {
      held_ = true;
      return;
    }
    if (result != pc::kDosLockViolation) return;  // no locks here
    // Another run of the course file is writing; it is done within moments.
    std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMilliseconds));
  }
  refused_ = true;
}

ContainerLock::~ContainerLock() {
  // Unlocks exactly the range that was locked, and only when this object got it; otherwise it
  // could release a lock held through the same handle elsewhere.
  if (held_) pc::DosLock(handle_, 0, kWholeFile, false);
}

// ------------------------------------------------------- allocation table

int TableRecordCount(int blocks) {
  // Rounded up, and at least one: a table one entry larger than a record takes two records. The
  // table lies in records 1 up to this count, after the header in record 0.
  return std::max(1, (blocks + kTableEntriesPerRecord - 1) / kTableEntriesPerRecord);
}

namespace {

// Blocks that may be handed out: inside the table and the file, linkable,
// and never block 0, which holds the header (and 0 means "none").
int FreeableBlockLimit(const ContainerState& state) {
  // An exclusive limit: a block may be handed out when it is below this number, hence the + 1 on
  // the highest linkable block.
  return std::min({state.tableBlocks, state.recordCount, kHighestLinkableBlock + 1});
}

int CachedEntry(const ContainerState& state, int position) {
  // Positions count from 1 and an entry takes two bytes, so position 1 is at offset 0 and position
  // 3 at offset 4.
  return GetWord(state.tableCache->data() + 2 * (position - 1));
}

RecordStatus FlushTableCache(ContainerState& state) {
  if (!state.tableCache || !state.tableDirty) return kRecordDone;
  RecordStatus status = RecordIO(state, kWriteRecord, *state.tableCache, state.cachedTableRecord);
  // After a failed write the record stays marked as changed, so a later flush tries it again.
  if (status == kRecordDone) state.tableDirty = false;
  return status;
}

// Makes `record` the cached table record. On failure the cache stays as it was.
RecordStatus CacheTableRecord(ContainerState& state, int record) {
  if (!state.tableCache) {
    state.tableCache = std::make_unique<RecordBuffer>();
    // Record 0 is the file header and not part of the table, so 0 can stand for "no record
    // cached".
    state.cachedTableRecord = 0;
    state.tableDirty = false;
  }
  if (record == state.cachedTableRecord) return kRecordDone;
  // Changed entries have to reach the file before another record takes their place in the cache,
  // or they would be lost.
  if (RecordStatus status = FlushTableCache(state); status != kRecordDone) return status;
  RecordBuffer bytes{};
  if (RecordStatus status = RecordIO(state, kReadRecord, bytes, record); status != kRecordDone) return status;
  *state.tableCache = bytes;
  state.cachedTableRecord = record;
  return kRecordDone;
}

}  // namespace

// Loading reads the whole table to count its free blocks, flushing writes the cached record if it
// was changed, and releasing flushes and then drops the cache.
RecordStatus AllocationTable(ContainerState& state, int mode) {
  switch (mode) {
    case kLoadTable: {
      if (!state.tableCache) state.tableCache = std::make_unique<RecordBuffer>();
      state.cachedTableRecord = 0;
      // Loading discards unwritten changes in the cache; flush first if they matter.
      state.tableDirty = false;
      state.freeCount = 0;
      int limit = FreeableBlockLimit(state);
      // Runs from the last record down, so that record 1 is the one left in the cache at the end.
      for (int record = TableRecordCount(state.tableBlocks); record >= 1; --record) {
        RecordStatus status = RecordIO(state, kReadRecord, *state.tableCache, record);
        if (status != kRecordDone) {
          state.cachedTableRecord = 0;
          return status;
        }
        for (int position = 1; position <= kTableEntriesPerRecord; ++position) {
          // Record 1, position 1 is block 0; record 2, position 1 is block kTableEntriesPerRecord.
          int block = kTableEntriesPerRecord * (record - 1) + position - 1;
          if (block >= 1 && block < limit && CachedEntry(state, position) == kFreeBlock) ++state.freeCount;
        }
      }
      state.cachedTableRecord = 1;
      return kRecordDone;
    }
    case kFlushTable:
      return FlushTableCache(state);
    case kReleaseTable: {
      RecordStatus status = FlushTableCache(state);
      // If the flush fails the cache is kept, since it holds the only copy of the changed entries.
      if (status == kRecordDone) {
        state.tableCache.reset();
        state.cachedTableRecord = 0;
      }
      return status;
    }
    default:
      return kRecordDone;
  }
}

// Brings the table record with the block's entry into the cache and gives the entry's 1-based
// place there. Position 0 means no entry: with status kRecordDone the block lies outside the
// table, otherwise the record could not be read or the changed one could not be written. Callers
// therefore test the position.
RecordStatus LocateEntry(ContainerState& state, int block, int& position) {
  position = 0;
  if (block < 0 || block >= state.tableBlocks) return kRecordDone;
  RecordStatus status = CacheTableRecord(state, 1 + block / kTableEntriesPerRecord);
  // Block kTableEntriesPerRecord + 4 is in table record 2 at position 5.
  if (status == kRecordDone) position = block % kTableEntriesPerRecord + 1;
  return status;
}

// Gives the raw entry, so the result can be a negative mark as well as a block number. A block
// outside the table or an unreadable record gives 0.
int NextBlock(ContainerState& state, int block) {
  int position = 0;
  LocateEntry(state, block, position);
  return position == 0 ? 0 : CachedEntry(state, position);
}

// Changes the cached copy only; the file gets it with the next flush or when another table record
// is cached.
RecordStatus SetEntry(ContainerState& state, int block, int value) {
  int position = 0;
  RecordStatus status = LocateEntry(state, block, position);
  if (position == 0) return status;
  PutWord(state.tableCache->data() + 2 * (position - 1), value);
  state.tableDirty = true;
  return kRecordDone;
}

namespace {

// The first free block of the cached table record, or 0.
int FreeBlockInCachedRecord(const ContainerState& state) {
  int limit = FreeableBlockLimit(state);
  for (int position = 1; position <= kTableEntriesPerRecord; ++position) {
    int block = kTableEntriesPerRecord * (state.cachedTableRecord - 1) + position - 1;
    // Block numbers rise with the position, so nothing after the first one at the limit can
    // qualify.
    if (block >= limit) break;
    if (block >= 1 && CachedEntry(state, position) == kFreeBlock) return block;
  }
  return 0;
}

}  // namespace

// Searches the cached record first, which needs no disk access, then the others from record 1 on.
// It does not reserve what it finds: until SetEntry marks the block, the next call returns the
// same one. A 0 means either no free block or a failed transfer.
int FindFreeBlock(ContainerState& state) {
  if (!state.tableCache || state.cachedTableRecord == 0) {
    if (CacheTableRecord(state, 1) != kRecordDone) return 0;
  }
  int searched = state.cachedTableRecord;
  if (int block = FreeBlockInCachedRecord(state)) return block;
  int records = TableRecordCount(state.tableBlocks);
  for (int record = 1; record <= records; ++record) {
    if (record == searched) continue;
    if (CacheTableRecord(state, record) != kRecordDone) break;
    if (int block = FreeBlockInCachedRecord(state)) return block;
  }
  // Nothing was found, so the record cached at the start is brought back, and the next search
  // begins there again.
  CacheTableRecord(state, searched);
  return 0;
}

// Takes `count` blocks and links them in the order found: with 5, 6 and 9 free, a count of 3 gives
// 5 to 6 to 9 to the end mark. It takes all or none; on failure `firstBlock` stays 0.
AllocationStatus AllocateChain(ContainerState& state, int& firstBlock, int count) {
  firstBlock = 0;
  if (count < 1) return kTableFull;
  int first = 0;
  int last = 0;
  int taken = 0;
  AllocationStatus outcome = kChainAllocated;
  while (taken < count) {
    int failuresBefore = state.failedTransfers;
    int block = FindFreeBlock(state);
    if (block == 0) {
      outcome = state.failedTransfers != failuresBefore ? kTableRecordFailure : kTableFull;
      break;
    }
    // The new block gets the end mark before its predecessor points to it. This ends the chain
    // properly at every step and also keeps FindFreeBlock from returning the block again.
    if (SetEntry(state, block, kLastBlock) != kRecordDone) {
      outcome = kTableRecordFailure;
      break;
    }
    if (last != 0 && SetEntry(state, last, block) != kRecordDone) {
      // This block is marked but not yet linked, so the loop that gives blocks back would not
      // reach it.
      SetEntry(state, block, kFreeBlock);
      outcome = kTableRecordFailure;
      break;
    }
    if (first == 0) first = block;
    last = block;
    ++taken;
  }
  if (outcome != kChainAllocated) {
    // Give back what was taken: the blocks are free again, as they were.
    for (int block = first; block != 0;) {
      // The link has to be read before the entry is overwritten with the free mark.
      int next = NextBlock(state, block);
      SetEntry(state, block, kFreeBlock);
      block = next > 0 ? next : 0;
    }
    return outcome;
  }
  // The free count changes only on success. That is why the blocks above are given back without
  // FreeChain, which would add them to a count they were never taken from.
  state.freeCount -= count;
  firstBlock = first;
  return kChainAllocated;
}

// Frees blocks along the links up to the end mark, and stops early at a negative entry or a block
// outside the table. `freedBlocks` and the free count take in just the entries really freed.
RecordStatus FreeChain(ContainerState& state, int firstBlock) {
  int freed = 0;
  RecordStatus outcome = kRecordDone;
  int block = firstBlock;
  while (block >= 0 && block < state.tableBlocks) {
    int position = 0;
    outcome = LocateEntry(state, block, position);
    if (position == 0) break;
    int next = CachedEntry(state, position);
    if (next < 0) break;
    // A chain that loops back comes upon an entry freed here, whose mark is negative, and stops
    // instead of running on.
    SetEntry(state, block, kFreeBlock);
    ++freed;
    if (next == kLastBlock) break;
    block = next;
  }
  state.freedBlocks = freed;
  state.freeCount += freed;
  return outcome;
}

// The directory begins at the first block not marked as reserved: with blocks 0 to 2 reserved it
// is block 3. Only the first table record is searched; the result is 0 when all its entries are
// reserved or it cannot be read.
int FindFirstDirectoryBlock(ContainerState& state) {
  state.firstDirectoryBlock = 0;
  int limit = std::min(state.tableBlocks, kTableEntriesPerRecord);
  for (int block = 0; block < limit; ++block) {
    int position = 0;
    if (LocateEntry(state, block, position) != kRecordDone || position == 0) break;
    if (CachedEntry(state, position) != kReservedBlock) {
      state.firstDirectoryBlock = block;
      break;
    }
  }
  return state.firstDirectoryBlock;
}

// -------------------------------------------------------------- directory

namespace {

struct EntryPlace {
  int record = 0;  // 0 = none
  int index = 0;   // 0 to 31
};

// One walk gathers all that creating and renaming need: the match, the first reusable place, the
// end entry and the record to which a new one can be linked.
struct SearchResult {
  DirectoryStatus status = kNameNotFound;
  EntryPlace found;
  EntryPlace firstFree;
  EntryPlace end;      // the end-of-directory entry
  int lastRecord = 0;  // the last directory record of the chain
  bool secondNamePresent = false;
};

// Points into the shared directory buffer, so the pointer is good only until another directory
// record is loaded.
std::uint8_t* EntryBytes(ContainerState& state, int index) {
  return state.directory.data() + kEntryBytes * index;
}

// Compares all eight characters exactly, case included. The cast matters for characters above 127,
// which are negative where char is signed.
bool NameIs(const std::uint8_t* entryBytes, const EntryName& name) {
  return std::equal(name.begin(), name.end(), entryBytes,
                    [](char a, std::uint8_t b) { return std::uint8_t(a) == b; });
}

RecordStatus LoadDirectoryRecord(ContainerState& state, int record) {
  if (record == state.directoryRecord && record != 0) return kRecordDone;
  RecordStatus status = RecordIO(state, kReadRecord, state.directory, record);
  // After a failed read no record counts as loaded, so the next call goes to the file again.
  state.directoryRecord = status == kRecordDone ? record : 0;
  return status;
}

// A record that could not be written is read again by the next operation,
// so the buffer never shows what the file does not hold.
RecordStatus StoreDirectoryRecord(ContainerState& state) {
  RecordStatus status = RecordIO(state, kWriteRecord, state.directory, state.directoryRecord);
  if (status != kRecordDone) state.directoryRecord = 0;
  return status;
}

// The next record of the directory chain, 0 at its end.
int NextDirectoryRecord(ContainerState& state, int record) {
  int next = NextBlock(state, record);
  return next > 0 ? next : 0;
}

// Walks the directory in chain order, as far as the end-of-directory entry.
// With `secondName`, the walk goes on past the name to learn whether the
// second name is present too.
SearchResult FindEntry(ContainerState& state, const EntryName& name, const EntryName* secondName) {
  SearchResult result;
  int visited = 0;
  for (int record = state.firstDirectoryBlock; record != 0; record = NextDirectoryRecord(state, record)) {
    // A chain longer than the file loops: the file is damaged.
    if (++visited > state.recordCount || LoadDirectoryRecord(state, record) != kRecordDone) {
      result.status = kDirectoryRecordFailure;
      return result;
    }
    result.lastRecord = record;
    for (int index = 0; index < kEntriesPerDirectoryRecord; ++index) {
      const std::uint8_t* bytes = EntryBytes(state, index);
      std::uint8_t status = bytes[14];
      if (status == kEntryInUse) {
        if (result.found.record == 0 && NameIs(bytes, name)) {
          result.found = {record, index};
          if (!secondName) {
            // Returning at once leaves the record with the match in the directory buffer, where
            // the look-up operation then decodes it.
            result.status = kDirectoryDone;
            return result;
          }
        }
        // The matched entry itself is tested too, so renaming an entry to its own name finds the
        // second name present.
        if (secondName && NameIs(bytes, *secondName)) result.secondNamePresent = true;
      } else if (status == kEntryFree) {
        if (result.firstFree.record == 0) result.firstFree = {record, index};
      } else if (status >= kEntryEndOfDirectory) {
        // Nothing after the end entry is looked at, neither in this record nor in later ones.
        result.end = {record, index};
        result.status = result.found.record != 0 ? kDirectoryDone : kEndOfDirectoryReached;
        return result;
      }
    }
  }
  // Here the chain ran out without an end entry. The status differs from kEndOfDirectoryReached
  // because CreateEntry then has to add a record instead of moving the end.
  result.status = result.found.record != 0 ? kDirectoryDone : kNameNotFound;
  return result;
}

RecordBuffer ClearedDirectoryRecord() {
  RecordBuffer record{};
  DirectoryEntry cleared;
  for (int index = 0; index < kEntriesPerDirectoryRecord; ++index)
    EncodeDirectoryEntry(cleared, record.data() + kEntryBytes * index);
  return record;
}

// Takes a block for a new directory record, writes `contents` to it and
// links it after `after`. Returns the block, 0 when there is none (status
// in `outcome`).
int AddDirectoryRecord(ContainerState& state, int after, RecordBuffer& contents, DirectoryStatus& outcome) {
  int block = 0;
  AllocationStatus allocated = AllocateChain(state, block, 1);
  if (allocated != kChainAllocated) {
    outcome = allocated == kTableFull ? kNothingToTake : kDirectoryRecordFailure;
    return 0;
  }
  // The contents are written before the link is set, so the chain does not lead to a block that
  // still holds old data. If either step fails, the block is freed again.
  if (RecordIO(state, kWriteRecord, contents, block) != kRecordDone ||
      SetEntry(state, after, block) != kRecordDone) {
    FreeChain(state, block);
    outcome = kDirectoryRecordFailure;
    return 0;
  }
  outcome = kDirectoryDone;
  return block;
}

// Writes `bytes` into the entry at `place`.
DirectoryStatus PutEntryAt(ContainerState& state, EntryPlace place, const std::uint8_t* bytes) {
  if (LoadDirectoryRecord(state, place.record) != kRecordDone) return kDirectoryRecordFailure;
  std::copy_n(bytes, kEntryBytes, EntryBytes(state, place.index));
  return StoreDirectoryRecord(state) == kRecordDone ? kDirectoryDone : kDirectoryRecordFailure;
}

// Moves the end-of-directory entry one place on, so that its old place can
// take a new entry: into the next entry of its record, or the first entry of
// the next directory record, which is added when there is none.
DirectoryStatus MoveEndOfDirectory(ContainerState& state, EntryPlace end) {
  if (LoadDirectoryRecord(state, end.record) != kRecordDone) return kDirectoryRecordFailure;
  std::array<std::uint8_t, kEntryBytes> endBytes;
  // The end entry is copied out because loading the next record overwrites the buffer it lies in.
  std::copy_n(EntryBytes(state, end.index), kEntryBytes, endBytes.begin());
  if (end.index + 1 < kEntriesPerDirectoryRecord)
    return PutEntryAt(state, {end.record, end.index + 1}, endBytes.data());
  if (int next = NextDirectoryRecord(state, end.record)) return PutEntryAt(state, {next, 0}, endBytes.data());
  RecordBuffer contents = ClearedDirectoryRecord();
  std::copy(endBytes.begin(), endBytes.end(), contents.begin());
  DirectoryStatus outcome = kDirectoryDone;
  AddDirectoryRecord(state, end.record, contents, outcome);
  return outcome;
}

// Looks for a place in this order: the first free entry, the place of the end entry after moving
// that on, or a new record at the end of the chain. A name already in use is refused.
DirectoryStatus CreateEntry(ContainerState& state, DirectoryEntry& entry) {
  SearchResult search = FindEntry(state, entry.name, nullptr);
  if (search.status == kDirectoryRecordFailure) return kDirectoryRecordFailure;
  if (search.status == kDirectoryDone) return kNameAlreadyPresent;

  DirectoryEntry stored = entry;
  // The stored entry is in use whatever status the caller passed; the caller's entry is updated
  // only once the write has succeeded.
  stored.status = kEntryInUse;
  std::array<std::uint8_t, kEntryBytes> bytes;
  EncodeDirectoryEntry(stored, bytes.data());

  DirectoryStatus outcome = kDirectoryDone;
  if (search.firstFree.record != 0) {
    outcome = PutEntryAt(state, search.firstFree, bytes.data());
  } else if (search.status == kEndOfDirectoryReached) {
    outcome = MoveEndOfDirectory(state, search.end);
    // The end entry is already written one place on before its old place is overwritten. If this
    // second write fails, the old end still closes the directory.
    if (outcome == kDirectoryDone) outcome = PutEntryAt(state, search.end, bytes.data());
  } else {
    if (search.lastRecord == 0) return kNothingToTake;  // no directory at all
    RecordBuffer contents = ClearedDirectoryRecord();
    std::copy(bytes.begin(), bytes.end(), contents.begin());
    int block = AddDirectoryRecord(state, search.lastRecord, contents, outcome);
    if (block != 0) {
      // The new record is known in full, so it becomes the loaded one without being read back.
      state.directory = contents;
      state.directoryRecord = block;
    }
  }
  if (outcome == kDirectoryDone) entry = stored;
  return outcome;
}

// The entry of a found place is changed by `change` and written back.
template <typename Change>
DirectoryStatus ChangeFoundEntry(ContainerState& state, EntryPlace place, DirectoryEntry& entry,
                                 Change change) {
  if (LoadDirectoryRecord(state, place.record) != kRecordDone) return kDirectoryRecordFailure;
  DirectoryEntry stored = DecodeDirectoryEntry(EntryBytes(state, place.index));
  change(stored);
  EncodeDirectoryEntry(stored, EntryBytes(state, place.index));
  if (StoreDirectoryRecord(state) != kRecordDone) return kDirectoryRecordFailure;
  // The caller sees the entry as it now stands in the file; after a failure its own copy is
  // unchanged.
  entry = stored;
  return kDirectoryDone;
}

DirectoryStatus PurgeOldestDeleted(ContainerState& state, DirectoryEntry& entry) {
  EntryPlace oldest;
  long oldestDate = 0;
  bool ended = false;
  int visited = 0;
  for (int record = state.firstDirectoryBlock; record != 0 && !ended;
       record = NextDirectoryRecord(state, record)) {
    if (++visited > state.recordCount || LoadDirectoryRecord(state, record) != kRecordDone)
      return kDirectoryRecordFailure;
    for (int index = 0; index < kEntriesPerDirectoryRecord && !ended; ++index) {
      const std::uint8_t* bytes = EntryBytes(state, index);
      ended = bytes[14] >= kEntryEndOfDirectory;
      if (bytes[14] != kEntryDeleted) continue;
      // Dates are compared as the days they stand for, so that the years
      // after 1999 count as later than those before.
      long date = PackedDateOrder(std::uint16_t(GetWord(bytes + 12)));
      // Strictly earlier, so among entries of the same date the first in directory order is taken.
      if (oldest.record == 0 || date < oldestDate) {
        oldest = {record, index};
        oldestDate = date;
      }
    }
  }
  if (oldest.record == 0) return kNothingToTake;
  return ChangeFoundEntry(state, oldest, entry, [](DirectoryEntry& e) { e = DirectoryEntry{}; });
}

// One step of a walk whose place is kept in the state between calls. It returns entries of any
// status, so the caller has to pick out those in use and stop at the end entry itself.
DirectoryStatus NextEntryOfWalk(ContainerState& state, DirectoryEntry& entry) {
  if (state.walkPosition == 0 || state.walkRecord == 0) {
    state.walkPosition = 0;
    state.walkRecord = state.firstDirectoryBlock;
    state.walkRecords = 1;
    if (state.walkRecord == 0) return kNameNotFound;
  } else if (state.walkPosition >= kEntriesPerDirectoryRecord) {
    int next = NextDirectoryRecord(state, state.walkRecord);
    // Further calls give the same answer until RestartDirectoryWalk is called.
    if (next == 0) return kNameNotFound;  // the walk stays after the last entry
    // A chain longer than the file loops: the file is damaged, and a
    // caller stepping until the end would never get there.
    if (++state.walkRecords > state.recordCount) return kDirectoryRecordFailure;
    state.walkRecord = next;
    state.walkPosition = 0;
  }
  // Other directory operations may have loaded a different record since the last step, so the
  // walk's own record is asked for each time.
  if (LoadDirectoryRecord(state, state.walkRecord) != kRecordDone) return kDirectoryRecordFailure;
  ++state.walkPosition;
  entry = DecodeDirectoryEntry(EntryBytes(state, state.walkPosition - 1));
  return kDirectoryDone;
}

DirectoryStatus RunDirectoryOp(ContainerState& state, int operation, DirectoryEntry& entry,
                               const EntryName& secondName) {
  switch (operation) {
    case kCreateEntry:
      return CreateEntry(state, entry);
    case kRenameEntry: {
      SearchResult search = FindEntry(state, entry.name, &secondName);
      if (search.status != kDirectoryDone) return search.status;
      if (search.secondNamePresent) return kNameAlreadyPresent;
      return ChangeFoundEntry(state, search.found, entry, [&](DirectoryEntry& e) { e.name = secondName; });
    }
    case kDeleteEntry:
    case kLookUpEntry:
    case kReplaceEntry: {
      SearchResult search = FindEntry(state, entry.name, nullptr);
      if (search.status != kDirectoryDone) return search.status;
      if (operation == kLookUpEntry) {
        entry = DecodeDirectoryEntry(EntryBytes(state, search.found.index));
        return kDirectoryDone;
      }
      const DirectoryEntry replacement = entry;
      // Deleting changes the status alone; the date stays for the purge to compare. Replacing
      // writes the caller's entry whole, including its status.
      return ChangeFoundEntry(state, search.found, entry, [&](DirectoryEntry& e) {
        if (operation == kDeleteEntry)
          e.status = kEntryDeleted;
        else
          e = replacement;
      });
    }
    case kPurgeOldestDeleted:
      return PurgeOldestDeleted(state, entry);
    case kNextEntry:
      return NextEntryOfWalk(state, entry);
    default:
      return kNothingToTake;
  }
}

}  // namespace

// With both fields 0, the next kNextEntry step starts at the first directory block again.
void RestartDirectoryWalk(ContainerState& state) {
  state.walkPosition = 0;
  state.walkRecord = 0;
}

DirectoryStatus DirectoryOp(ContainerState& state, int operation, DirectoryEntry& entry,
                            const EntryName& secondName) {
  DirectoryStatus status = RunDirectoryOp(state, operation, entry, secondName);
  // Set after failures too, when `entry` may still hold the first block the caller passed in.
  state.entryResult = entry.firstBlock;
  return status;
}

DirectoryStatus DirectoryOp(ContainerState& state, int operation, DirectoryEntry& entry) {
  // The second name is read only when renaming, so this form is for the other operations.
  return DirectoryOp(state, operation, entry, EntryName{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '});
}

// ----------------------------------------------------------- byte streams

StreamStatus ReadStreamByte(ContainerState& state, std::uint8_t& byte, RecordBuffer& buffer) {
  // `position` is the 1-based place of the next byte, and `buffer` must hold the block
  // `currentBlock` until the position passes the record's end. Only then is the next block of the
  // chain read.
  StreamState& stream = state.stream;
  if (stream.position < 1) stream.position = 1;
  if (stream.position > kRecordBytes) {
    // NextBlock gives 0 at the end of the chain and also when the table cannot be read; the
    // failure count tells which it was.
    int failuresBefore = state.failedTransfers;
    int next = NextBlock(state, stream.currentBlock);
    if (next <= 0) {
      byte = 2;
      // A chain that ends in a free or reserved entry has been cut.
      bool broken = next < 0 || state.failedTransfers != failuresBefore;
      return broken ? kStreamRecordFailure : kStreamEnd;
    }
    if (RecordIO(state, kReadRecord, buffer, next) != kRecordDone) {
      byte = 2;
      return kStreamRecordFailure;
    }
    ++stream.blocksPassed;
    stream.currentBlock = next;
    stream.position = 1;
  }
  byte = buffer[std::size_t(stream.position - 1)];
  ++stream.position;
  return kStreamDone;
}

StreamStatus WriteStreamByte(ContainerState& state, std::uint8_t byte, RecordBuffer& buffer) {
  // A full block is written only when one more byte arrives, so after kRecordBytes bytes nothing
  // has gone to the file yet. At the end the caller has to write `buffer` to `blockInHand` itself.
  StreamState& stream = state.stream;
  if (stream.position < 1) stream.position = 1;
  if (stream.position > kRecordBytes) {
    // The full block goes to the file first; only when a new block has been
    // taken and linked is the buffer cleared for it.
    if (RecordIO(state, kWriteRecord, buffer, stream.blockInHand) != kRecordDone) return kStreamRecordFailure;
    int block = 0;
    AllocationStatus allocated = AllocateChain(state, block, 1);
    if (allocated == kTableFull) return kStreamNoFreeBlock;
    if (allocated != kChainAllocated) return kStreamRecordFailure;
    if (SetEntry(state, stream.blockInHand, block) != kRecordDone) {
      // A block that could not be linked would belong to no chain, so it is given back. The stream
      // keeps its old block and position.
      FreeChain(state, block);
      return kStreamRecordFailure;
    }
    buffer.fill(0);
    ++stream.blocksPassed;
    stream.blockInHand = block;
    stream.currentBlock = block;
    stream.position = 1;
  }
  buffer[std::size_t(stream.position - 1)] = byte;
  ++stream.position;
  return kStreamDone;
}

// ------------------------------------------------------------------ dates

// The 7-bit year code: the years 1950 to 1963 and 1964 to 1999 keep the
// codes that two-digit years have always had (0 to 13, 78 to 113); 2000 to
// 2063 take the unused codes 14 to 77, and 2064 to 2077 the codes 114 to 127.
PackedDate PackFullDate(int day, int month, int year) {
  // Years outside the range take its nearest end, so that the code fits in seven bits.
  year = std::clamp(year, 1950, 2077);
  int code = 0;
  if (year <= 1963)
    code = year - 1950;
  else if (year <= 1999)
    code = year - 1886;
  else if (year <= 2063)
    code = year - 1986;
  else
    code = year - 1950;
  // Day in bits 0 to 4, month in bits 5 to 8, year code above: 15 March 1999 is 15 + 32 * 3 + 512
  // * 113 = 57967.
  return PackedDate((day & 31) + 32 * (month & 15) + 512 * code);
}

// Undoes the ranges of PackFullDate, so the two must change together: code 19 is 2005 and code 113
// is 1999.
int PackedYear(PackedDate date) {
  int code = date >> 9;
  if (code <= 13) return 1950 + code;
  if (code <= 77) return 1986 + code;
  if (code <= 113) return 1886 + code;
  return 1950 + code;
}

// Packed values do not sort by time, since 1999 has code 113 and 2005 has code 19. With the full
// year in front they do: 31 December 1999 gives 1023903 and 1 January 2000 gives 1024033.
long PackedDateOrder(PackedDate date) { return long(PackedYear(date)) * 512 + (date & 511); }

PackedDate PackDate(std::string_view text) {
  // The low four bits of a digit character are its value and those of a blank are 0, so " 5" reads
  // as 5; places past the end of the text also count as 0.
  auto digit = [&](std::size_t at) { return at < text.size() ? std::uint8_t(text[at]) & 15 : 0; };
  int day = 10 * digit(0) + digit(1);
  int month = 10 * digit(3) + digit(4);
  int yy = 10 * digit(6) + digit(7);
  // Two-digit years from 50 on belong to the 1900s and the rest to the 2000s: 50 is 1950 and 49 is
  // 2049.
  return PackFullDate(day, month, yy >= 50 ? 1900 + yy : 2000 + yy);
}

// Day, month and two-digit year, so 57967 gives 15/03/99. The eight characters fill the array,
// with no closing NUL.
std::array<char, 8> UnpackDate(PackedDate date) {
  auto twoDigits = [](int value, char* out) {
    out[0] = char('0' + value / 10);
    out[1] = char('0' + value % 10);
  };
  std::array<char, 8> text{};
  twoDigits(date & 31, &text[0]);
  text[2] = '/';
  twoDigits((date >> 5) & 15, &text[3]);
  text[5] = '/';
  twoDigits(PackedYear(date) % 100, &text[6]);
  return text;
}

}  // namespace shell
