// The saved state of a run and the end of the run.
#include "saved_state.h"

#include <cmath>
#include <cstring>

#include "exits.h"
#include "toolkit/console.h"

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

SaveOutcome DeleteSavedState(ContainerState& container, RecordBuffer& record0, int number) {
  if (FreeChain(container, number) != kRecordDone) return SaveOutcome::kFileFailure;
  if (AllocationTable(container, kFlushTable) != kRecordDone) return SaveOutcome::kFileFailure;
  SetSavedStateNumber(record0, 0);
  if (RecordIO(container, kWriteRecord, record0, 0) != kRecordDone) return SaveOutcome::kFileFailure;
  return SaveOutcome::kDeleted;
}

}  // namespace

SaveOutcome StoreRunState(ContainerState& container, RecordBuffer& record0, bool stopped, bool keepRecord,
                          const SavedStateRecord& state, const std::array<float, 26>& variables) {
  if (!ReadRecord0(container, record0)) return SaveOutcome::kFileFailure;
  int number = SavedStateNumber(record0);
  if (!stopped) {
    if (number == 0 || keepRecord) return SaveOutcome::kKept;
    return DeleteSavedState(container, record0, number);
  }
  // A number that names no record of the file (a damaged record 0) is
  // replaced by a fresh record rather than written outside the file.
  if (number <= 0 || number >= container.recordCount) {
    int block = 0;
    if (AllocateChain(container, block, 1) != kChainAllocated || block == 0) return SaveOutcome::kNoFreeRecord;
    if (AllocationTable(container, kFlushTable) != kRecordDone) return SaveOutcome::kFileFailure;
    number = block;
    SetSavedStateNumber(record0, number);
    if (RecordIO(container, kWriteRecord, record0, 0) != kRecordDone) return SaveOutcome::kFileFailure;
  }
  SavedStateRecord record = state;
  record.variables = variables;
  RecordBuffer buffer{};
  EncodeSavedState(record, buffer);
  if (RecordIO(container, kWriteRecord, buffer, number) != kRecordDone) return SaveOutcome::kFileFailure;
  return SaveOutcome::kWritten;
}

bool ReadSavedState(ContainerState& container, RecordBuffer& record0, SavedStateRecord& state) {
  if (!ReadRecord0(container, record0)) return false;
  int number = SavedStateNumber(record0);
  if (number <= 0 || number >= container.recordCount) return false;
  RecordBuffer buffer{};
  if (RecordIO(container, kReadRecord, buffer, number) != kRecordDone) return false;
  state = DecodeSavedState(buffer);
  return true;
}

void SaveRunState(CourseSlot& slot) {
  const bool stopped = slot.runState == kStopped;
  const bool optionN = slot.optionLetters != nullptr && (*slot.optionLetters)['N' - 'A'] != 0;
  if (!slot.record0) slot.record0 = std::make_unique<RecordBuffer>();
  const SavedStateRecord state = slot.savedState ? DecodeSavedState(*slot.savedState) : BlankSavedState();
  const SaveOutcome outcome = StoreRunState(slot.container, *slot.record0, stopped, optionN, state, slot.variables);
  if (!stopped) return;
  // A stopped run whose state could not be kept must not end as if it had been.
  if (outcome != SaveOutcome::kWritten) ExitProgram(kExitNoFreeRecord);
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
