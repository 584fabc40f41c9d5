// The dialogue of forces34 run in-process with typed lines: the quiz
// verdicts, the project number, the checks of typed values and the refusals
// of unusable hand-over files, as the student sees them on the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cp866.h"
#include "force_frame.h"
#include "handover_bytes.h"
#include "quiz.h"
#include "sila3.h"
#include "sila4.h"
#include "snapshot_console.h"

namespace {

using forces_test::SnapshotConsole;
using Script = std::vector<std::string>;

// One right reply per pair item in the order of the questions, so item k stands at index k - 1.
// The replies are nine characters long ("R16x,R16y") or seven ("R23,M23"), which decides the
// column of the verdict for a wrong reply.
const std::vector<std::string> kRightPairs3 = {"R16x,R16y", "R12x,R12y", "R23,M23", "R36x,R36y",
                                               "R34x,R34y", "R45x,R45y", "R56,M56"};

void Append(Script& to, const Script& lines) { to.insert(to.end(), lines.begin(), lines.end()); }

// Puts the parts of a dialogue together in the order they are typed. A line's index in the joined
// script matters, because console.screens() holds at the same index the screen shown while that
// line was read.
Script Join(std::initializer_list<Script> parts) {
  Script all;
  for (const Script& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The texts of mechanism No. 3 as its routine uses them.
const forces::MechanismTexts& Texts3() {
  // The object is static so that the reference handed out stays valid after the return. Tests that
  // change the texts take a copy first and leave this shared one as it is.
  static forces34::Sila3 mechanism;
  return mechanism.Texts();
}

// Runs `body` on the console; a program end inside it is allowed.
template <typename Body>
int RunOn(SnapshotConsole& console, Body body) {
  // The scope object lives until RunOn returns, so it spans the whole body, and it is also
  // released when the body leaves by an exception.
  calclib::ConsoleScope scope(console);
  try {
    body();
  } catch (const calclib::ProgramEnded& ended) {
    return ended.status;
  }
  // A body that ends the program gives its own status, such as 1 when the report can't be created;
  // -1 keeps a plain return apart from that. Other exceptions pass through to GoogleTest.
  return -1;  // returned normally
}

struct Question1Case {
  std::string reply;
  bool right;
};

// The script holds one reply to question 1, so a wrong one must lead on to the explanation and not
// to a second try. "15,4" counts as right.
TEST(Quiz, Question1IsJudgedOnceAndExplained) {
  const Question1Case cases[] = {{"15", true}, {"14", false}, {"16", false}, {"15,4", true}};
  for (const Question1Case& c : cases) {
    SnapshotConsole console(Join({{c.reply, ""}, kRightPairs3, {""}}));
    EXPECT_EQ(RunOn(console, [] { forces::RunTest(Texts3()); }), -1);
    const tests::AnsiScreen& atEnter = console.screens().at(1);
    // The two verdicts are 19 and 17 characters long; the shorter one starts one column further
    // right, which keeps both centred on column 40.
    if (c.right) {
      EXPECT_TRUE(forces_test::ShowsAt(atEnter, 7, 31, "ОТВЕТ  ПРАВИЛЬНЫЙ !")) << c.reply;
    } else {
      EXPECT_TRUE(forces_test::ShowsAt(atEnter, 7, 32, "ОТВЕТ  НЕВЕРНЫЙ !")) << c.reply;
    }
    EXPECT_TRUE(
        forces_test::ShowsAt(atEnter, 14, 11, "определяемых при силовом расчете, должно быть равным 15-ти."));
    // No line may be left over: a question that was skipped would leave its reply in the script.
    EXPECT_EQ(console.linesLeft(), 0u) << c.reply;
  }
}

struct PairCase {
  int item;           // 1 .. 7
  std::string reply;  // as typed
  bool right;
};

// The comparison is exact in case and leading blanks, yet ignores what follows a complete answer:
// "R23,M23xy" passes, while "r16x,r16y", " R23,M23" and the shortened "R23,M2" fail.
TEST(Quiz, PairItemsAreRepeatedUntilRight) {
  const PairCase cases[] = {
      {1, "R16x,R16y", true}, {1, "r16x,r16y", false}, {2, "R12x,R12", false},
      {3, "R23,M23xy", true}, {3, " R23,M23", false},  {3, "R23,M2", false},
      {7, "R56,M56", true},   {7, "R56 M56", false},   {5, "R34x,R34y", true},
  };
  for (const PairCase& c : cases) {
    Script pairs = kRightPairs3;
    pairs[c.item - 1] = c.reply;
    // A wrong reply is followed by the right one for the same item. For item 2 the script becomes
    // the answer to 1, the wrong reply, the answer to 2, the answer to 3 and so on.
    if (!c.right) pairs.insert(pairs.begin() + c.item, kRightPairs3[c.item - 1]);
    SnapshotConsole console(Join({{"15", ""}, pairs, {""}}));
    EXPECT_EQ(RunOn(console, [] { forces::RunTest(Texts3()); }), -1) << c.reply;
    EXPECT_EQ(console.linesLeft(), 0u) << c.reply;
    // Item 1 has its label on row 13 and item 7 on row 19; the verdict comes two rows below the
    // label.
    const int row = 12 + c.item;
    // The line read right after the reply: the item again, or the next one.
    const tests::AnsiScreen& next = console.screens().at(2 + c.item);
    const std::string answer = kRightPairs3[c.item - 1];
    if (c.right) {
      // The praise is looked for in the raw output, cursor escape included, because it is wiped
      // again before the next line is read and no stored screen would show it.
      const std::string verdict =
          "\x1b[" + std::to_string(row + 2) + ";31H" + cp866::Text("ОТВЕТ  ПРАВИЛЬНЫЙ !");
      EXPECT_NE(console.output().find(verdict), std::string::npos) << c.reply;
      // Item 7 is left out: its verdict row is 19 + 2 = 21, where the closing words of the test
      // stand by the next read.
      if (c.item < 7) {
        EXPECT_EQ(next.TrimmedRow(row + 2), "") << c.reply;
      }
    } else {
      // A seven-character answer makes the whole message two characters shorter than a
      // nine-character one, so it starts one column further right.
      const int col = answer.size() == 7 ? 17 : 16;
      const std::string verdict = "ОТВЕТ  НЕВЕРНЫЙ !   Правильный ответ:   " + answer;
      EXPECT_TRUE(forces_test::ShowsAt(next, row + 2, col, verdict)) << c.reply;
      EXPECT_TRUE(forces_test::ShowsAt(next, row + 3, 18, "исправьте, пожалуйста, ошибку и повторите ввод"));
    }
  }
  // The labels stand at column 17 for revolute pairs and 15 for prismatic ones.
  SnapshotConsole console(Join({{"15", ""}, kRightPairs3, {""}}));
  RunOn(console, [] { forces::RunTest(Texts3()); });
  // The last stored screen belongs to the final Enter, when the labels of the items and the
  // closing words are in view together.
  const tests::AnsiScreen& last = console.screens().back();
  EXPECT_TRUE(forces_test::ShowsAt(last, 13, 17, "Вращательная пара звеньев 1-6 (A):"));
  EXPECT_TRUE(forces_test::ShowsAt(last, 15, 15, "Поступательная пара звеньев 2-3 (B'):"));
  EXPECT_TRUE(forces_test::ShowsAt(last, 21, 26, "Т Е С Т   закончен,  спасибо."));
}

// Every item of both mechanisms: its label where it belongs, and the
// correct answer shown after a wrong reply.
TEST(Quiz, EveryPairItemOfBothMechanisms) {
  // Both mechanisms are named objects that outlive the loop, since the loop works with pointers to
  // their texts.
  const forces34::Sila3 no3;
  const forces34::Sila4 no4;
  for (const forces::MechanismTexts* texts : {&no3.Texts(), &no4.Texts()}) {
    Script right;
    // The replies come from the texts under test, so this case checks where things are shown and
    // that an answer is accepted, not whether the answer is correct mechanics.
    for (const forces::PairQuizItem& item : texts->pairs) right.emplace_back(item.answer);
    for (int k = 1; k <= 7; ++k) {
      const forces::PairQuizItem& item = texts->pairs[k - 1];
      Script pairs = right;
      // The wrong "x" goes in front of the right answer, so item k is asked twice and the later
      // items keep their order. For k = 1 the pair lines start with "x", "R16x,R16y" in mechanism
      // No. 3.
      pairs.insert(pairs.begin() + (k - 1), "x");
      SnapshotConsole console(Join({{"15", ""}, pairs, {""}}));
      RunOn(console, [texts] { forces::RunTest(*texts); });
      EXPECT_EQ(console.linesLeft(), 0u) << texts->number << " item " << k;
      const tests::AnsiScreen& again = console.screens().at(2 + k);
      const int row = 12 + k;
      EXPECT_TRUE(forces_test::ShowsAt(again, row, item.prismatic ? 15 : 17, std::string(item.label)))
          << texts->number << " item " << k;
      const std::string verdict = "ОТВЕТ  НЕВЕРНЫЙ !   Правильный ответ:   " + std::string(item.answer);
      EXPECT_TRUE(forces_test::ShowsAt(again, row + 2, item.answer.size() == 7 ? 17 : 16, verdict))
          << texts->number << " item " << k;
    }
  }
}

TEST(Quiz, ExplainedItemsAnswerAWrongReplyWithTheirExplanation) {
  // A mechanism whose seventh pair is of the explained kind.
  forces::MechanismTexts texts = Texts3();
  // Replaces the last item in a local copy. The rows and columns given here come back in the
  // checks below: the explanation starts at row 21, column 9, and the request to correct the input
  // stands on row 24.
  texts.pairs[6] = {"Поступательная пара звеньев 5-6 (E):",
                    "M56",
                    true,
                    {{21, 9, "В данном случае вместо пары сил реакций R56=-R56' и ее  плеча h56"},
                     {22, 18, "можно определить только момент M56 этой пары."}},
                    24};
  // "R56,M56" is right for the usual seventh item but wrong here, where "M56" is expected. The
  // repeat can simply be appended because the item is the last one.
  Script pairs = kRightPairs3;
  pairs[6] = "R56,M56";
  pairs.push_back("M56");
  SnapshotConsole console(Join({{"15", ""}, pairs, {""}}));
  RunOn(console, [&texts] { forces::RunTest(texts); });
  EXPECT_EQ(console.linesLeft(), 0u);
  const tests::AnsiScreen& again = console.screens().at(2 + 7);
  EXPECT_TRUE(forces_test::ShowsAt(again, 21, 9,
                                   "В данном случае вместо пары сил реакций R56=-R56' и ее  плеча h56"));
  EXPECT_TRUE(forces_test::ShowsAt(again, 24, 21, "исправьте, пожалуйста, введенные данные"));
  // Searches the whole output, not one screen, so the usual line with the right answer can't have
  // flashed up in between.
  EXPECT_EQ(console.OutputUtf8().find("Правильный ответ"), std::string::npos);
}

TEST(Quiz, NeglectedInertiaQuestionWithItsOwnLabel) {
  forces::MechanismTexts texts = Texts3();
  texts.neglectedLabel = {8, 10, "кулисы 3 (JS3), шатуна 4 (JS4) и ползуна 5 (JS5) ?"};
  texts.neglectedPrompt = "(Y/N) ";
  // Here the prompt has a column of its own, apart from the label; with the unchanged texts of No.
  // 3 the label and "(Y/N)" are checked as one string.
  texts.neglectedColumn = 64;
  SnapshotConsole console({"N", ""});
  RunOn(console, [&texts] { forces::AskNeglectedInertia(texts); });
  const tests::AnsiScreen& atReply = console.screens().at(0);
  EXPECT_TRUE(forces_test::ShowsAt(atReply, 8, 10, "кулисы 3 (JS3), шатуна 4 (JS4) и ползуна 5 (JS5) ?"));
  EXPECT_TRUE(forces_test::ShowsAt(atReply, 8, 64, "(Y/N) "));
  EXPECT_TRUE(forces_test::ShowsAt(console.screens().at(1), 10, 31, "ОТВЕТ  ПРАВИЛЬНЫЙ !"));
}

// "n" is accepted like "N", unlike the pair items, where the case of the letters counts. A wrong
// "Y" is explained without a second try: the script holds just the reply and an Enter.
TEST(Quiz, NeglectedInertiaQuestion) {
  for (const auto& [reply, right] : {std::pair{"N", true}, {"Y", false}, {"n", true}}) {
    SnapshotConsole console({reply, ""});
    RunOn(console, [] { forces::AskNeglectedInertia(Texts3()); });
    const tests::AnsiScreen& atEnter = console.screens().at(1);
    EXPECT_TRUE(forces_test::ShowsAt(atEnter, 8, 19, "шатуна 2 (JS2) и ползуна 5 (JS5) ?  (Y/N)"));
    if (right) {
      EXPECT_TRUE(forces_test::ShowsAt(atEnter, 10, 31, "ОТВЕТ  ПРАВИЛЬНЫЙ !")) << reply;
    } else {
      EXPECT_TRUE(forces_test::ShowsAt(atEnter, 10, 32, "ОТВЕТ  НЕВЕРНЫЙ !")) << reply;
    }
    EXPECT_TRUE(
        forces_test::ShowsAt(atEnter, 13, 14, "а значение JS5 не учитываем в силу того, что ползун 5"));
  }
}

// 5 is not in the list {3, 4}, so the number is asked again and 4 is returned. The second screen
// has to show the warning together with the title.
TEST(MainProgram, RefusesNumbersOfOtherProjects) {
  SnapshotConsole console({"5", "4"});
  int number = 0;
  RunOn(console, [&] {
    number = forces::AskProjectNumber("(только для 3-го и 4-го вариантов курсового проекта!)   ", {3, 4});
  });
  EXPECT_EQ(number, 4);
  const tests::AnsiScreen& second = console.screens().at(1);
  EXPECT_TRUE(forces_test::ShowsAt(second, 16, 14, "Внимание: Вы ввели НЕВЕРНЫЙ номер курсового проекта !"));
  EXPECT_TRUE(forces_test::ShowsAt(second, 7, 24, "СИЛОВОЙ АНАЛИЗ РЫЧАЖНЫХ МЕХАНИЗМОВ"));
}

// --- Whole runs of the mechanism routine --------------------------------

class RoutineRun : public ::testing::Test {
 protected:
  // Gives a test its own directory and makes it drive B, so that a typed name such as b:\r.dat
  // means r.dat in dir_. TearDown leaves the environment variables set; the next SetUp overwrites
  // them.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("forces_dialogue_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ::setenv("PC_DRIVE_B", dir_.c_str(), 1);
    ::setenv("CALC_PAUSE", "0", 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Binary mode keeps the bytes of a hand-over file unchanged. The temporary stream is closed at
  // the end of the statement, so the file is complete before a routine opens it.
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir_ / name); }
  // A missing file gives an empty string, the same as an empty file; where that matters a test has
  // to check it separately.
  std::string ReadFile(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Up to the choice of the data source, with a right quiz.
  static Script Start(const std::string& report) {
    return Join({{"Y", report, "15", ""}, kRightPairs3, {""}});
  }

  std::filesystem::path dir_;
};

// A hand-over file of No. 3 with S positions, bytes as the format lays
// them out: marker, record 1 in one block, S blocks of four items.
using forces_test::Block;
using forces_test::IntItem;
using forces_test::Item;

// A position is given in the order of the file: angle, load, angular velocity, angular
// acceleration. {120, 50, 11, -3} is later shown as 120.00, 11.000, -3.000, 50.000, with the load
// moved to the end. The count in the header is taken from the vector, so it agrees with the blocks
// that follow.
std::string HandOverNo3(float T, const std::vector<std::array<float, 4>>& positions) {
  std::string header;
  for (float v : {-0.3f, 0.05f, 0.5f, 0.1f, 0.6f, 0.3f, 0.3f, 0.15f}) header += Item(v);
  header += Item(T) + IntItem(static_cast<std::int32_t>(positions.size()));
  for (float v : {3.0f, 3.0f, 18.0f, 9.0f, 6.0f}) header += Item(v);
  for (float v : {0.00034f, 0.0734f, 0.00917f, 0.05f, 0.1f, 0.15034f}) header += Item(v);
  std::string file = "\x4B" + Block(header);
  for (const auto& p : positions) file += Block(Item(p[0]) + Item(p[1]) + Item(p[2]) + Item(p[3]));
  return file;
}

TEST_F(RoutineRun, MissingHandOverFileShowsTheNotFoundScreen) {
  SnapshotConsole console(Join({Start("b:\\r.dat"), {"2", "b:\\none.fpd", ""}}));
  EXPECT_EQ(RunOn(console, [] { forces34::sila3(); }), -1);
  // The last stored screen is the one waiting for Enter with the message; console.Now() further
  // down gives the screen after the routine has returned.
  const tests::AnsiScreen& atEnter = console.screens().back();
  EXPECT_EQ(atEnter.TrimmedRow(10), std::string(17, ' ') + "Указанный Вами файл  b:\\none.fpd не найден!");
  EXPECT_TRUE(forces_test::ShowsAt(console.Now(), 21, 22, "* * * РАСЧЕТ  ОКОНЧЕН,  СПАСИБО! * * *"));
  EXPECT_FALSE(Exists("r.dat"));  // no report is created without data
}

TEST_F(RoutineRun, DamagedHandOverFileIsRefusedWithItsReason) {
  // The first byte is 0x4C where HandOverNo3 writes 0x4B. The test fixes the heading of the
  // refusal and asks merely that some reason stands on the row below.
  WriteFile("bad.fpd", "\x4C\x00\x00");
  SnapshotConsole console(Join({Start("b:\\r.dat"), {"2", "b:\\bad.fpd", ""}}));
  EXPECT_EQ(RunOn(console, [] { forces34::sila3(); }), -1);
  const tests::AnsiScreen& atEnter = console.screens().back();
  EXPECT_EQ(atEnter.TrimmedRow(10),
            std::string(17, ' ') + "Указанный Вами файл  b:\\bad.fpd прочитать нельзя:");
  EXPECT_NE(atEnter.TrimmedRow(11), "");
  EXPECT_FALSE(Exists("r.dat"));
}

TEST_F(RoutineRun, HandOverFileWithACrankAtRestIsRefused) {
  // The third number of a position is the angular velocity. It is 10 in the first position and 0
  // in the second, so the message must name position 2.
  WriteFile("rest.fpd", HandOverNo3(1, {{0, 50, 10, 0}, {120, 50, 0, 0}}));
  SnapshotConsole console(Join({Start("b:\\r.dat"), {"2", "b:\\rest.fpd", ""}}));
  EXPECT_EQ(RunOn(console, [] { forces34::sila3(); }), -1);
  const tests::AnsiScreen& atEnter = console.screens().back();
  EXPECT_TRUE(forces_test::ShowsAt(atEnter, 11, 7, "В положении No. 2 угловая скорость OM не больше нуля."));
  EXPECT_FALSE(Exists("r.dat"));
}

TEST_F(RoutineRun, ReportNameOfTheHandOverFileIsAskedAgain) {
  const std::string data = HandOverNo3(-1, {{0, 50, 10, 2}, {120, 50, 11, -3}});
  WriteFile("d.fpd", data);
  // The report name differs from the data file in case alone and still counts as the same file.
  // The clash shows up when the data file is named, and the report must not have been opened for
  // writing by then, or the data would be gone.
  SnapshotConsole console(
      Join({Start("b:\\D.FPD"), {"2", "b:\\d.fpd", "b:\\r.dat", "Y", "", "N", "N", "", "N"}}));
  EXPECT_EQ(RunOn(console, [] { forces34::sila3(); }), -1);
  // The screen where the other report name is typed.
  const tests::AnsiScreen& asked = console.screens().at(Start("").size() + 2);
  EXPECT_TRUE(
      forces_test::ShowsAt(asked, 10, 10, "Внимание! Файл результатов не может совпадать с этим файлом."));
  // The data file must be byte for byte what it was, and the results must be in the file named
  // second.
  EXPECT_EQ(ReadFile("d.fpd"), data);
  EXPECT_NE(ReadFile("r.dat").find(cp866::Text("РЕАКЦИИ В КИНЕМАТИЧЕСКИХ ПАРАХ МЕХАНИЗМА")),
            std::string::npos);
  // The data read, page 1, shown with one blank less than the report has.
  const tests::AnsiScreen& page1 = console.screens().at(Start("").size() + 4);
  EXPECT_EQ(page1.TrimmedRow(2), std::string(23, ' ') + "PAЗMEPЫ MEXAHИЗMA No. 3 (метры):");
  EXPECT_EQ(page1.TrimmedRow(3),
            std::string(12, ' ') + "XC     YC     XE     AB     CD     CS3    DE     DS4");
  EXPECT_EQ(page1.TrimmedRow(4),
            std::string(9, ' ') + "-0.300  0.050  0.500  0.100  0.600  0.300  0.300  0.150");
  EXPECT_EQ(page1.TrimmedRow(6), std::string(16, ' ') + "Hаправление вращения входного звена   T = -1.");
  EXPECT_EQ(page1.TrimmedRow(8), std::string(16, ' ') + "Число расчетных положений механизма   S =  2");
  // Four decimals, rounded: 0.00034 is shown as 0.0003, 0.00917 as 0.0092 and 0.15034 as 0.1503.
  EXPECT_EQ(page1.TrimmedRow(16),
            std::string(8, ' ') + "   0.0003    0.0734    0.0092    0.0500    0.1000    0.1503");
  const tests::AnsiScreen& page2 = console.screens().at(Start("").size() + 5);
  EXPECT_EQ(page2.TrimmedRow(7), std::string(20, ' ') + " 2  120.00   11.000   -3.000    50.000");
}

TEST_F(RoutineRun, TypedAngularVelocityMustBePositive) {
  // The typed counterpart of a hand-over file with one position: sizes, direction and count,
  // weights, five moments of inertia, then the position. Near the end "0" is refused as angular
  // velocity and "10" takes its place, so one extra line is used there.
  const Script typed = {"1",      "-0.3",    "0.05", "0.5", "0.1", "0.6", "0.3", "0.3", "0.15", "N",
                        "1",      "1",       "N",    "3",   "3",   "18",  "9",   "6",   "N",    "0.00034",
                        "0.0734", "0.00917", "0.05", "0.1", "N",   "N",   "",    "0",   "N",    "0",
                        "10",     "N",       "0",    "N",   "100", "N",   "N",   "N"};
  SnapshotConsole console(Join({Start("b:\\r.dat"), typed}));
  EXPECT_EQ(RunOn(console, [] { forces34::sila3(); }), -1);
  EXPECT_EQ(console.linesLeft(), 0u);
  const std::string refusal = "OM должно быть больше нуля ! исправьте, пожалуйста, ошибку и повторите ввод";
  // The refusal is looked for in the whole output, since it need not be on the screen any more
  // when the run ends.
  EXPECT_NE(console.OutputUtf8().find(refusal), std::string::npos);
  EXPECT_NE(ReadFile("r.dat").find("   10.000"), std::string::npos);
  // Every weight is asked at column 48, G4 and G5 too (typed lines 16, 17).
  for (int k = 1; k <= 5; ++k) {
    const tests::AnsiScreen& asking = console.screens().at(Start("b:\\r.dat").size() + 12 + k);
    EXPECT_TRUE(forces_test::ShowsAt(asking, 10 + 2 * k, 48, "G" + std::to_string(k) + " = ")) << "G" << k;
  }
}

TEST_F(RoutineRun, ReportThatCannotBeCreatedEndsWithStatus1) {
  // The directory "no" doesn't exist in dir_. The script stops after the choice of the source, so
  // the report must be opened before any data are typed; otherwise the routine would ask for a
  // line that isn't there.
  SnapshotConsole console(Join({Start("b:\\no\\r.dat"), {"1"}}));
  // The routine ends the program here instead of returning; RunOn catches that and hands back the
  // status 1.
  EXPECT_EQ(RunOn(console, [] { forces34::sila3(); }), 1);
  EXPECT_TRUE(forces_test::ShowsAt(console.Now(), 21, 2,
                                   "Не удается создать файл  b:\\no\\r.dat  для сохранения результатов !"));
  EXPECT_TRUE(forces_test::ShowsAt(console.Now(), 22, 2, "(No such file or directory)"));
}

TEST_F(RoutineRun, LeavingAtTheTitleSaysGoodbye) {
  SnapshotConsole console({"N"});
  EXPECT_EQ(RunOn(console, [] { forces34::sila4(); }), -1);
  const tests::AnsiScreen screen = console.Now();
  EXPECT_TRUE(forces_test::ShowsAt(screen, 2, 21, "СИЛОВОЙ РАСЧЕТ РЫЧАЖНОГО МЕХАНИЗМА No. 4"));
  EXPECT_TRUE(forces_test::ShowsAt(screen, 21, 22, "* * * РАСЧЕТ  ОКОНЧЕН,  СПАСИБО! * * *"));
}

// Same layout as HandOverNo3 with the numbers of the other mechanism and a single position. The
// block holds 30, 40, 20, -5 and page 2 shows 30.00, 20.000, -5.000, 40.000, because the load
// comes second in the file and last on the screen.
TEST_F(RoutineRun, DataShownFromTheFileOfNo4) {
  std::string header;
  for (float v : {0.05f, 0.1f, 0.1f, 0.1f, 0.2f, 0.1f, 0.5f, 0.25f}) header += Item(v);
  header += Item(1) + IntItem(1);
  for (float v : {10.0f, 3.0f, 6.0f, 15.0f, 15.0f}) header += Item(v);
  for (float v : {0.02f, 0.002446f, 0.03823f, 0.05f, 0.1f, 0.1802f}) header += Item(v);
  WriteFile("d4.fpd", "\x4B" + Block(header) + Block(Item(30) + Item(40) + Item(20) + Item(-5)));
  Script lines = {"Y", "b:\\r4.dat", "15", ""};
  for (const forces::PairQuizItem& item : forces34::Sila4().Texts().pairs) {
    lines.emplace_back(item.answer);
  }
  Append(lines, {"", "2", "b:\\d4.fpd", "Y", "", "N", "N", "", "N"});
  SnapshotConsole console(lines);
  EXPECT_EQ(RunOn(console, [] { forces34::sila4(); }), -1);
  EXPECT_EQ(console.linesLeft(), 0u);
  // Counted from the end: the last five lines are the Enter after page 1, "N", "N", Enter and "N".
  // With 20 lines this is index 15, and page 2 is the next one.
  const std::size_t page1 = lines.size() - 5;  // the Enter after page 1
  const tests::AnsiScreen& p1 = console.screens().at(page1);
  EXPECT_EQ(p1.TrimmedRow(2), std::string(23, ' ') + "PAЗMEPЫ MEXAHИЗMA No. 4 (метры):");
  EXPECT_EQ(p1.TrimmedRow(3), std::string(12, ' ') + "XC     YC     YD     AS1    CB     CS3    BD     BS4");
  EXPECT_EQ(p1.TrimmedRow(11), std::string(20, ' ') + "G1       G2       G3       G4       G5");
  EXPECT_EQ(p1.TrimmedRow(12), std::string(16, ' ') + "  10.000    3.000    6.000   15.000   15.000");
  EXPECT_EQ(p1.TrimmedRow(14), std::string(19, ' ') + "ИНЕРЦИОННЫЕ ПАРАМЕТРЫ МЕХАНИЗМА (кг.м^2)");
  EXPECT_EQ(p1.TrimmedRow(15), std::string(13, ' ') + "JS1       JS3       JS4      JR        JM        J0");
  EXPECT_TRUE(forces_test::ShowsAt(p1, 23, 26, "для продолжения нажмите Enter"));
  const tests::AnsiScreen& p2 = console.screens().at(page1 + 1);
  EXPECT_EQ(p2.TrimmedRow(2),
            std::string(8, ' ') + "ЗАКОН ДВИЖЕНИЯ ВХОДНОГО ЗВЕНА И СИЛА ПОЛЕЗНОГО СОПРОТИВЛЕНИЯ:");
  EXPECT_EQ(p2.TrimmedRow(4), std::string(20, ' ') + "No.   FI       OM       EP       PC");
  EXPECT_EQ(p2.TrimmedRow(5), std::string(21, ' ') + "-   град.    рад/с   рад/с^2     Н");
  EXPECT_EQ(p2.TrimmedRow(6), std::string(20, ' ') + " 1   30.00   20.000   -5.000    40.000");
  EXPECT_TRUE(
      forces_test::ShowsAt(p2, 21, 10, "Вывод исходных данных закончен. Хотите его повторить? (Y/N)"));
}

// The same data file is used for both runs, so the reports must agree byte for byte; anything
// carried over from the first run into the second would show as a difference.
TEST_F(RoutineRun, StartingAgainAsksForANewReportAndTheTestAgain) {
  WriteFile("d.fpd", HandOverNo3(1, {{0, 50, 10, 2}, {120, 50, 11, -3}}));
  const Script fromFile = {"2", "b:\\d.fpd", "N", "N", ""};
  SnapshotConsole console(
      Join({Start("b:\\one.dat"), fromFile, {"Y"}, Start("b:\\two.dat"), fromFile, {"N"}}));
  EXPECT_EQ(RunOn(console, [] { forces34::sila3(); }), -1);
  EXPECT_EQ(console.linesLeft(), 0u);
  // Checked first, because two missing reports would both read as empty and compare equal.
  EXPECT_FALSE(ReadFile("one.dat").empty());
  EXPECT_EQ(ReadFile("one.dat"), ReadFile("two.dat"));
  // The second run's test: question 1 on its screen again.
  const tests::AnsiScreen& test2 = console.screens().at(Start("").size() + fromFile.size() + 3);
  EXPECT_TRUE(forces_test::ShowsAt(test2, 4, 6,
                                   "Вопрос 1)     Укажите общее число неизвестных, подлежащих определению"));
}

}  // namespace
