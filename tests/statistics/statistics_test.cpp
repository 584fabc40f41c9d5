// Statistics played headless through verant: lessons by several students on
// fixture courses, the section read back by the independent reader of
// stat_reader.h; the teacher's screens behind the statistics password; the
// export read by python3-dbfread.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "cp866/cp866.h"
#include "lesson_fixture.h"
#include "stat_reader.h"
#include "write_fault.h"

namespace {

namespace fs = std::filesystem;
using lesson_fixture::LessonFolder;
using stat_reader::CourseFile;
using stat_reader::Section;

// A section that keeps statistics: two questions, answered "да".
const char* const kStatsSection = R"(
section STATS
  statistics 1
  frame 1
    mode 1
    branch 0 2 : да
    branch 1 1 : *
    |
    |  Первый: @I1    @
  frame 2
    mode 1
    branch 0 3 : да
    branch 1 2 : *
    |
    |  Второй: @I1    @
  frame 3
    mode 0
    nobranch
    |
    |  Конец.
)";

const std::string kRight = "text:да\nEnter\ntext:да\nEnter\nEnter\nEnter\nEnter\n";  // 2 questions, 2 right
const std::string kOneWrong =
    "text:да\nEnter\ntext:нет\nEnter\ntext:да\nEnter\nEnter\nEnter\nEnter\n";  // 2 questions, 1 right

// The first lesson of a run, and a lesson after one (the section is offered).
std::string FirstLesson(const std::string& surname, const std::string& group, const std::string& answers) {
  return "Enter\ntext:STATS\nEnter\nEnter\ntext:" + surname + "\nEnter\ntext:" + group + "\nEnter\n" +
         answers;
}
std::string NextLesson(const std::string& surname, const std::string& group, const std::string& answers) {
  return "Enter\nEnter\ntext:" + surname + "\nEnter\ntext:" + group + "\nEnter\n" + answers;
}
// From the section field: the list of sections, F3, the password.
const std::string kTeacher = "F2\nF3\ntext:TMM-STAT\n";

std::string Cp(const std::string& utf8) { return cp866::Text(utf8); }
std::string Padded(const std::string& utf8, std::size_t width) {
  std::string bytes = Cp(utf8);
  bytes.resize(width, ' ');
  return bytes;
}

std::map<std::string, std::string> Clock(const std::string& when) { return {{"PC_CLOCK", when}}; }

class Statistics : public LessonFolder {
 protected:
  CourseFile File() const { return CourseFile(Course()); }
  fs::path Dir() const { return dir_; }
  bool AnySnapShows(const headless::Result& r, const std::string& text) {
    for (const headless::Screen& s : r.snaps) {
      if (s.Contains(text)) return true;
    }
    return r.final && r.final->Contains(text);
  }
};

// ------------------------------------------------------------ the section

TEST_F(Statistics, StudentsAndLessonsAreRecordedAsTheLayoutsSay) {
  BuildCourse(kStatsSection);
  Play({}, FirstLesson("пЕТРОВ", "э-11", kRight) + NextLesson("Нестеров", "ТМ-21", kOneWrong) + "F8\n",
       Clock("2026-01-15T10:00:00"));
  // The same student typed in another case, 25 years on.
  Play({}, FirstLesson("ПЕТРОВ", "Э-11", kOneWrong) + "F8\n", Clock("2051-03-02T09:05:07"));

  CourseFile course = File();
  Section s = course.Statistics();
  ASSERT_TRUE(s.present);
  EXPECT_TRUE(stat_reader::ChainsAreSound(course, s));
  ASSERT_EQ(s.count, 2);
  ASSERT_EQ(s.students.size(), 2u);

  const std::string& index = s.index;
  EXPECT_EQ(index.substr(294, 8), std::string("STAT\x01   ", 8));
  EXPECT_EQ(index[306], 1);
  const int created = course.Word(std::size_t(s.indexBlock) * 512 + 276) & 0xFFFF;
  EXPECT_EQ(created, course.Word(std::size_t(s.indexBlock) * 512 + 302) & 0xFFFF);
  EXPECT_EQ(stat_reader::Unpack(created).year, 2026);
  // The password at both places, scrambled (key 75: each byte less 75, reversed).
  std::string clear = "TMM-STAT", scrambled;
  for (auto it = clear.rbegin(); it != clear.rend(); ++it) scrambled += char(std::uint8_t(*it) - 75);
  EXPECT_EQ(index.substr(278, 8), scrambled);
  EXPECT_EQ(index.substr(286, 8), scrambled);
  EXPECT_EQ(index.find("TMM-STAT"), std::string::npos);
  // Words of students 3 to 126 and the rest of the record are zero.
  EXPECT_EQ(index.substr(8, 248), std::string(248, '\0'));
  EXPECT_EQ(index.substr(256, 20), std::string(20, '\0'));
  EXPECT_EQ(index.substr(307), std::string(512 - 307, '\0'));

  const stat_reader::Student& petrov = s.students[0];
  EXPECT_EQ(petrov.head.surname, Padded("Петров", 16));
  EXPECT_EQ(petrov.head.group, Padded("Э-11", 8));
  EXPECT_EQ(petrov.head.count, 2);
  EXPECT_EQ(petrov.head.spare, std::string(4, '\0'));
  // Registered on the first day, whatever came after.
  stat_reader::Date registered = stat_reader::Unpack(petrov.head.registered);
  EXPECT_EQ(registered.year, 2026);
  EXPECT_EQ(registered.month, 1);
  EXPECT_EQ(registered.day, 15);
  ASSERT_EQ(petrov.results.size(), 2u);
  EXPECT_EQ(petrov.results[0].time, "10:00:00");
  EXPECT_EQ(petrov.results[0].section, "STATS   ");
  EXPECT_EQ(petrov.results[0].questions, 2);
  EXPECT_EQ(petrov.results[0].right, 2);
  stat_reader::Date later = stat_reader::Unpack(petrov.results[1].date);
  EXPECT_EQ(later.year, 2051);
  EXPECT_EQ(later.month, 3);
  EXPECT_EQ(later.day, 2);
  EXPECT_EQ(petrov.results[1].time, "09:05:07");
  EXPECT_EQ(petrov.results[1].questions, 2);
  EXPECT_EQ(petrov.results[1].right, 1);
  for (const auto& result : petrov.results) {
    EXPECT_EQ(result.spare, std::string(3, '\0'));
    EXPECT_EQ(result.traceBlock, 0);
    EXPECT_EQ(result.traceCount, 0);
    EXPECT_GE(result.used, 0);
  }
  EXPECT_EQ(s.students[1].head.surname, Padded("Нестеров", 16));
  EXPECT_EQ(s.students[1].head.count, 1);
}

TEST_F(Statistics, SectionIsMadeInADirectoryWithAnEndEntry) {
  BuildCourse(std::string(kStatsSection) + "\ndirend\n");
  Play({}, FirstLesson("Петров", "ТМ-21", kRight) + "F8\n");
  Section s = File().Statistics();
  ASSERT_TRUE(s.present);
  ASSERT_EQ(s.count, 1);
  EXPECT_EQ(s.students[0].head.count, 1);
}

TEST_F(Statistics, FullIndexKeepsTheFirst126Students) {
  BuildCourse(kStatsSection, 160);
  std::string keys = FirstLesson("Aa000", "G", kRight);
  for (int n = 1; n < 127; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "Aa%03d", n);
    keys += NextLesson(name, "G", kRight);
  }
  keys += NextLesson("Aa000", "G", kRight) + "F8\n";
  Play({}, keys);
  CourseFile course = File();
  Section s = course.Statistics();
  ASSERT_EQ(s.count, 126);
  EXPECT_TRUE(stat_reader::ChainsAreSound(course, s));
  EXPECT_EQ(s.students[125].head.surname, Padded("Aa125", 16));
  EXPECT_EQ(s.students[0].head.count, 2);
  for (int n = 1; n < 126; ++n) EXPECT_EQ(s.students[std::size_t(n)].head.count, 1) << n;
  // Index, 8 head blocks, 126 result chains: nothing else was taken.
  EXPECT_EQ(course.FreeBlocks(), 160 - 1 - 8 - 126);
}

// Too few blocks: the file is left exactly as it was and the lesson goes on.
TEST_F(Statistics, FullContainerLeavesTheFileAsItWas) {
  for (int spare : {0, 1}) {
    SCOPED_TRACE(spare);
    BuildCourse(kStatsSection, spare);
    const std::string before = Course();
    headless::Result r = Play({}, FirstLesson("Петров", "ТМ-21", kRight) + "wait:1\nsnap\nF8\n");
    EXPECT_EQ(Course(), before);
    ASSERT_FALSE(r.snaps.empty());
    EXPECT_TRUE(r.snaps[0].Contains("регистрация"));  // the lesson ran to its end
  }
  // With the section: a new student finds no block, a known one still has room.
  BuildCourse(kStatsSection, 3);
  Play({}, FirstLesson("Петров", "ТМ-21", kRight) + "F8\n");
  const std::string recorded = Course();
  Play({}, FirstLesson("Сидоров", "ТМ-21", kRight) + "F8\n");
  EXPECT_EQ(Course(), recorded);
  Play({}, FirstLesson("Петров", "ТМ-21", kRight) + "F8\n");
  CourseFile course = File();
  Section s = course.Statistics();
  ASSERT_EQ(s.count, 1);
  EXPECT_EQ(s.students[0].head.count, 2);
  EXPECT_EQ(course.FreeBlocks(), 0);
}

// The 17th student needs a result block and a new head block; with one
// free block neither is taken and the file stays as it was.
TEST_F(Statistics, StudentThatNeedsTwoBlocksGetsNoneWhenOneIsFree) {
  BuildCourse(kStatsSection, 19);
  std::string keys = FirstLesson("Aa00", "G", kRight);
  for (int n = 1; n < 16; ++n)
    keys += NextLesson("Aa" + std::string(n < 10 ? "0" : "") + std::to_string(n), "G", kRight);
  Play({}, keys + "F8\n");
  CourseFile full = File();
  ASSERT_EQ(full.Statistics().count, 16);
  ASSERT_EQ(full.FreeBlocks(), 1);
  const std::string before = Course();
  Play({}, FirstLesson("Bb16", "G", kRight) + "F8\n");
  EXPECT_EQ(Course(), before);
}

// A class on one shared course file: four runs at once, each recording its
// own student's lessons, take turns; nothing is lost or taken twice.
TEST_F(Statistics, RunsAtOnceOnOneCourseFileLoseNothing) {
  BuildCourse(kStatsSection, 40);
  const int freeAtFirst = File().FreeBlocks();
  constexpr int kRuns = 4, kLessons = 5;
  std::vector<std::thread> runs;
  std::vector<int> exitCodes(kRuns, -1);
  for (int t = 0; t < kRuns; ++t) {
    const fs::path folder = Dir() / ("run" + std::to_string(t));
    fs::create_directories(folder);
    fs::copy_file(fs::path(SOURCE_DIR) / "courses/demo/VERANT.SYS", folder / "VERANT.SYS");
    const std::string name = "Cc" + std::to_string(t);
    std::string keys = FirstLesson(name, "G", kRight);
    for (int k = 1; k < kLessons; ++k) keys += NextLesson(name, "G", kRight);
    runs.emplace_back([&, folder, keys, t] {
      headless::Options options;
      options.args = {",,B:DEMO"};
      options.keys = keys + "F8\n";
      options.env = {{"PC_DRIVE_B", Dir().string()}};
      options.workDir = folder.string();
      exitCodes[std::size_t(t)] = headless::Run(LESSON_HOST, options).exitCode;
    });
  }
  for (std::thread& run : runs) run.join();
  for (int code : exitCodes) EXPECT_EQ(code, 0);
  CourseFile course = File();
  Section s = course.Statistics();
  ASSERT_EQ(s.count, kRuns);
  EXPECT_TRUE(stat_reader::ChainsAreSound(course, s));
  for (const auto& student : s.students) EXPECT_EQ(student.head.count, kLessons);
  EXPECT_EQ(course.FreeBlocks(), freeAtFirst - 2 - kRuns);
}

TEST_F(Statistics, LessonOverMidnightKeepsItsStartDay) {
  BuildCourse(kStatsSection);
  Play({},
       FirstLesson("Петров", "ТМ-21", "text:да\nEnter\nwait:30\ntext:да\nEnter\nEnter\nEnter\nEnter\n") +
           "F8\n",
       Clock("2026-12-31T23:59:50"));
  Section s = File().Statistics();
  ASSERT_EQ(s.count, 1);
  ASSERT_EQ(s.students[0].results.size(), 1u);
  const auto& result = s.students[0].results[0];
  stat_reader::Date day = stat_reader::Unpack(result.date);
  EXPECT_EQ(day.year, 2026);
  EXPECT_EQ(day.month, 12);
  EXPECT_EQ(day.day, 31);
  EXPECT_EQ(result.time.substr(0, 6), "23:59:");
  EXPECT_GE(result.used, 30);
  EXPECT_LT(result.used, 60);
}

// A stopped lesson is one result, counted once; a block that joins a chain
// holds nothing of the saved state that was in it before.
TEST_F(Statistics, StoppedLessonIsRecordedOnceAndFreedBlocksAreCleared) {
  BuildCourse(kStatsSection);
  Play({}, FirstLesson("Петров", "ТМ-21", "text:да\nEnter\nF3\ntext:Д\n"));
  CourseFile stopped = File();
  EXPECT_EQ(stopped.Statistics().students.at(0).head.count, 0);
  const int savedStateBlock = stopped.Word(32);
  ASSERT_GT(savedStateBlock, 0);

  Play({}, "Enter\ntext:да\nEnter\nEnter\nEnter\nEnter\nF8\n");  // resumed at the second question
  CourseFile resumed = File();
  EXPECT_EQ(resumed.Word(32), 0);
  Section s = resumed.Statistics();
  ASSERT_EQ(s.students.at(0).results.size(), 1u);
  EXPECT_EQ(s.students[0].results[0].questions, 2);
  EXPECT_EQ(s.students[0].results[0].right, 2);

  Play({}, FirstLesson("Сидоров", "ТМ-21", kRight) + "F8\n");
  CourseFile course = File();
  s = course.Statistics();
  ASSERT_EQ(s.count, 2);
  EXPECT_TRUE(stat_reader::ChainsAreSound(course, s));
  // The new student's chain took the freed saved-state block: its bytes
  // after the one result are zero.
  ASSERT_EQ(s.students[1].blocks.size(), 1u);
  EXPECT_EQ(s.students[1].blocks[0], savedStateBlock);
  EXPECT_EQ(course.Record(savedStateBlock).substr(32), std::string(480, '\0'));
}

// ------------------------------------------------------------ the screens

TEST_F(Statistics, WrongPasswordGoesBackWithNothingShown) {
  BuildCourse(kStatsSection);
  Play({}, FirstLesson("Петров", "ТМ-21", kRight) + "F8\n");
  const std::string wrong = "text:xxxxxxx\n";
  headless::Result r =
      Play({}, "Enter\nF2\nF3\nsnap\n" + wrong + wrong + wrong + "snap\nEnter\nwait:1\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 3u);
  EXPECT_TRUE(r.snaps[0].Contains("Пароль раздела"));
  EXPECT_TRUE(r.snaps[1].Contains("Пароль неверен"));
  EXPECT_TRUE(r.snaps[2].Contains("регистрация"));
  EXPECT_FALSE(AnySnapShows(r, "СТАТИСТИКА КУРСА"));
  EXPECT_FALSE(AnySnapShows(r, "Петров"));

  // The setting's own password opens the list; the default then does not.
  headless::Result own =
      Play({}, "Enter\nF2\nF3\ntext:абв\nwait:1\nsnap\n", {{"VERANT_STAT_PASSWORD", "абв"}});
  ASSERT_EQ(own.snaps.size(), 1u);
  EXPECT_TRUE(own.snaps[0].Contains("СТАТИСТИКА КУРСА"));
  EXPECT_TRUE(own.snaps[0].Contains("Петров"));
}

TEST_F(Statistics, PasswordSettingMustBeOneToEightCharacters) {
  BuildCourse(kStatsSection);
  for (const char* value : {"", "        ", "123456789"}) {
    headless::Result r = Play({}, "F8\n", {{"VERANT_STAT_PASSWORD", value}});
    EXPECT_EQ(r.exitCode, 2) << '"' << value << '"';
    EXPECT_NE(r.stderrText.find("VERANT_STAT_PASSWORD"), std::string::npos);
  }
}

TEST_F(Statistics, ListIsSortedOverMoreThanAPageAndOpensAStudentsLessons) {
  BuildCourse(kStatsSection, 40);
  // Twenty students registered in the reverse order of their names.
  std::string keys = FirstLesson("Ab19", "G", kRight);
  for (int n = 18; n >= 0; --n)
    keys += NextLesson("Ab" + std::string(n < 10 ? "0" : "") + std::to_string(n), "G", kRight);
  keys += NextLesson("Ab07", "G", kOneWrong);
  Play({}, keys + "F8\n", Clock("2026-02-03T08:30:00"));

  headless::Result r = Play({}, "Enter\n" + kTeacher + "wait:1\nsnap\nPgDn\nsnap\nEsc\n" + kTeacher +
                                    "Down\nDown\nDown\nDown\nDown\nDown\nDown\nEnter\nwait:1\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 3u);
  const headless::Screen& first = r.snaps[0];
  // Rows of the list in order: Ab00 to Ab14 on the first page.
  std::vector<std::string> order;
  for (int row = 0; row < 25; ++row) {
    std::size_t at = first.Row(row).find("Ab");
    if (at != std::string::npos) order.push_back(first.Row(row).substr(at, 4));
  }
  ASSERT_EQ(order.size(), 15u);
  for (int n = 0; n < 15; ++n)
    EXPECT_EQ(order[std::size_t(n)], "Ab" + std::string(n < 10 ? "0" : "") + std::to_string(n));
  EXPECT_TRUE(r.snaps[1].Contains("Ab19"));
  EXPECT_FALSE(r.snaps[1].Contains("Ab00"));
  EXPECT_TRUE(first.Contains("03/02/26"));
  // Ab07's two lessons.
  const headless::Screen& details = r.snaps[2];
  EXPECT_TRUE(details.Contains("УРОКИ СТУДЕНТА"));
  int lessons = 0;
  for (int row = 0; row < 25; ++row) lessons += details.Row(row).find("03/02/26 08:") != std::string::npos;
  EXPECT_EQ(lessons, 2);
  EXPECT_TRUE(details.Contains("STATS"));
}

TEST_F(Statistics, MissingSectionShowsItsAreasAndDeleteRemovesEverything) {
  BuildCourse(kStatsSection);
  const int freeAtFirst = File().FreeBlocks();
  headless::Result none = Play({}, "Enter\n" + kTeacher + "wait:1\nsnap\nEnter\nwait:1\nsnap\n");
  ASSERT_EQ(none.snaps.size(), 2u);
  EXPECT_TRUE(none.snaps[0].Contains("Статистики в курсе нет"));
  EXPECT_TRUE(none.snaps[0].Contains("Нажмите любую клавишу"));
  EXPECT_TRUE(none.snaps[1].Contains("регистрация"));

  Play({}, FirstLesson("Петров", "ТМ-21", kRight) + NextLesson("Сидоров", "ТМ-21", kRight) + "F8\n");
  ASSERT_TRUE(File().Statistics().present);
  // F3, a key other than yes keeps everything; F3 and yes delete it all.
  headless::Result r = Play(
      {}, "Enter\n" + kTeacher + "F3\nwait:1\nsnap\ntext:x\nwait:1\nsnap\nF3\ntext:Д\nwait:1\nsnap\nF8\n");
  ASSERT_EQ(r.snaps.size(), 3u);
  EXPECT_TRUE(r.snaps[0].Contains("Удалить всю статистику"));
  EXPECT_TRUE(r.snaps[1].Contains("Петров"));
  EXPECT_FALSE(r.snaps[1].Contains("Удалить всю статистику"));
  EXPECT_TRUE(r.snaps[2].Contains("регистрация"));
  CourseFile course = File();
  EXPECT_FALSE(course.Statistics().present);
  EXPECT_EQ(course.FreeBlocks(), freeAtFirst);

  // A lesson after the deletion starts a new section with its student at 1.
  Play({}, FirstLesson("Сидоров", "ТМ-21", kRight) + "F8\n");
  Section s = File().Statistics();
  ASSERT_EQ(s.count, 1);
  EXPECT_EQ(s.students[0].head.surname, Padded("Сидоров", 16));
}

// ------------------------------------------------------------ the export

// The records of a dBASE file as dbfread gives them: one line a record,
// "NAME=value" separated by tabs.
std::vector<std::string> ReadDbf(const fs::path& file) {
  const fs::path out = file.string() + ".txt";
  const std::string command = std::string("/usr/bin/python3 ") + SOURCE_DIR +
                              "/tests/statistics/read_dbf.py '" + file.string() + "' > '" + out.string() +
                              "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << lesson_fixture::ReadFile(out);
  std::vector<std::string> lines;
  std::istringstream in(lesson_fixture::ReadFile(out));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int Le32(const std::string& b, std::size_t at) {
  return int(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8 | std::uint8_t(b[at + 2]) << 16 |
             std::uint8_t(b[at + 3]) << 24);
}
int Le16(const std::string& b, std::size_t at) {
  return int(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

struct TableShape {
  const char* extension;
  int headerLength, recordLength;
  std::vector<std::pair<std::string, int>> fields;  // name and length, header order
};
const std::vector<TableShape> kShapes{
    {"DB1", 193, 61, {{"SURNAME", 16}, {"GROUP", 8}, {"REG_DATE", 8}, {"QUANTITY", 4}, {"LESKEY", 24}}},
    {"DB2",
     353,
     108,
     {{"LES_DATE", 8},
      {"STIME", 8},
      {"LTIME", 6},
      {"COURSE", 8},
      {"QUEST", 4},
      {"CORRECT", 4},
      {"MARK", 3},
      {"TRACE", 6},
      {"LESKEY", 24},
      {"TRKEY", 36}}},
    {"DB3",
     257,
     159,
     {{"LESKEY", 24}, {"TRKEY", 36}, {"KIND", 1}, {"NUMBER", 6}, {"NAME", 8}, {"SECOND", 3}, {"TEXT", 80}}},
};

void ExpectHeader(const std::string& file, const TableShape& shape, int records) {
  ASSERT_GE(file.size(), std::size_t(shape.headerLength));
  EXPECT_EQ(std::uint8_t(file[0]), 0x03);
  EXPECT_EQ(file.substr(1, 3), "\x5A\x08\x18");
  EXPECT_EQ(Le32(file, 4), records);
  EXPECT_EQ(Le16(file, 8), shape.headerLength);
  EXPECT_EQ(Le16(file, 10), shape.recordLength);
  EXPECT_EQ(file.substr(12, 20), std::string(20, '\0'));
  int displacement = 1;
  for (std::size_t i = 0; i < shape.fields.size(); ++i) {
    const std::string d = file.substr(32 + 32 * i, 32);
    std::string name = shape.fields[i].first;
    name.resize(11, '\0');
    EXPECT_EQ(d.substr(0, 11), name);
    EXPECT_EQ(Le32(d, 12), displacement);
    EXPECT_EQ(std::uint8_t(d[16]), shape.fields[i].second);
    EXPECT_EQ(d[17], 0);
    EXPECT_EQ(d.substr(18), std::string(14, '\0'));
    displacement += shape.fields[i].second;
  }
  EXPECT_EQ(file[std::size_t(shape.headerLength - 1)], '\x0D');
  EXPECT_EQ(file.size(), std::size_t(shape.headerLength + records * shape.recordLength));
}

const std::string kExport = "F2\ntext:OUT.OLD\nEnter\nwait:1\nsnap\nEnter\n";

TEST_F(Statistics, ExportIsReadByDbfreadWithEveryValue) {
  BuildCourse(kStatsSection);
  Play({}, FirstLesson("пЕТРОВ", "э-11", kRight) + NextLesson("Нестеров", "НМ-21", kOneWrong) + "F8\n",
       Clock("2026-01-15T10:00:00"));
  Play({}, FirstLesson("Петров", "Э-11", kOneWrong) + "F8\n", Clock("2051-03-02T09:05:07"));
  // Stale files of the same name, longer than the new ones.
  for (const char* ext : {"DB1", "DB2", "DB3"})
    std::ofstream(Dir() / (std::string("OUT.") + ext)) << std::string(5000, 'x');

  headless::Result r = Play({}, "Enter\n" + kTeacher + kExport + kExport + "Esc\nF8\n");
  ASSERT_EQ(r.snaps.size(), 2u);
  EXPECT_TRUE(r.snaps[1].Contains("OUT.DB1"));
  EXPECT_TRUE(r.snaps[1].Contains("Статистика записана"));

  Section s = File().Statistics();
  const int usedPetrov0 = s.students[0].results[0].used, usedPetrov1 = s.students[0].results[1].used;
  const int usedNesterov = s.students[1].results[0].used;
  const std::string nesterovTime = s.students[1].results[0].time;
  auto Digits = [](const std::string& text) {
    std::string digits;
    for (char c : text) {
      if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
  };
  const std::array<int, 3> counts{2, 3, 0};
  for (std::size_t t = 0; t < 3; ++t) {
    SCOPED_TRACE(kShapes[t].extension);
    ExpectHeader(lesson_fixture::ReadFile(Dir() / (std::string("OUT.") + kShapes[t].extension)), kShapes[t],
                 counts[t]);
  }
  // 'Н' is written as the Latin H in names and keys.
  EXPECT_EQ(ReadDbf(Dir() / "OUT.DB1"),
            (std::vector<std::string>{
                "SURNAME=Петров\tGROUP=Э-11\tREG_DATE=2026-01-15\tQUANTITY=2\tLESKEY=ПетровЭ-11",
                "SURNAME=Hестеров\tGROUP=HМ-21\tREG_DATE=2026-01-15\tQUANTITY=1\tLESKEY=HестеровHМ-21"}));
  auto lesson = [](const std::string& date, const std::string& time, int used, int right,
                   const std::string& key, const std::string& digits) {
    return "LES_DATE=" + date + "\tSTIME=" + time + "\tLTIME=" + std::to_string(used) +
           "\tCOURSE=STATS\tQUEST=2" + "\tCORRECT=" + std::to_string(right) +
           "\tMARK=0\tTRACE=0\tLESKEY=" + key + "\tTRKEY=" + key + digits;
  };
  EXPECT_EQ(ReadDbf(Dir() / "OUT.DB2"),
            (std::vector<std::string>{
                lesson("2026-01-15", "10:00:00", usedPetrov0, 2, "ПетровЭ-11", "150126100000"),
                lesson("2051-03-02", "09:05:07", usedPetrov1, 1, "ПетровЭ-11", "020351090507"),
                lesson("2026-01-15", nesterovTime, usedNesterov, 1, "HестеровHМ-21",
                       "150126" + Digits(nesterovTime))}));
  EXPECT_TRUE(ReadDbf(Dir() / "OUT.DB3").empty());
}

// Frame 77 with a fault: the export shows its error area and makes no file.
TEST_F(Statistics, RefusedLayoutsMakeNoFile) {
  struct Case {
    const char* name;
    std::string from, to;
  };
  const std::vector<Case> cases{
      {"WrongWidth", "|SURNAME,C,16\n", "|SURNAME,C,15\n"},
      {"ZeroLength", "|KIND,C,1\n", "|KIND,C,0\n"},
      {"OtherType", "|GROUP,C,8\n", "|GROUP,L,8\n"},
      {"LongName", "|QUANTITY,N,4\n", "|QUANTITYNUM,N,4\n"},
      {"LengthAbove255", "|TEXT,C,80\n", "|TEXT,C,336\n"},
      {"TwoTables", "|*\n    |TEXT,C,80\n", "|\n    |TEXT,C,80\n"},
  };
  const std::string demo = lesson_fixture::ReadFile(fs::path(SOURCE_DIR) / "courses/demo/demo.course");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string description = demo;
    std::size_t at = description.find(c.from, description.find("frame 77"));
    ASSERT_NE(at, std::string::npos);
    if (std::string(c.name) == "TwoTables") at = description.rfind("|*\n", description.find("|TEXT,C,80"));
    description.replace(at, c.from.size(), c.to);
    BuildFile("DEMO.VRX", description + kStatsSection);
    Play({}, FirstLesson("Петров", "ТМ-21", kRight) + "F8\n");
    headless::Result r = Play({}, "Enter\n" + kTeacher + kExport + "Esc\nF8\n");
    ASSERT_EQ(r.snaps.size(), 1u);
    EXPECT_TRUE(r.snaps[0].Contains("Экспорт не удался"));
    for (const char* ext : {"DB1", "DB2", "DB3"})
      EXPECT_FALSE(fs::exists(Dir() / (std::string("OUT.") + ext)));
  }
}

// A write that fails: the error area, and no file claims more records than it holds.
TEST_F(Statistics, FailedWriteIsReportedAndNoFileOverclaims) {
  BuildCourse(kStatsSection);
  Play({}, FirstLesson("Петров", "ТМ-21", kRight) + NextLesson("Сидоров", "ТМ-21", kRight) + "F8\n");
  for (int at : {1, 2}) {
    SCOPED_TRACE(at);
    write_fault::Fault fault{"OUT.DB2", at, write_fault::Mode::kAlways, "ENOSPC", ""};
    headless::Result r = Play({}, "Enter\n" + kTeacher + kExport + "Esc\nF8\n",
                              write_fault::Variables(WRITE_FAULT_LIBRARY, fault));
    ASSERT_EQ(r.snaps.size(), 1u);
    EXPECT_TRUE(r.snaps[0].Contains("Экспорт не удался"));
    for (std::size_t t = 0; t < 3; ++t) {
      const fs::path path = Dir() / (std::string("OUT.") + kShapes[t].extension);
      if (!fs::exists(path)) continue;
      const std::string bytes = lesson_fixture::ReadFile(path);
      if (bytes.size() < 12) continue;
      EXPECT_LE(std::size_t(Le16(bytes, 8) + Le32(bytes, 4) * Le16(bytes, 10)), bytes.size())
          << kShapes[t].extension;
      EXPECT_EQ(Le32(bytes, 4), 0);
    }
  }
}

}  // namespace

namespace {

// Writes bytes into the course file at a byte offset.
void Patch(const fs::path& file, std::size_t at, const std::string& bytes) {
  std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
  io.seekp(std::streamoff(at));
  io.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string Word16(int value) { return std::string{char(value & 0xFF), char((value >> 8) & 0xFF)}; }

// A trace entry as the layouts give it: kind, number, name, second number,
// text length, the text and one further byte.
std::string TraceEntry(int kind, int number, const std::string& name, int second, const std::string& text) {
  std::string name8 = name;
  name8.resize(8, ' ');
  return Word16(kind) + Word16(number) + name8 + Word16(second) + Word16(int(text.size())) + text + "\x01";
}

class StatisticsTraces : public Statistics {
 protected:
  // One lesson, then its result given a trace chain of one block holding
  // `entries` (`count` of them): the block taken in the table by hand.
  void LessonWithTraces(const std::string& entries, int count) {
    BuildCourse(kStatsSection);
    Play({}, FirstLesson("Петров", "ТМ-21", kRight) + "F8\n");
    CourseFile course = File();
    Section s = course.Statistics();
    ASSERT_EQ(s.students.at(0).results.size(), 1u);
    int block = 0;
    for (int b = course.Records() - 1; b > 0 && block == 0; --b)
      if (course.Entry(b) == -2) block = b;
    ASSERT_GT(block, 0);
    const fs::path file = Dir() / "DEMO.VRX";
    Patch(file, std::size_t(1 + block / 256) * 512 + 2 * std::size_t(block % 256), Word16(0));
    std::string record = entries;
    record.resize(512, '\0');
    Patch(file, std::size_t(block) * 512, record);
    const std::size_t result = std::size_t(s.students[0].blocks.at(0)) * 512;
    Patch(file, result + 24, Word16(block));
    Patch(file, result + 30, Word16(count));
  }
};

// Traces go to .DB3: the kind's letter, a negative number with its sign, the
// name with H for Н, a text longer than its field cut to 80 with the next
// entry still in step.
TEST_F(StatisticsTraces, TraceEntriesAreExported) {
  std::string longText;
  for (int i = 0; i < 100; ++i) longText += char('A' + i % 26);
  LessonWithTraces(TraceEntry(1, -5, Cp("НОМЕР"), 7, longText) + TraceEntry(9, 12, "STATS", 0, "ok"), 2);
  headless::Result r = Play({}, "Enter\n" + kTeacher + kExport + "Esc\nF8\n");
  ASSERT_EQ(r.snaps.size(), 1u);
  EXPECT_TRUE(r.snaps[0].Contains("Статистика записана"));
  std::vector<std::string> traces = ReadDbf(Dir() / "OUT.DB3");
  ASSERT_EQ(traces.size(), 2u);
  const std::string keys = "LESKEY=ПетровТМ-21\tTRKEY=ПетровТМ-21150126100000\t";
  EXPECT_EQ(traces[0], keys + "KIND=W\tNUMBER=-5\tNAME=HОМЕР\tSECOND=7\tTEXT=" + longText.substr(0, 80));
  EXPECT_EQ(traces[1], keys + "KIND=N\tNUMBER=12\tNAME=STATS\tSECOND=0\tTEXT=ok");
  std::vector<std::string> lessons = ReadDbf(Dir() / "OUT.DB2");
  ASSERT_EQ(lessons.size(), 1u);
  EXPECT_NE(lessons[0].find("\tTRACE=2\t"), std::string::npos);
}

// A number wider than its field is refused, not cut: the error area, and
// nothing claims a record.
TEST_F(StatisticsTraces, NumberWiderThanItsFieldIsRefused) {
  LessonWithTraces(TraceEntry(0, 1, "A", 1234, "x"), 1);
  headless::Result r = Play({}, "Enter\n" + kTeacher + kExport + "Esc\nF8\n");
  ASSERT_EQ(r.snaps.size(), 1u);
  EXPECT_TRUE(r.snaps[0].Contains("Экспорт не удался"));
  for (const char* ext : {"DB1", "DB2", "DB3"}) EXPECT_FALSE(fs::exists(Dir() / (std::string("OUT.") + ext)));
}

// Only the last path component's extension is dropped from the typed name.
TEST_F(Statistics, ExportNameKeepsTheDotsOfItsFolders) {
  BuildCourse(kStatsSection);
  Play({}, FirstLesson("Петров", "ТМ-21", kRight) + "F8\n");
  fs::create_directories(Dir() / "RES.V1");
  headless::Result r =
      Play({}, "Enter\n" + kTeacher + "F2\ntext:RES.V1\\CLASS.TXT\nEnter\nwait:1\nsnap\nEnter\nEsc\nF8\n");
  ASSERT_EQ(r.snaps.size(), 1u);
  EXPECT_TRUE(r.snaps[0].Contains("Статистика записана"));
  for (const char* ext : {"DB1", "DB2", "DB3"})
    EXPECT_TRUE(fs::exists(Dir() / "RES.V1" / (std::string("CLASS.") + ext)));
  EXPECT_EQ(ReadDbf(Dir() / "RES.V1" / "CLASS.DB1").size(), 1u);
}

}  // namespace
