// The course file under failing disks and many students: verant played
// headless on a fixture course while the write-fault layer fails each write,
// flush and close of a stop or of the deletion at the end of a run in turn;
// and many runs of one course file at once. The file is read back by the
// independent container reader.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "container_builder.h"
#include "headless.h"
#include "lesson_fixture.h"
#include "write_fault.h"

namespace fs = std::filesystem;

namespace {

using namespace lesson_fixture;
using container_fixture::CheckContainer;
using container_fixture::ContainerImage;

const char* kSections = R"(
section ONE
  limit 2
  frame 1
    mode 1
    branch 0 2 : right
    branch 1 1 : *
    |  QUESTION-ONE
    |  @I1          @
  frame 2
    mode 1
    branch 0 3 : right
    branch 1 2 : *
    |  QUESTION-TWO
    |  @I1          @
  frame 3
    mode 0
    nobranch
    |  LAST-FRAME
)";

// Registration, one right answer, F3 and yes: the stop at QUESTION-TWO. A
// stop that fails shows its message and waits for a key.
const std::string kStop = Register("ONE") + "text:right\nEnter\nF3\ntext:y\nsnap\nEnter\n";
// Option C: no lesson, the saved state is deleted.
const std::vector<std::string> kDelete = {"VERANT,,,,X/C"};
const std::string kDeleteKeys = "Enter\nsnap\nEnter\n";
const std::string kNotSaved = "< A33 >  HELP: МЕСТО ОСТАНОВКИ НЕ СОХРАНЕНО ???";
const std::string kNotDeleted = "< A33 >  HELP: МЕСТО ОСТАНОВКИ НЕ УДАЛЕНО ???";

int SavedNumber(const ContainerImage& image) {
  return std::int16_t(image.ByteAt(0, 32) | image.ByteAt(0, 33) << 8);
}

class CourseSafety : public LessonFolder {
 protected:
  fs::path CoursePath() const { return dir_ / "DEMO.VRX"; }
  ContainerImage Image() const { return ContainerImage::Read(CoursePath().string()); }

  // What the next start shows first: the registration or the stopped frame.
  enum class NextStart { kRegistration, kResumed, kOther };
  NextStart Next() {
    headless::Result r = Play({}, "Enter\nsnap\n");
    if (r.snaps.empty()) return NextStart::kOther;
    if (r.snaps[0].Contains("QUESTION-TWO")) return NextStart::kResumed;
    if (r.snaps[0].Contains("Раздел курса")) return NextStart::kRegistration;
    return NextStart::kOther;
  }

  // The operations the layer sees on the course file in a run without a fault.
  std::vector<write_fault::Operation> Operations(const std::vector<std::string>& args,
                                                 const std::string& keys) {
    const std::string log = (dir_ / "faults.log").string();
    fs::remove(log);
    headless::Result clean =
        Play(args, keys, write_fault::Variables(WRITE_FAULT_LIBRARY, {"DEMO.VRX", 0, {}, "ENOSPC", log}));
    EXPECT_EQ(clean.exitCode, 0) << (clean.final ? clean.final->Text() : clean.stderrText);
    return write_fault::ReadLog(log);
  }

  // Checks the file after a run: sound, and changed only in record 0, the
  // table and blocks that were free before.
  void ExpectOnlyOwnRecordsChanged(const ContainerImage& before, const ContainerImage& after) {
    EXPECT_EQ(after.Size(), before.Size());
    EXPECT_EQ(CheckContainer(after, after.FreeBlocks()), "");
    const int number = SavedNumber(after);
    for (int record = 2; record < before.Records(); ++record) {
      bool changed = false;
      for (int offset = 0; offset < 512 && !changed; ++offset)
        changed = before.ByteAt(record, offset) != after.ByteAt(record, offset);
      if (!changed && before.Link(record) == after.Link(record)) continue;
      EXPECT_TRUE(before.Link(record) == -2 || record == SavedNumber(before))
          << "record " << record << " is not the run's";
      EXPECT_TRUE(after.Link(record) == -2 || record == number)
          << "record " << record << " is taken but not named";
    }
  }
};

struct Sweep {
  write_fault::Mode mode;
  const char* error;
};
constexpr Sweep kSweeps[] = {{write_fault::Mode::kOnce, "ENOSPC"},
                             {write_fault::Mode::kAlways, "ENOSPC"},
                             {write_fault::Mode::kOnce, "EIO"},
                             {write_fault::Mode::kAlways, "EIO"}};

// Every write, flush and close of a first stop fails in turn: the stop says
// it saved nothing (33) or ends as saved (0), and the next start does what
// the screen said; the file stays sound and only the run's own records change.
TEST_F(CourseSafety, StopSurvivesEveryFailedWrite) {
  BuildCourse(kSections);
  const ContainerImage original = Image();
  const std::vector<write_fault::Operation> operations = Operations({}, kStop);
  ASSERT_GE(operations.size(), 3u) << "the state record, the table and record 0";
  for (const Sweep& sweep : kSweeps) {
    for (std::size_t at = 1; at <= operations.size(); ++at) {
      SCOPED_TRACE(std::string(sweep.error) + (sweep.mode == write_fault::Mode::kAlways ? " from " : " at ") +
                   operations[at - 1].kind + " " + std::to_string(at));
      original.Write(CoursePath().string());
      headless::Result stop = Play(
          {}, kStop,
          write_fault::Variables(WRITE_FAULT_LIBRARY, {"DEMO.VRX", int(at), sweep.mode, sweep.error, ""}));
      const ContainerImage after = Image();
      ExpectOnlyOwnRecordsChanged(original, after);
      if (stop.exitCode == 0) {
        EXPECT_GT(SavedNumber(after), 0);
        EXPECT_EQ(Next(), NextStart::kResumed) << "said saved";
      } else {
        ASSERT_EQ(stop.exitCode, 33);
        ASSERT_FALSE(stop.snaps.empty());
        EXPECT_TRUE(stop.snaps[0].Contains(kNotSaved)) << stop.snaps[0].Text();
        NextStart next = Next();
        // A state the file holds in full may still be named when even
        // taking the name back failed; anything else starts afresh.
        EXPECT_NE(next, NextStart::kOther);
        if (SavedNumber(after) == 0) {
          EXPECT_EQ(next, NextStart::kRegistration);
        }
      }
    }
  }
}

// Every write, flush and close of the deletion at the end of a run fails in
// turn: the run says the position was not deleted (33) or ends with 0, and
// the next start resumes only when the position is still there.
TEST_F(CourseSafety, DeletionSurvivesEveryFailedWrite) {
  BuildCourse(kSections);
  ASSERT_EQ(Play({}, kStop).exitCode, 0);
  const ContainerImage stopped = Image();
  const int number = SavedNumber(stopped);
  ASSERT_GT(number, 0);
  const std::vector<write_fault::Operation> operations = Operations(kDelete, kDeleteKeys);
  ASSERT_GE(operations.size(), 2u) << "record 0 and the table";
  for (const Sweep& sweep : kSweeps) {
    for (std::size_t at = 1; at <= operations.size(); ++at) {
      SCOPED_TRACE(std::string(sweep.error) + (sweep.mode == write_fault::Mode::kAlways ? " from " : " at ") +
                   operations[at - 1].kind + " " + std::to_string(at));
      stopped.Write(CoursePath().string());
      headless::Result end = Play(
          kDelete, kDeleteKeys,
          write_fault::Variables(WRITE_FAULT_LIBRARY, {"DEMO.VRX", int(at), sweep.mode, sweep.error, ""}));
      const ContainerImage after = Image();
      ExpectOnlyOwnRecordsChanged(stopped, after);
      for (int offset = 0; offset < 512; ++offset)
        ASSERT_EQ(after.ByteAt(number, offset), stopped.ByteAt(number, offset))
            << "the state record was written";
      if (end.exitCode == 0) {
        EXPECT_EQ(SavedNumber(after), 0);
        EXPECT_EQ(after.Link(number), -2);
        EXPECT_EQ(Next(), NextStart::kRegistration) << "said deleted";
      } else {
        ASSERT_EQ(end.exitCode, 33);
        ASSERT_FALSE(end.snaps.empty());
        EXPECT_TRUE(end.snaps[0].Contains(kNotDeleted)) << end.snaps[0].Text();
        EXPECT_EQ(Next(), SavedNumber(after) != 0 ? NextStart::kResumed : NextStart::kRegistration);
      }
    }
  }
}

// Record 0 of a damaged course file names the directory or a section
// header as its saved state: a stop writes neither (the state goes to a
// free block and the next start resumes it), and a run that ends frees
// neither.
TEST_F(CourseSafety, DamagedSavedStateNumberWritesAndFreesNothingForeign) {
  BuildCourse(kSections);
  const ContainerImage built = Image();
  const int directory = built.DirectoryFirstBlock();
  std::vector<int> headers;
  for (int k = 0; k < 32; ++k)
    if (built.GetEntry(k).status == 1) headers.push_back(built.GetEntry(k).firstBlock);
  ASSERT_GE(headers.size(), 2u);
  for (int foreign : {directory, headers.front(), headers.back()}) {
    SCOPED_TRACE(foreign);
    ContainerImage damaged = built;
    damaged.Bytes()[32] = std::uint8_t(foreign & 0xFF);
    damaged.Bytes()[33] = std::uint8_t(foreign >> 8);
    damaged.Write(CoursePath().string());
    ASSERT_EQ(Play(kDelete, kDeleteKeys).exitCode, 0);
    EXPECT_EQ(Image().Bytes(), damaged.Bytes()) << "an ended run changed the file";
    ASSERT_EQ(Play({}, kStop).exitCode, 0);
    const ContainerImage after = Image();
    ExpectOnlyOwnRecordsChanged(damaged, after);
    EXPECT_NE(SavedNumber(after), foreign);
    EXPECT_EQ(after.Link(foreign), damaged.Link(foreign));
    for (int offset = 0; offset < 512; ++offset)
      ASSERT_EQ(after.ByteAt(foreign, offset), damaged.ByteAt(foreign, offset)) << "the stop wrote over it";
    EXPECT_EQ(Next(), NextStart::kResumed);
  }
}

// A class on a shared drive: eight runs of the real program at a time on one
// course file, stops and deletions mixed, 256 runs in all. No block leaks,
// no section changes, every stop is saved and the last one reads back.
TEST_F(CourseSafety, ManyRunsOfOneCourseFile) {
  BuildCourse(kSections, 16);
  const ContainerImage original = Image();
  constexpr int kWorkers = 8;
  constexpr int kRunsEach = 32;
  std::vector<pid_t> workers;
  for (int w = 0; w < kWorkers; ++w) {
    pid_t pid = fork();
    if (pid == 0) {
      // Each worker runs in a folder of its own; drive C: is the shared one.
      const fs::path folder = dir_ / ("worker" + std::to_string(w));
      fs::create_directories(folder);
      int failures = 0;
      for (int i = 0; i < kRunsEach; ++i) {
        headless::Options options;
        const bool stop = (i + w) % 2 == 0;
        options.args = {stop ? "VERANT,,,,X/N" : "VERANT,,,,X/C"};
        options.keys = stop ? kStop : kDeleteKeys;
        options.env = {{"PC_DRIVE_C", dir_.string()}};
        options.workDir = folder.string();
        if (headless::Run(LESSON_HOST, options).exitCode != 0) ++failures;
      }
      _exit(failures == 0 ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    workers.push_back(pid);
  }
  int failed = 0;
  for (pid_t pid : workers) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  EXPECT_EQ(failed, 0) << "workers with a run that did not end with 0";

  ASSERT_EQ(Play(kDelete, kDeleteKeys).exitCode, 0);
  const ContainerImage after = Image();
  EXPECT_EQ(SavedNumber(after), 0);
  EXPECT_EQ(after.FreeBlocks(), original.FreeBlocks()) << "blocks leaked";
  EXPECT_EQ(CheckContainer(after, original.FreeBlocks()), "");
  for (int record = 1; record < original.Records(); ++record) {
    if (original.Link(record) == -2) continue;
    for (int offset = 0; offset < 512; ++offset)
      ASSERT_EQ(after.ByteAt(record, offset), original.ByteAt(record, offset))
          << "record " << record << " changed";
  }
  ASSERT_EQ(Play({}, kStop).exitCode, 0);
  EXPECT_EQ(Next(), NextStart::kResumed);
}

}  // namespace
