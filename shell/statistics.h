// The statistics section of a course file: per student the results of
// every lesson of a section that keeps statistics, the list screen that
// registration opens with F3 and the details of one student.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "container.h"
#include "course_slot.h"

namespace shell {

// The directory name of the statistics section: "STAT", byte 01h, three blanks.
constexpr EntryName kStatisticsSectionName{'S', 'T', 'A', 'T', '\x01', ' ', ' ', ' '};

// A stored password: 8 bytes in their scrambled form.
using StoredPassword = std::array<std::uint8_t, 8>;

// Index record (the section's first block, also its header record).
constexpr int kStatStudentCountOffset = 0;
constexpr int kStatHeadStreamOffset = 2;
constexpr int kStatFirstChainOffset = 4;  // student n at 4 + 2 (n - 1)
constexpr int kMaxStudents = 126;
constexpr int kStatCreatedOffset = 276;
constexpr int kStatPasswordOffset = 278;
constexpr int kStatHeaderPasswordOffset = 286;
constexpr int kStatNameOffset = 294;
constexpr int kStatCreatedAgainOffset = 302;
constexpr int kStatMarkOffset = 306;

constexpr int kStatRecordBytes = 32;
constexpr int kStatRecordsPerBlock = kRecordBytes / kStatRecordBytes;  // 16
// The head's result count is a signed 16-bit word.
constexpr int kMaxResults = 32767;

#pragma pack(push, 1)
// One student in the head stream (32 bytes).
struct StudentHead {
  std::array<char, 16> surname;       // 0, first letter upper case, the rest lower case
  std::array<char, 8> group;          // 16, upper case
  std::int16_t resultCount;           // 24
  std::uint16_t registered;           // 26, PackedDate of the day the student was added
  std::array<std::uint8_t, 4> spare;  // 28, zero
};

// One finished lesson in a student's result chain (32 bytes).
struct LessonResult {
  PackedDate date;                      // 0, the lesson's start
  std::array<char, 8> startTime;        // 2, HH:MM:SS
  std::int16_t usedSeconds;             // 10
  EntryName section;                    // 12, where the lesson started
  std::int16_t questions;               // 20
  std::int16_t rightAnswers;            // 22
  std::int16_t traceBlock;              // 24, 0: none
  std::array<std::uint8_t, 2> spare26;  // 26, zero
  std::uint8_t mark;                    // 28
  std::uint8_t spare29;                 // 29, zero
  std::int16_t traceCount;              // 30, 0: none
};
#pragma pack(pop)
static_assert(sizeof(StudentHead) == kStatRecordBytes);
static_assert(sizeof(LessonResult) == kStatRecordBytes);
static_assert(offsetof(LessonResult, mark) == 28);
static_assert(offsetof(LessonResult, traceCount) == 30);

StudentHead BlankStudentHead();
LessonResult BlankLessonResult();

// Surname: first character upper case, the others lower case; group upper case.
void NormaliseHead(StudentHead& head);

// Today as a packed date of the full year.
PackedDate Today();

// Whether the section's header asks for statistics (byte 307 = 1).
bool SectionKeepsStatistics(ContainerState& container, const EntryName& section);

// Looks the statistics entry up and reads its first block; false when the
// entry is missing or has no first block, or the block cannot be read.
bool OpenStatSection(ContainerState& container, RecordBuffer& index, int& indexBlock);

// Creates the statistics section: the directory entry, its index record
// with the password (scrambled) at both of its places, and an empty head
// stream. Either all of it is written or nothing is (false).
bool CreateStatSection(ContainerState& container, const StoredPassword& password);

// Where a student was found.
struct StudentPlace {
  int number = 0;       // 1 to 126
  int resultBlock = 0;  // first block of the result chain
  int storedCount = 0;  // results recorded
  int headBlock = 0;    // the block and byte offset of the head
  int headOffset = 0;
  StudentHead stored{};  // the head as the file holds it
};

// Normalises the head and looks for its surname and group.
bool FindStudent(ContainerState& container, StudentHead& head, StudentPlace& place);

// Records a new student (head count 0); false, with nothing written, when
// the index is full or a block is missing.
bool AddStudent(ContainerState& container, const StudentHead& head);

// Appends the result to the student's chain and counts it in the head;
// false, with the file as it was, when it cannot be stored.
bool AppendLessonResult(ContainerState& container, const LessonResult& result, StudentHead& head);

// Every student's head in head order; false when the section is missing
// or a block cannot be read.
bool ReadStudentHeads(ContainerState& container, std::vector<StudentHead>& heads);

// The student's results, at most `count` of them, in order.
bool ReadLessonResults(ContainerState& container, int resultBlock, int count,
                       std::vector<LessonResult>& results);

// Frees every chain of the section and deletes its entry.
void DeleteStatistics(ContainerState& container);

// The lesson's statistics kept by the lesson driver from its start to its end.
struct LessonStatistics {
  bool on = false;  // the section keeps statistics and the student is recorded
  StudentHead head{};
  LessonResult result{};
};

// At the start of a lesson: the section is created when missing (with the
// statistics password), the student looked up and added when new, the
// result's date, time and section filled. Turns `on` off when the student
// cannot be recorded.
void StartLessonStatistics(CourseSlot& slot, LessonStatistics& statistics, const StoredPassword& password);

// At the end of a lesson: the counters of the saved state go into the
// result, which is appended; `on` goes off when that fails.
void FinishLessonStatistics(CourseSlot& slot, LessonStatistics& statistics, int traceCount, int traceBlock);

// The list of students (system frame 78) and their details (frame 79).
void StatisticsScreen(CourseSlot& slot);
void StudentDetailsScreen(CourseSlot& slot, int resultCount, int resultBlock);

}  // namespace shell
