// The statistics section: an index record (the section's first block),
// a stream of 32-byte student heads and per student a chain of 32-byte
// lesson results. Every change takes the blocks it needs before it writes
// anything and writes the index or the head count last, so a full
// container or a failed write leaves the file as it was.
#include "statistics.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "case_conversion.h"
#include "export.h"
#include "field_editor.h"
#include "frame_markers.h"
#include "frame_render.h"
#include "pc/dos.h"
#include "record_lists.h"
#include "saved_state.h"
#include "toolkit/console.h"
#include "toolkit/keys.h"
#include "utilities.h"

namespace shell {

namespace {

// Two bytes, low one first, read as a signed 16-bit number: 34h 12h gives 1234h, FFh FFh gives -1.
// Callers that expect a block number therefore test for `<= 0`.
int Word(const RecordBuffer& record, int offset) {
  return std::int16_t(record[std::size_t(offset)] | record[std::size_t(offset + 1)] << 8);
}

// The counterpart of Word, low byte first. Only the low 16 bits of the value are kept.
void PutWord(RecordBuffer& record, int offset, int value) {
  record[std::size_t(offset)] = std::uint8_t(value & 0xFF);
  record[std::size_t(offset + 1)] = std::uint8_t((value >> 8) & 0xFF);
}

// Student numbers start at 1 and each chain word takes two bytes, so student 1 has the word at
// kStatFirstChainOffset and student 3 the one 4 bytes further on.
int ChainOffset(int number) { return kStatFirstChainOffset + 2 * (number - 1); }

// The blocks of the chain from `first`, in order; false for a chain that
// is cut, leaves the file or loops.
bool ChainBlocks(ContainerState& container, int first, std::vector<int>& blocks) {
  blocks.clear();
  // A `first` of 0 gives an empty list and true, so callers that need a block must check for an
  // empty list themselves.
  for (int block = first; block != 0;) {
    // Block 0 ends a chain and is never a member of one. No sound chain has more blocks than the
    // file, so the size test stops one that runs in a circle.
    if (block < 1 || block >= container.recordCount || int(blocks.size()) >= container.recordCount)
      return false;
    blocks.push_back(block);
    int next = NextBlock(container, block);
    if (next < 0) return false;
    block = next;
  }
  return true;
}

bool ReadBlock(ContainerState& container, RecordBuffer& buffer, int block) {
  return RecordIO(container, kReadRecord, buffer, block) == kRecordDone;
}

bool WriteBlock(ContainerState& container, RecordBuffer& buffer, int block) {
  return RecordIO(container, kWriteRecord, buffer, block) == kRecordDone;
}

bool FlushTable(ContainerState& container) { return AllocationTable(container, kFlushTable) == kRecordDone; }

// One new block, cleared on the disk, with its chain ended; 0 when none is
// free or it cannot be written.
int TakeClearedBlock(ContainerState& container) {
  int block = 0;
  if (AllocateChain(container, block, 1) != kChainAllocated) return 0;
  // The block is zeroed on disk before anything points to it, so whatever it held earlier cannot
  // be read as student heads or results.
  RecordBuffer zeros{};
  if (!WriteBlock(container, zeros, block)) {
    FreeChain(container, block);
    return 0;
  }
  return block;
}

// Block 0 means nothing was taken, so the undo paths can call this without checking how far they
// got.
void GiveBack(ContainerState& container, int block) {
  if (block > 0) FreeChain(container, block);
}

// Writes a 32-byte record at place `index` of the chain from `first`; a
// place just past the chain's last block gets a new block. On failure the
// chain and the table are as they were.
bool WriteChainRecord(ContainerState& container, int first, int index, const void* bytes) {
  std::vector<int> blocks;
  if (!ChainBlocks(container, first, blocks) || blocks.empty()) return false;
  // The place is split into a block of the chain and a record in it. Place 0 is the first record
  // of the first block, and place kStatRecordsPerBlock is the first record of the second.
  const std::size_t blockIndex = std::size_t(index / kStatRecordsPerBlock);
  const std::size_t offset = std::size_t(index % kStatRecordsPerBlock) * kStatRecordBytes;
  RecordBuffer buffer{};
  // The block exists already, so it is read first and only 32 bytes are replaced. The neighbouring
  // records stay as they were.
  if (blockIndex < blocks.size()) {
    if (!ReadBlock(container, buffer, blocks[blockIndex])) return false;
    std::memcpy(buffer.data() + offset, bytes, kStatRecordBytes);
    return WriteBlock(container, buffer, blocks[blockIndex]);
  }
  // The chain grows by one block at a time. A place further out would leave a gap and is refused.
  if (blockIndex != blocks.size()) return false;
  int added = TakeClearedBlock(container);
  if (added == 0) return false;
  std::memcpy(buffer.data() + offset, bytes, kStatRecordBytes);
  // The record goes into the new block before the chain is linked to it, so a failed write never
  // leaves the chain pointing to a block without its record.
  if (!WriteBlock(container, buffer, added) || SetEntry(container, blocks.back(), added) != kRecordDone) {
    // The old last block is marked as the end again before the new one is freed, otherwise the
    // chain could run into a free block.
    SetEntry(container, blocks.back(), kLastBlock);
    GiveBack(container, added);
    return false;
  }
  return true;
}

// Reads the record at place `index`, counted from 0, and keeps the last block in `buffer`. A loop
// over neighbouring records that passes the same `buffer` and `bufferBlock` reads each block from
// disk only once. `bufferBlock` must start at 0, meaning nothing is buffered.
bool ReadChainRecord(ContainerState& container, const std::vector<int>& blocks, int index, void* bytes,
                     RecordBuffer& buffer, int& bufferBlock) {
  const std::size_t blockIndex = std::size_t(index / kStatRecordsPerBlock);
  if (blockIndex >= blocks.size()) return false;
  if (bufferBlock != blocks[blockIndex]) {
    // Forgotten before the read, so that after a failure the buffer is not taken for a valid
    // block.
    bufferBlock = 0;
    if (!ReadBlock(container, buffer, blocks[blockIndex])) return false;
    bufferBlock = blocks[blockIndex];
  }
  std::memcpy(bytes, buffer.data() + std::size_t(index % kStatRecordsPerBlock) * kStatRecordBytes,
              kStatRecordBytes);
  return true;
}

// The fields are compared byte for byte, so both heads must have gone through NormaliseHead. The
// registration date and the result count play no part.
bool SameStudent(const StudentHead& a, const StudentHead& b) {
  return a.surname == b.surname && a.group == b.group;
}

// One change of the section as a turn of its own: other runs of the course
// file (a class on a shared drive) may have changed the table and the
// directory since this one read them, so both are read again under the
// course file's lock; what was written goes to the disk before it is let go.
class StatisticsTurn {
 public:
  explicit StatisticsTurn(ContainerState& container) : container_(container), lock_(container) {
    // The order matters: this run's own pending table changes are written first, because loading
    // the table afterwards replaces what is in memory.
    ready_ = !lock_.Refused() && AllocationTable(container, kFlushTable) == kRecordDone &&
             AllocationTable(container, kLoadTable) == kRecordDone;
    // Forgets the directory record held in memory, so that the next look-up reads it from the
    // file.
    container.directoryRecord = 0;
  }
  // The body of a destructor runs before the members are destroyed, so the commit happens while
  // lock_ is still held and the next run finds the data on disk.
  ~StatisticsTurn() {
    if (ready_ && container_.file.IsOpen()) pc::DosCommit(container_.file.Handle());
  }
  // Must be asked before any change. It is false when the lock was refused or the table could not
  // be flushed and loaded.
  bool Ready() const { return ready_; }

 private:
  ContainerState& container_;
  ContainerLock lock_;
  bool ready_ = false;
};

}  // namespace

// Numbers are zero and texts are blanks, not zero bytes, because the texts are compared and
// printed at their full width.
StudentHead BlankStudentHead() {
  StudentHead head{};
  head.surname.fill(' ');
  head.group.fill(' ');
  return head;
}

LessonResult BlankLessonResult() {
  LessonResult result{};
  result.startTime.fill(' ');
  result.section.fill(' ');
  return result;
}

// Brings a name to the one form in which it is stored and compared: "iVANOV" becomes "Ivanov" and
// group "9a" becomes "9A". Changing this rule would keep students already in the file from being
// found.
void NormaliseHead(StudentHead& head) {
  for (std::size_t i = 0; i < head.surname.size(); ++i) ChangeCase(i == 0 ? 'U' : 'L', head.surname[i]);
  for (char& c : head.group) ChangeCase('U', c);
}

PackedDate Today() {
  pc::DosDate date = pc::DosGetDate();
  return PackFullDate(date.day, date.month, date.year);
}

// Only a flag byte of exactly 1 in the section's first block counts as yes. A missing section or a
// failed read counts as no.
bool SectionKeepsStatistics(ContainerState& container, const EntryName& section) {
  DirectoryEntry entry;
  entry.name = section;
  RecordBuffer header;
  if (DirectoryOp(container, kLookUpEntry, entry) != kDirectoryDone || entry.firstBlock <= 0) return false;
  return ReadBlock(container, header, entry.firstBlock) && header[kSectionStatisticsOffset] == 1;
}

// Finds the section through the directory and reads its index record. `indexBlock` is set only on
// success and is 0 otherwise. Callers change `index` in memory and write it back to `indexBlock`.
bool OpenStatSection(ContainerState& container, RecordBuffer& index, int& indexBlock) {
  DirectoryEntry entry;
  entry.name = kStatisticsSectionName;
  indexBlock = 0;
  if (DirectoryOp(container, kLookUpEntry, entry) != kDirectoryDone || entry.firstBlock <= 0) return false;
  if (entry.firstBlock >= container.recordCount || !ReadBlock(container, index, entry.firstBlock))
    return false;
  indexBlock = entry.firstBlock;
  return true;
}

// Builds the empty section from the inside out: two blocks, then the index record, then the
// directory entry, then the table. Until the entry exists nothing refers to the blocks, so a
// failure only has to free them. StartLessonStatistics calls it inside its StatisticsTurn.
bool CreateStatSection(ContainerState& container, const StoredPassword& password) {
  const PackedDate today = Today();
  int indexBlock = TakeClearedBlock(container);
  // The second block is tried only when the first was taken, so the single test of `headBlock`
  // below covers both failures.
  int headBlock = indexBlock != 0 ? TakeClearedBlock(container) : 0;
  // Returns false so that every failing step can end with `return undo()`. The flush puts the
  // freed blocks back into the table on disk.
  auto undo = [&] {
    GiveBack(container, headBlock);
    GiveBack(container, indexBlock);
    FlushTable(container);
    return false;
  };
  if (headBlock == 0) return undo();

  // All other words stay zero: no students yet, and every chain word marks a free place.
  RecordBuffer index{};
  PutWord(index, kStatHeadStreamOffset, headBlock);
  PutWord(index, kStatCreatedOffset, today);
  PutWord(index, kStatCreatedAgainOffset, today);
  std::copy(password.begin(), password.end(), index.begin() + kStatPasswordOffset);
  std::copy(password.begin(), password.end(), index.begin() + kStatHeaderPasswordOffset);
  std::copy(kStatisticsSectionName.begin(), kStatisticsSectionName.end(), index.begin() + kStatNameOffset);
  index[kStatMarkOffset] = 1;
  if (!WriteBlock(container, index, indexBlock)) return undo();

  DirectoryEntry entry;
  entry.name = kStatisticsSectionName;
  entry.firstBlock = std::int16_t(indexBlock);
  entry.count = 1;
  entry.date = today;
  entry.kind = 0;
  if (DirectoryOp(container, kCreateEntry, entry) != kDirectoryDone) return undo();
  if (!FlushTable(container)) {
    // The entry goes before the blocks are freed, so the directory does not name blocks that may
    // be handed out again.
    DirectoryOp(container, kDeleteEntry, entry);
    return undo();
  }
  return true;
}

// Searches the head stream from student 1 on for the same surname and group. `head` is normalised
// in place, which StartLessonStatistics relies on when it keeps it for the end of the lesson.
// `place` is filled only when the student is found.
bool FindStudent(ContainerState& container, StudentHead& head, StudentPlace& place) {
  RecordBuffer index;
  int indexBlock = 0;
  if (!OpenStatSection(container, index, indexBlock)) return false;
  NormaliseHead(head);
  std::vector<int> blocks;
  if (!ChainBlocks(container, Word(index, kStatHeadStreamOffset), blocks)) return false;
  // The count comes from the file. Limiting it keeps a damaged value from leading past the chain
  // words of the index.
  const int students = std::clamp(Word(index, kStatStudentCountOffset), 0, kMaxStudents);
  RecordBuffer buffer;
  int bufferBlock = 0;
  for (int n = 1; n <= students; ++n) {
    StudentHead stored;
    if (!ReadChainRecord(container, blocks, n - 1, &stored, buffer, bufferBlock)) return false;
    if (!SameStudent(stored, head)) continue;
    place.number = n;
    // The head holds only the number of results. The start of the result chain stands in the
    // index, under the student's number.
    place.resultBlock = Word(index, ChainOffset(n));
    place.storedCount = stored.resultCount;
    // ReadChainRecord has just left the number of the block with this head here, so the head can
    // be rewritten later without walking the chain again.
    place.headBlock = bufferBlock;
    place.headOffset = ((n - 1) % kStatRecordsPerBlock) * kStatRecordBytes;
    place.stored = stored;
    return true;
  }
  return false;
}

// Takes the lowest free place, gives it a result block and a head, and enters both in the index
// last. Until the index is written the new student does not count, so each earlier failure is
// undone by freeing blocks.
bool AddStudent(ContainerState& container, const StudentHead& given) {
  RecordBuffer index;
  int indexBlock = 0;
  if (!OpenStatSection(container, index, indexBlock)) return false;
  const int headStream = Word(index, kStatHeadStreamOffset);
  if (headStream <= 0) return false;
  int number = 0;
  // A chain word of 0 marks a free place, which is why every student gets a result block at once,
  // even without results.
  for (int n = 1; n <= kMaxStudents && number == 0; ++n) {
    if (Word(index, ChainOffset(n)) == 0) number = n;
  }
  if (number == 0) return false;  // all 126 places are taken

  StudentHead head = given;
  NormaliseHead(head);
  // A new student starts without results, whatever the caller's head says.
  head.resultCount = 0;
  head.spare.fill(0);
  int resultBlock = TakeClearedBlock(container);
  if (resultBlock == 0) {
    FlushTable(container);
    return false;
  }
  // The length of the stream before the write shows later whether the new head made it grow by a
  // block.
  std::vector<int> before;
  ChainBlocks(container, headStream, before);
  if (!WriteChainRecord(container, headStream, number - 1, &head)) {
    GiveBack(container, resultBlock);
    FlushTable(container);
    return false;
  }
  PutWord(index, kStatStudentCountOffset, Word(index, kStatStudentCountOffset) + 1);
  PutWord(index, ChainOffset(number), resultBlock);
  // This write makes the student visible, as the count and the chain word change together in one
  // record.
  if (!WriteBlock(container, index, indexBlock)) {
    // The head written past the count is never read; a block the stream
    // took for it goes back.
    std::vector<int> after;
    if (ChainBlocks(container, headStream, after) && after.size() > before.size() && !before.empty()) {
      SetEntry(container, before.back(), kLastBlock);
      GiveBack(container, after.back());
    }
    GiveBack(container, resultBlock);
    FlushTable(container);
    return false;
  }
  return FlushTable(container);
}

// Writes the result behind the student's last one, then raises the count in the stored head. A
// result beyond the count is not read, so the second write is what makes it valid.
bool AppendLessonResult(ContainerState& container, const LessonResult& result, StudentHead& head) {
  StudentPlace place;
  if (!FindStudent(container, head, place) || place.resultBlock <= 0) return false;
  // The count is taken from the file and not from the caller's head, because another run may have
  // added results meanwhile. A negative one is treated as 0.
  const int count = std::max(place.storedCount, 0);
  if (count >= kMaxResults) return false;
  std::vector<int> before;
  if (!ChainBlocks(container, place.resultBlock, before)) return false;
  LessonResult stored = result;
  stored.spare26.fill(0);
  stored.spare29 = 0;
  // With `count` results stored at places 0 to count - 1, the new one belongs at place `count`.
  // When the last block is full this adds a block to the chain.
  if (!WriteChainRecord(container, place.resultBlock, count, &stored)) {
    FlushTable(container);
    return false;
  }
  RecordBuffer headRecord;
  bool counted = ReadBlock(container, headRecord, place.headBlock);
  if (counted) {
    // The result count lies at byte 24 of the head, behind 16 characters of surname and 8 of
    // group.
    PutWord(headRecord, place.headOffset + 24, count + 1);
    counted = WriteBlock(container, headRecord, place.headBlock);
  }
  if (!counted) {
    std::vector<int> after;
    // A longer chain means the result took a new block. It is cut off and freed; `before` cannot
    // be empty here, since resultBlock is above 0.
    if (ChainBlocks(container, place.resultBlock, after) && after.size() > before.size()) {
      SetEntry(container, before.back(), kLastBlock);
      GiveBack(container, after.back());
    }
    FlushTable(container);
    return false;
  }
  head.resultCount = std::int16_t(count + 1);
  return FlushTable(container);
}

// The heads come in stream order, so heads[n - 1] belongs to student n. StudentLines derives the
// student numbers from this. After a failed read the heads read so far remain in the list.
bool ReadStudentHeads(ContainerState& container, std::vector<StudentHead>& heads) {
  heads.clear();
  RecordBuffer index;
  int indexBlock = 0;
  if (!OpenStatSection(container, index, indexBlock)) return false;
  std::vector<int> blocks;
  if (!ChainBlocks(container, Word(index, kStatHeadStreamOffset), blocks)) return false;
  const int students = std::clamp(Word(index, kStatStudentCountOffset), 0, kMaxStudents);
  RecordBuffer buffer;
  int bufferBlock = 0;
  for (int n = 1; n <= students; ++n) {
    StudentHead head;
    if (!ReadChainRecord(container, blocks, n - 1, &head, buffer, bufferBlock)) return false;
    heads.push_back(head);
  }
  return true;
}

bool ReadLessonResults(ContainerState& container, int resultBlock, int count,
                       std::vector<LessonResult>& results) {
  results.clear();
  std::vector<int> blocks;
  if (resultBlock <= 0 || !ChainBlocks(container, resultBlock, blocks)) return false;
  // A count larger than the chain can hold is cut to its capacity, so the results that do exist
  // are still shown.
  count = std::min(count, int(blocks.size()) * kStatRecordsPerBlock);
  RecordBuffer buffer;
  int bufferBlock = 0;
  for (int i = 0; i < count; ++i) {
    LessonResult result;
    if (!ReadChainRecord(container, blocks, i, &result, buffer, bufferBlock)) return false;
    results.push_back(result);
  }
  return true;
}

void DeleteStatistics(ContainerState& container) {
  StatisticsTurn turn(container);
  if (!turn.Ready()) return;
  RecordBuffer index;
  int indexBlock = 0;
  if (!OpenStatSection(container, index, indexBlock)) {
    FlushTable(container);
    return;
  }
  // All places are visited, not just as many as the student count says, so that every chain
  // entered in the index is freed.
  for (int n = 1; n <= kMaxStudents; ++n) {
    int chain = Word(index, ChainOffset(n));
    if (chain > 0) FreeChain(container, chain);
  }
  if (int heads = Word(index, kStatHeadStreamOffset); heads > 0) FreeChain(container, heads);
  DirectoryEntry entry;
  entry.name = kStatisticsSectionName;
  // The index block is freed only once the directory no longer names it.
  if (DirectoryOp(container, kDeleteEntry, entry) == kDirectoryDone) FreeChain(container, indexBlock);
  FlushTable(container);
}

// ------------------------------------------------------- the lesson's part

void StartLessonStatistics(CourseSlot& slot, LessonStatistics& statistics, const StoredPassword& password) {
  if (!statistics.on) return;
  ContainerState& container = slot.container;
  StatisticsTurn turn(container);
  // Here and below, a failure just switches the statistics off. The lesson goes on, and
  // FinishLessonStatistics then does nothing.
  if (!turn.Ready()) {
    statistics.on = false;
    return;
  }
  DirectoryEntry entry;
  entry.name = kStatisticsSectionName;
  DirectoryStatus status = DirectoryOp(container, kLookUpEntry, entry);
  // A directory that ends in an end-of-directory entry answers 3 for a
  // missing name, one without it 4.
  if (status == kNameNotFound || status == kEndOfDirectoryReached) {
    if (!CreateStatSection(container, password)) {
      statistics.on = false;
      return;
    }
  } else if (status != kDirectoryDone) {
    statistics.on = false;
    return;
  }
  // The saved state's bytes are viewed in place as a record, so the slot must have a saved state
  // at this point.
  const SavedStateRecord& state = *reinterpret_cast<const SavedStateRecord*>(slot.savedState->data());
  StudentHead head = BlankStudentHead();
  head.surname = state.surname;
  head.group = state.group;
  head.registered = Today();
  StudentPlace place;
  // A student is added only when not found. One already known keeps the registration date in the
  // file, and today's date is used for a new one only.
  if (!FindStudent(container, head, place) && !AddStudent(container, head)) {
    statistics.on = false;
    return;
  }
  statistics.head = head;

  LessonResult result = BlankLessonResult();
  result.date = Today();
  Text80 time = BlankText80();
  TimeText(time);
  std::copy_n(time.begin(), result.startTime.size(), result.startTime.begin());
  result.section = state.lessonStartSection;
  // The begun result stays in memory. It reaches the file only when FinishLessonStatistics has
  // added the counters.
  statistics.result = result;
}

void FinishLessonStatistics(CourseSlot& slot, LessonStatistics& statistics, int traceCount, int traceBlock) {
  if (!statistics.on) return;
  const SavedStateRecord& state = *reinterpret_cast<const SavedStateRecord*>(slot.savedState->data());
  LessonResult& result = statistics.result;
  result.usedSeconds = state.usedSeconds;
  result.questions = state.questions;
  result.rightAnswers = state.rightAnswers;
  result.mark = state.mark;
  result.traceBlock = std::int16_t(traceBlock);
  result.traceCount = std::int16_t(traceCount);
  StatisticsTurn turn(slot.container);
  // AppendLessonResult looks the student up again by name, since the file was unlocked during the
  // lesson. Without the lock nothing is written.
  if (!turn.Ready() || !AppendLessonResult(slot.container, result, statistics.head)) statistics.on = false;
}

// ------------------------------------------------------------- the screens

namespace {

constexpr int kStatisticsListFrame = 78;
constexpr int kStudentDetailsFrame = 79;
constexpr int kListRows = 15;
constexpr std::uint16_t kStudentLineSize = 48;
constexpr std::uint16_t kLessonLineSize = 63;
// Lines of one student's lessons that one record array holds (below 64 KB).
constexpr int kMaxLessonLines = 0xFFFF / kLessonLineSize;

// End keys as BIOS key words: Enter, Esc, F2, F3.
constexpr std::uint16_t kListKeys[] = {0x1C0D, 0x011B, 0x3C00, 0x3D00, 0};
// Positions in kListKeys, counted from 1. F3 has no name here and is handled as the remaining case
// in StatisticsScreen.
constexpr int kListEnter = 1, kListEsc = 2, kListExport = 3;
constexpr std::uint16_t kDetailsKeys[] = {0x1C0D, 0x011B, 0};

// A text area printed from its start, whatever an earlier area left.
void PrintArea(CourseSlot& system, char letter) {
  system.areaResume = 0;
  system.areaRun = 0;
  PrintMarkerArea(system, std::uint8_t(letter));
}

void ShowStatisticsFrame(CourseSlot& slot, int n) {
  // The statistics frames belong to the system section of the first slot, while the data shown
  // comes from the slot passed in.
  CourseSlot& first = FirstSlot(slot);
  GotoFrame(first, first.systemSection, n, 1);
}

// The place of a list: the frame's output field O1, else the given cell.
void ListPlace(CourseSlot& slot, int& row, int& column) {
  Marker* marker = nullptr;
  int at = 0;
  // Without the marker `row` and `column` keep the caller's values, so callers must set defaults
  // first.
  if (FindMarker(FirstSlot(slot), 'O', '1', marker, at)) {
    row = marker->row;
    column = marker->column;
  }
}

// Blanks where the list and its border would stand: the frame's text
// under it (the delete question) is not shown without the list.
void ClearListPlace(CourseSlot& slot, int width) {
  int row = 4, column = 16;
  ListPlace(slot, row, column);
  // One row above the list, its 15 rows and one row below: with row 4 these are rows 3 to 19, as
  // far as the frame reaches. The columns likewise take one cell of border on each side.
  for (int r = std::max(row - 1, 0); r <= std::min(row + kListRows, kFrameRows - 1); ++r) {
    toolkit::ConsoleGotoRowCol(r, std::max(column - 1, 0));
    for (int c = 0; c < width + 2 && column - 1 + c < kFrameColumns; ++c) toolkit::ConsolePutChar(' ');
  }
}

std::string Chars(const char* data, std::size_t size) { return std::string(data, size); }

// Decimal digits of a count, left-aligned, blank-padded to `width`.
std::string LeftNumber(int value, std::size_t width) {
  std::string text = std::to_string(value);
  // Also cuts a number that is too long: with width 6, 7 becomes "7" and five blanks, and 1234567
  // becomes "123456".
  text.resize(width, ' ');
  return text;
}

struct StudentLine {
  std::string text;  // 48 characters
  int number = 0;    // the student's place in the head stream, kept with the line
};

// One line a student, sorted by the whole line (surname, then group) in
// the code page's byte order.
std::vector<StudentLine> StudentLines(const std::vector<StudentHead>& heads) {
  std::vector<StudentLine> lines;
  for (std::size_t i = 0; i < heads.size(); ++i) {
    const StudentHead& head = heads[i];
    std::array<char, 8> date = UnpackDate(head.registered);
    std::string count = std::to_string(head.resultCount).substr(0, 3);
    count.resize(3, ' ');
    // The parts add up to the line size: 1 + 16 + 1 + 8 + 8 + 1 + 5 + 3 + 5 = 48.
    std::string text = " " + Chars(head.surname.data(), 16) + " " + Chars(head.group.data(), 8) +
                       Chars(date.data(), 8) + " " + std::string(5, ' ') + count + std::string(5, ' ');
    text.resize(kStudentLineSize, ' ');
    lines.push_back({text, int(i) + 1});
  }
  // Sorting breaks the link between a line's position and the student's place in the stream, which
  // is why the number travels with the text.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const StudentLine& a, const StudentLine& b) { return a.text < b.text; });
  return lines;
}

std::string LessonLine(const LessonResult& result) {
  std::array<char, 8> date = UnpackDate(result.date);
  std::array<char, 8> used;
  SecondsToClock(result.usedSeconds, used);
  std::string line = "  " + Chars(date.data(), 8) + " " + Chars(result.startTime.data(), 8) + " " +
                     Chars(used.data(), 8) + " " + Chars(result.section.data(), 8) + " ";
  for (int value : {int(result.questions), int(result.rightAnswers), int(result.mark)})
    line += "  " + LeftNumber(value, 6) + " ";
  // The parts make 38 + 3 * 9 = 65 characters. The cut to 63 takes the closing blank and the last
  // of the six places of the mark.
  line.resize(kLessonLineSize, ' ');
  return line;
}

// The lines in a record array, in their order; null records without memory.
void FillRecords(const std::vector<std::string>& lines, std::uint16_t size, RecordArray& records) {
  AllocateRecordArray(std::uint16_t(lines.size()), size, records);
  if (records.records == nullptr) return;
  for (std::size_t i = 0; i < lines.size(); ++i)
    PutRecord(size, int(i), records, reinterpret_cast<const std::uint8_t*>(lines[i].data()));
}

}  // namespace

void StudentDetailsScreen(CourseSlot& slot, int resultCount, int resultBlock) {
  ShowStatisticsFrame(slot, kStudentDetailsFrame);
  if (resultCount <= 0) return;
  std::vector<LessonResult> results;
  // The answer is not looked at: whatever could be read before a failure is still listed.
  ReadLessonResults(slot.container, resultBlock, std::min(resultCount, kMaxLessonLines), results);
  if (results.empty()) return;
  std::vector<std::string> lines;
  for (const LessonResult& result : results) lines.push_back(LessonLine(result));
  RecordArray records;
  FillRecords(lines, kLessonLineSize, records);
  int row = 5, column = 6;
  ListPlace(slot, row, column);
  int selection = 0, keyIndex = 0, hotIndex = 0;
  // Enter and Esc both just close the list, so `keyIndex` is not examined afterwards.
  ScrollList(nullptr, records, kLessonLineSize, int(lines.size()), row, column, kListRows, 1, "",
             kDetailsKeys, selection, keyIndex, hotIndex);
  FreeRecordArray(records);
}

// Shows the list of students and acts on the key that ends it: Enter opens the details, F2
// exports, F3 asks about deleting the section, Esc leaves. After the details or the export the
// frame is drawn again, with the same lines and selection.
void StatisticsScreen(CourseSlot& slot) {
  CourseSlot& system = FirstSlot(slot);
  std::vector<StudentLine> lines;
  RecordArray records;
  int selection = 0;
  bool redraw = true;
  for (;;) {
    if (redraw) {
      ShowStatisticsFrame(slot, kStatisticsListFrame);
      RecordBuffer index;
      int indexBlock = 0;
      if (!OpenStatSection(slot.container, index, indexBlock)) {
        ClearListPlace(slot, kStudentLineSize);
        PrintArea(system, '1');
        PrintArea(system, '3');
        PrintArea(system, '4');
        WaitKey();
        break;
      }
      PrintArea(system, '2');
      // The list is built on the first pass only. Later passes reuse it, so the selection still
      // points to the same student.
      if (records.records == nullptr) {
        std::vector<StudentHead> heads;
        ReadStudentHeads(slot.container, heads);
        if (heads.empty()) break;
        lines = StudentLines(heads);
        std::vector<std::string> texts;
        for (const StudentLine& line : lines) texts.push_back(line.text);
        FillRecords(texts, kStudentLineSize, records);
        if (records.records == nullptr) break;
      }
    }
    redraw = true;
    int row = 4, column = 16;
    ListPlace(slot, row, column);
    int keyIndex = 0, hotIndex = 0;
    ScrollList(nullptr, records, kStudentLineSize, int(lines.size()), row, column, kListRows, 1, "",
               kListKeys, selection, keyIndex, hotIndex);
    if (keyIndex < 0 || keyIndex == kListEsc) break;
    if (keyIndex == kListEnter) {
      // The student is found again by the number kept with the line.
      const int number = lines.at(std::size_t(selection)).number;
      std::vector<StudentHead> heads;
      RecordBuffer index;
      int indexBlock = 0;
      // Heads and index are read afresh, so the details show the current result count. The number
      // is checked because the section may have fewer students by now.
      if (ReadStudentHeads(slot.container, heads) && number <= int(heads.size()) &&
          OpenStatSection(slot.container, index, indexBlock)) {
        StudentDetailsScreen(slot, heads[std::size_t(number - 1)].resultCount,
                             Word(index, ChainOffset(number)));
      }
    } else if (keyIndex == kListExport) {
      ExportStatistics(slot);
    } else if (system.textPlane && system.colourPlane) {
      // F3: the question of frame 78's '$' rectangle; yes deletes the whole section.
      toolkit::WindowDescriptor window;
      OpenMarkedWindow(system.textPlane->data(), system.colourPlane->data(), 7, 15, window);
      if (AskYesNo()) {
        DeleteStatistics(slot.container);
        break;
      }
      CloseMarkedWindow(window);
      // Closing the window is enough after a "no", so the frame is not drawn again and the list is
      // opened where it stood.
      redraw = false;
    }
  }
  FreeRecordArray(records);
}

}  // namespace shell
