// The saved state of a run: the record in the lesson's course file that
// holds the position, the registration data, the lesson's counters and the
// variables A to Z of a stopped run, so that the next start resumes there;
// and the end of the run (write or delete that record, close the file,
// the exit code of a stopped run).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "container.h"
#include "course_slot.h"
#include "exits.h"
#include "utilities.h"

namespace shell {

static_assert(std::endian::native == std::endian::little,
              "records are read and written as little-endian bytes");

#pragma pack(push, 1)
// A time stamp as the record stores it: at offset 150 its 32-bit words are
// not aligned, so the record keeps them in a type of alignment 1.
struct StoredTimeStamp {
  std::int32_t minutes;
  std::int32_t seconds;

  operator TimeStampRecord() const { return TimeStampRecord{minutes, seconds}; }
  StoredTimeStamp& operator=(const TimeStampRecord& stamp) {
    minutes = stamp.minutes;
    seconds = stamp.seconds;
    return *this;
  }
};

// The first 300 bytes of the 512-byte saved-state record; the rest of the
// record is written as zero bytes. Names are blank-padded.
struct SavedStateRecord {
  EntryName lessonStartSection;                    // 0
  std::int16_t lessonStartFrame;                   // 8
  std::array<char, 16> surname;                    // 10
  std::array<char, 8> group;                       // 26
  EntryName currentSection;                        // 34
  std::int16_t currentFrame;                       // 42
  EntryName previousSection;                       // 44
  std::int16_t previousFrame;                      // 52
  Text80 lastAnswer;                               // 54
  std::int16_t lastValue;                          // 134, -1 = no answer yet
  std::int16_t questions;                          // 136
  std::int16_t rightAnswers;                       // 138
  std::int16_t lessonTimeLimit;                    // 140, seconds, 0 = none
  std::int16_t wrongLimit;                         // 142
  std::int16_t notInterpreted144;                  // 144
  std::int16_t usedSeconds;                        // 146
  std::int16_t lastAnswerSeconds;                  // 148
  StoredTimeStamp clockStamp;                      // 150, the lesson clock
  std::int16_t wrongAnswers;                       // 158
  EntryName returnSection;                         // 160
  std::int16_t returnFrame;                        // 168, 0 = none
  std::uint8_t optionBits;                         // 170, the lesson option bits
  std::uint8_t mark;                               // 171
  std::array<float, 26> variables;                 // 172, A to Z
  std::array<std::uint8_t, 24> notInterpreted276;  // 276
};
#pragma pack(pop)

static_assert(sizeof(SavedStateRecord) == 300);
static_assert(alignof(SavedStateRecord) == 1);
static_assert(offsetof(SavedStateRecord, currentSection) == 34);
static_assert(offsetof(SavedStateRecord, currentFrame) == 42);
static_assert(offsetof(SavedStateRecord, lastAnswer) == 54);
static_assert(offsetof(SavedStateRecord, clockStamp) == 150);
static_assert(offsetof(SavedStateRecord, wrongAnswers) == 158);
static_assert(offsetof(SavedStateRecord, optionBits) == 170);
static_assert(offsetof(SavedStateRecord, variables) == 172);

constexpr int kSavedStateBytes = 300;

// A record with blank names, zero numbers and a blank last answer.
SavedStateRecord BlankSavedState();

// The record from the first 300 bytes of a 512-byte buffer, and back.
SavedStateRecord DecodeSavedState(const RecordBuffer& buffer);
void EncodeSavedState(const SavedStateRecord& record, RecordBuffer& buffer);

// The saved-state record number: the word at offset 32 of record 0.
constexpr int kSavedStateNumberOffset = 32;
int SavedStateNumber(const RecordBuffer& record0);
void SetSavedStateNumber(RecordBuffer& record0, int number);

// The exit code of a stopped run from variable R: its integer part
// (truncated toward zero), of which DOS gets the low 16 bits and keeps the
// low 8. R not a number or beyond the 32-bit range gives 0.
int StoppedRunExitCode(float r);

// How the end of a run treats the saved-state record.
enum class SaveOutcome {
  kDeleted,       // ended run: the record was freed and record 0 no longer names it
  kKept,          // ended run with option N, or none was there
  kWritten,       // stopped run: the record holds the state now
  kNoFreeRecord,  // stopped run, no block for a new record: nothing was written
  kFileFailure,   // a record could not be read or written
};

// The saved-state work of the end of a run on the course file: for a
// stopped run the record (allocated when record 0 names none) receives the
// state with the variables A to Z; otherwise, unless `keepRecord` (option
// N), an existing record is freed and record 0 forgets it. `record0` is the
// slot's record-0 buffer, read anew here.
SaveOutcome StoreRunState(ContainerState& container, RecordBuffer& record0, bool stopped, bool keepRecord,
                          const SavedStateRecord& state, const std::array<float, 26>& variables);

// Reads the saved-state record that record 0 names into `state`; false
// when record 0 names none or a record cannot be read.
bool ReadSavedState(ContainerState& container, RecordBuffer& record0, SavedStateRecord& state);

// The end of the run for the lesson slot: a stopped run (run state 1)
// writes the saved-state record, closes the course file, returns to text
// mode 3 and ends with the exit code of variable R (33 when no record can
// be written); an ended run deletes the record unless option N is set.
void SaveRunState(CourseSlot& slot);

// SaveRunState, then the allocation table is released and the course file
// closed; both are harmless when already done. `leaveSavedState` skips the
// saved-state work, so the record stays exactly as it was.
void ShutdownShell(CourseSlot& slot, bool leaveSavedState = false);

}  // namespace shell
