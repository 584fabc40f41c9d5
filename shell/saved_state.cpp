// The saved state of a run and the end of the run.
#include "saved_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "cp866.h"
#include "exits.h"
#include "field_editor.h"
#include "pc/dos.h"
#include "toolkit/console.h"
#include "utilities.h"

namespace shell {

SavedStateRecord BlankSavedState() {
  SavedStateRecord record{};
  record.lessonStartSection.fill(' ');
  record.surname.fill(' ');
  record.group.fill(' ');
  record.currentSection.fill(' ');
  record.previousSection.fill(' ');
  record.lastAnswer.fill(' ');
  record.returnSection.fill(' ');
  record.lastValue = -1;
  return record;
}

SavedStateRecord DecodeSavedState(const RecordBuffer& buffer) {
  SavedStateRecord record;
  std::memcpy(&record, buffer.data(), sizeof record);
  return record;
}

void EncodeSavedState(const SavedStateRecord& record, RecordBuffer& buffer) {
  std::memcpy(buffer.data(), &record, sizeof record);
}

int SavedStateNumber(const RecordBuffer& record0) {
  return std::int16_t(record0[kSavedStateNumberOffset] | record0[kSavedStateNumberOffset + 1] << 8);
}

void SetSavedStateNumber(RecordBuffer& record0, int number) {
  record0[kSavedStateNumberOffset] = std::uint8_t(number & 0xFF);
  record0[kSavedStateNumberOffset + 1] = std::uint8_t((number >> 8) & 0xFF);
}

int StoppedRunExitCode(float r) {
  if (std::isnan(r)) return 0;
  double whole = std::trunc(double(r));
  if (whole < -2147483648.0 || whole > 2147483647.0) return 0;
  std::uint32_t bits = std::uint32_t(std::int32_t(whole));
  return int(bits & 0xFFFF);
}

namespace {

// Record 0 as the file holds it now; false when it cannot be read.
bool ReadRecord0(ContainerState& container, RecordBuffer& record0) {
  return RecordIO(container, kReadRecord, record0, 0) == kRecordDone;
}

bool Commit(ContainerState& container) {
  return !container.file.IsOpen() || pc::DosCommit(container.file.Handle()) == 0;
}

// Whether the first block of some chain that the directory names is `block`,
// or the directory itself holds it: the directory's records, the first
// blocks of its entries (deleted ones keep their chains) and the frames
// of the sections. `known` is false when a record could not be read.
bool NamedByTheDirectory(ContainerState& container, int block, bool& known) {
  known = true;
  int steps = 0;
  for (int record = FindFirstDirectoryBlock(container); record > 0; record = NextBlock(container, record)) {
    if (record == block) return true;
    RecordBuffer directory{};
    if (++steps > container.recordCount ||
        RecordIO(container, kReadRecord, directory, record) != kRecordDone) {
      known = false;
      return false;
    }
    for (int index = 0; index < kEntriesPerDirectoryRecord; ++index) {
      const DirectoryEntry entry = DecodeDirectoryEntry(directory.data() + kEntryBytes * index);
      if (entry.status >= kEntryEndOfDirectory) return false;
      if (entry.status != kEntryInUse && entry.status != kEntryDeleted) continue;
      if (entry.firstBlock == block) return true;
      if (entry.status != kEntryInUse || entry.firstBlock <= 0 || entry.firstBlock >= container.recordCount)
        continue;
      RecordBuffer header{};
      if (RecordIO(container, kReadRecord, header, entry.firstBlock) != kRecordDone) {
        known = false;
        return false;
      }
      for (int n = 1; n <= kFrameCount; ++n)
        if (SectionFrameBlock(header, n) == block) return true;
    }
  }
  return false;
}

// Whether `block` can be the saved-state record: a block of the file past
// the allocation table that is a chain of its own (its entry says "last
// block" and no entry links to it) and that the directory does not name.
// A number that fails this (a damaged record 0) names no saved state, and
// the block is neither written nor freed.
bool CanHoldSavedState(ContainerState& container, int block) {
  const int limit = std::min({container.recordCount, container.tableBlocks, kHighestLinkableBlock + 1});
  if (block <= TableRecordCount(container.tableBlocks) || block >= limit) return false;
  const int failuresBefore = container.failedTransfers;
  if (NextBlock(container, block) != kLastBlock) return false;
  for (int other = 1; other < limit; ++other)
    if (NextBlock(container, other) == block) return false;
  bool known = true;
  if (NamedByTheDirectory(container, block, known) || !known) return false;
  return container.failedTransfers == failuresBefore;
}

bool HasControlByte(const char* bytes, std::size_t count) {
  return std::any_of(bytes, bytes + count, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// A record whose names hold control bytes (a block of zeros, say) was not
// written as a saved state.
bool SoundSavedState(const SavedStateRecord& record) {
  const EntryName& current = record.currentSection;
  bool blank = std::all_of(current.begin(), current.end(), [](char c) { return c == ' '; });
  return !blank && !HasControlByte(current.data(), current.size()) &&
         !HasControlByte(record.lessonStartSection.data(), record.lessonStartSection.size()) &&
         !HasControlByte(record.previousSection.data(), record.previousSection.size()) &&
         !HasControlByte(record.returnSection.data(), record.returnSection.size()) &&
         !HasControlByte(record.surname.data(), record.surname.size()) &&
         !HasControlByte(record.group.data(), record.group.size());
}

// Record 0 forgets the record first, so that no later start resumes it,
// then its block is freed.
SaveOutcome DeleteSavedState(ContainerState& container, RecordBuffer& record0, int number) {
  SetSavedStateNumber(record0, 0);
  if (RecordIO(container, kWriteRecord, record0, 0) != kRecordDone || !Commit(container))
    return SaveOutcome::kFileFailure;
  if (FreeChain(container, number) != kRecordDone) return SaveOutcome::kFileFailure;
  if (AllocationTable(container, kFlushTable) != kRecordDone || !Commit(container))
    return SaveOutcome::kFileFailure;
  return SaveOutcome::kDeleted;
}

RecordBuffer StateRecord(const SavedStateRecord& state, const std::array<float, 26>& variables) {
  SavedStateRecord record = state;
  record.variables = variables;
  RecordBuffer buffer{};
  EncodeSavedState(record, buffer);
  return buffer;
}

// A new record: the state is written to a free block first, then record 0
// names it and only then does the table take the block, so that record 0
// never names a block that does not hold the state, and a block is never
// taken that record 0 does not name (a number whose block the table calls
// free names no saved state). On a failure the block is given back and, as
// far as the disk lets it, record 0 forgets it again.
SaveOutcome WriteNewSavedState(ContainerState& container, RecordBuffer& record0, RecordBuffer& buffer) {
  int block = 0;
  AllocationStatus allocated = AllocateChain(container, block, 1);
  if (allocated == kTableFull) return SaveOutcome::kNoFreeRecord;
  if (allocated != kChainAllocated || block == 0) return SaveOutcome::kFileFailure;
  // A table that calls a block of the directory free is damaged: that block
  // is not taken.
  bool known = true;
  if (NamedByTheDirectory(container, block, known) || !known) {
    FreeChain(container, block);
    return SaveOutcome::kFileFailure;
  }
  auto giveBack = [&](bool named) {
    if (named) {
      SetSavedStateNumber(record0, 0);
      if (RecordIO(container, kWriteRecord, record0, 0) == kRecordDone) Commit(container);
    }
    FreeChain(container, block);
    AllocationTable(container, kFlushTable);
    return SaveOutcome::kFileFailure;
  };
  if (RecordIO(container, kWriteRecord, buffer, block) != kRecordDone || !Commit(container))
    return giveBack(false);
  SetSavedStateNumber(record0, block);
  if (RecordIO(container, kWriteRecord, record0, 0) != kRecordDone || !Commit(container))
    return giveBack(true);
  if (AllocationTable(container, kFlushTable) != kRecordDone || !Commit(container)) return giveBack(true);
  return SaveOutcome::kWritten;
}

}  // namespace

SaveOutcome StoreRunState(ContainerState& container, RecordBuffer& record0, bool stopped, bool keepRecord,
                          const SavedStateRecord& state, const std::array<float, 26>& variables) {
  // Other runs of the course file may have changed record 0 and the table
  // since this one read them: both are read again under the lock.
  ContainerLock lock(container);
  if (lock.Refused()) return SaveOutcome::kFileFailure;
  if (AllocationTable(container, kFlushTable) != kRecordDone) return SaveOutcome::kFileFailure;
  if (AllocationTable(container, kLoadTable) != kRecordDone) return SaveOutcome::kFileFailure;
  if (!ReadRecord0(container, record0)) return SaveOutcome::kFileFailure;
  const int number = SavedStateNumber(record0);
  const bool named = number != 0 && CanHoldSavedState(container, number);
  if (!stopped) {
    if (!named || keepRecord) return SaveOutcome::kKept;
    return DeleteSavedState(container, record0, number);
  }
  RecordBuffer buffer = StateRecord(state, variables);
  if (!named) return WriteNewSavedState(container, record0, buffer);
  // The record record 0 names is written over in place.
  if (RecordIO(container, kWriteRecord, buffer, number) != kRecordDone || !Commit(container))
    return SaveOutcome::kFileFailure;
  return SaveOutcome::kWritten;
}

bool ReadSavedState(ContainerState& container, RecordBuffer& record0, SavedStateRecord& state) {
  ContainerLock lock(container);
  if (lock.Refused() || !ReadRecord0(container, record0)) return false;
  const int number = SavedStateNumber(record0);
  if (number == 0 || !CanHoldSavedState(container, number)) return false;
  RecordBuffer buffer{};
  if (RecordIO(container, kReadRecord, buffer, number) != kRecordDone) return false;
  const SavedStateRecord read = DecodeSavedState(buffer);
  if (!SoundSavedState(read)) return false;
  state = read;
  return true;
}

namespace {

// The run cannot end as its screen said: the message in the style of the
// program's other fatal messages, a key, and exit code 33.
[[noreturn]] void SavedStateFailure(std::string_view what) {
  WriteOutputLine("");
  WriteOutput("< A33 >  HELP: ");
  WriteOutput(cp866::Text(what));
  WriteOutputLine(" ???");
  WaitKey();
  ExitProgram(kExitNoFreeRecord);
}

}  // namespace

void SaveRunState(CourseSlot& slot) {
  const bool stopped = slot.runState == kStopped;
  const bool optionN = slot.optionLetters != nullptr && (*slot.optionLetters)['N' - 'A'] != 0;
  if (!slot.record0) slot.record0 = std::make_unique<RecordBuffer>();
  const SavedStateRecord state = slot.savedState ? DecodeSavedState(*slot.savedState) : BlankSavedState();
  const SaveOutcome outcome =
      StoreRunState(slot.container, *slot.record0, stopped, optionN, state, slot.variables);
  if (!stopped) {
    // An ended run whose position stays in the file would be resumed.
    if (outcome == SaveOutcome::kFileFailure) SavedStateFailure("МЕСТО ОСТАНОВКИ НЕ УДАЛЕНО");
    return;
  }
  // A stopped run whose state could not be kept must not end as if it had been.
  if (outcome != SaveOutcome::kWritten) SavedStateFailure("МЕСТО ОСТАНОВКИ НЕ СОХРАНЕНО");
  AllocationTable(slot.container, kReleaseTable);
  RecordIO(slot.container, kCloseFile, *slot.record0, 0);
  toolkit::RestoreTextMode();
  ExitProgram(StoppedRunExitCode(slot.variables['R' - 'A']));
}

void ShutdownShell(CourseSlot& slot, bool leaveSavedState) {
  if (!leaveSavedState && slot.container.file.IsOpen()) SaveRunState(slot);
  if (slot.container.file.IsOpen()) {
    AllocationTable(slot.container, kReleaseTable);
    RecordBuffer unused{};
    RecordIO(slot.container, kCloseFile, unused, 0);
  }
}

}  // namespace shell
