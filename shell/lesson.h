// The lesson driver: one lesson in the lesson slot, from registration
// through frame after frame (the student's key or typed answer, its
// score, the service keys, the next frame) to the lesson's end.
#pragma once

#include <cstdint>

#include "course_slot.h"
#include "saved_state.h"

namespace shell {

// Lesson option bits of the saved state.
constexpr int kOptionNoSummary = 1;
constexpr int kOptionNoHistory = 3;
constexpr int kOptionNoServiceKeys = 4;
constexpr int kOptionKeepLesson = 5;
constexpr int kOptionAnswerFromLine24 = 6;

// Frame flag bits of header byte 3.
constexpr int kFrameRandomBranch = 2;
constexpr int kFrameNoInput = 4;
constexpr int kFrameEnterGoesBack = 5;

// Actions of the service keys.
enum ServiceAction : int {
  kActionNone = 0,
  kActionAskAgain = 1,
  kActionEnter = 3,
  kActionCalculator = 4,
  kActionStop = 5,
  kActionBack = 6,
  kActionEndLesson = 7,
};

// End reasons shown on system frame 17.
enum EndReason : int {
  kEndSectionMissing = 1,
  kEndFrameMissing = 2,
  kEndNoAnswer = 3,
  kEndTimeUsedUp = 4,
  kEndWrongLimit = 5,
};

// How a lesson left the run.
enum class LessonOutcome {
  kDone,           // the lesson ran, or registration declined or ended the run
  kResumeRefused,  // a resumed run whose password was not given: the saved state stays
};

// The lesson driver's own state for the whole run.
struct LessonGlobals {
  std::uint16_t seed = 1;  // the random seed, taken from the clock at each lesson start
};
LessonGlobals& TheLesson();

// Runs one lesson: mode 2 is the main body's mode; mode 0 shows system
// frames 13, 15 and 18 in place of 14, 16 and 25.
LessonOutcome RunLesson(CourseSlot& slot, int mode, bool startSectionFlag);

// Appends the current frame's first block to the history of ten.
void HistoryPush(CourseSlot& slot);
void LessonSummary(CourseSlot& slot);
void ServiceKeys(CourseSlot& slot, std::uint16_t exitKey, int mode, int& action);
void ReviewHistory(CourseSlot& slot);
void ResultsScreen(CourseSlot& slot, int mode);
void FillResults(CourseSlot& slot);
void RedisplayFrame(CourseSlot& slot, int& action);
void EndOfLessonScreen(CourseSlot& slot, int reason, const EntryName& section, int frame);

// The seed of a lesson from the seconds of the time of day: the sum of the
// codes of their two digits.
std::uint16_t SeedFromSeconds(int seconds);

}  // namespace shell
