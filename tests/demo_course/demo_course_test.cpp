// The demo course as it is delivered (the built DEMO.VRX with its VERANT.SYS),
// played headless from a fresh copy: the lesson LINKS from frame 6 asks the
// numbers of links and pairs of the student's linkage, computes its degrees
// of freedom by Chebyshev's formula, prints the formula with the numbers and
// the result, shows the matching explanation and goes on to the frame for
// W = 1 or to the one for any other W.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "headless.h"

namespace fs = std::filesystem;

namespace {

struct Linkage {
  const char* name;
  int n, p5, p4;
};

void PrintTo(const Linkage& l, std::ostream* out) {
  *out << l.name << " (n = " << l.n << ", p5 = " << l.p5 << ", p4 = " << l.p4 << ")";
}

// The explanations of the computing frame, one of which the frame shows.
const char* const kExplanations[] = {
    "Одно входное звено задаёт движение всех остальных звеньев.",
    "Механизму нужно столько входных звеньев, сколько W.",
    "Звенья не могут двигаться: это ферма, а не механизм.",
};

// The explanation that belongs to a number of degrees of freedom.
int ExplanationOf(int w) { return w == 1 ? 0 : (w > 1 ? 1 : 2); }

// Registration at frame 6 of LINKS (section, start frame, surname, group).
const char* const kRegisterAtFrame6 =
    "Enter\ntext:LINKS\nEnter\ntext:6\nEnter\ntext:Петров\nEnter\ntext:ТМ-21\nEnter\n";

// The three numbers of a linkage, each typed on its frame.
std::string TypeLinkage(int n, int p5, int p4) {
  std::string keys;
  for (int number : {n, p5, p4}) keys += "text:" + std::to_string(number) + "\nEnter\n";
  return keys;
}

// A folder of its own with a fresh copy of the built course and its
// start-up file, removed afterwards.
class DemoFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = fs::temp_directory_path() / ("demo_course_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* file : {"DEMO.VRX", "VERANT.SYS"})
      fs::copy_file(fs::path(DEMO_COURSE) / file, dir_ / file);
  }
  void TearDown() override { fs::remove_all(dir_); }

  headless::Result Play(const std::string& keys) {
    headless::Options options;
    options.workDir = dir_.string();
    options.keys = keys;
    return headless::Run(VERANT, options);
  }

  fs::path dir_;
};

class DemoLinkage : public DemoFolder, public ::testing::WithParamInterface<Linkage> {};

// The computing frame (snap 0) and, after Enter, the frame the lesson went
// on to (snap 1).
TEST_P(DemoLinkage, ComputesPrintsAndBranchesOnW) {
  const Linkage& l = GetParam();
  const int w = 3 * l.n - 2 * l.p5 - l.p4;
  headless::Result r = Play(kRegisterAtFrame6 + TypeLinkage(l.n, l.p5, l.p4) + "snap\nEnter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText << (r.final ? r.final->Text() : "");

  const headless::Screen& computed = r.snaps[0];
  EXPECT_EQ(computed.Trimmed(1), "  Вопрос 4. Подвижность механизма по формуле Чебышева:") << computed.Text();
  EXPECT_EQ(computed.Trimmed(3), "   W = 3n - 2p5 - p4 = 3*" + std::to_string(l.n) + " - 2*" +
                                     std::to_string(l.p5) + " - " + std::to_string(l.p4))
      << computed.Text();
  EXPECT_EQ(computed.Trimmed(5), "  Подвижность механизма W = " + std::to_string(w)) << computed.Text();
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(computed.Contains(kExplanations[k]), k == ExplanationOf(w)) << k << "\n" << computed.Text();
  }
  EXPECT_FALSE(computed.Contains("П \"")) << "the script is not shown";
  EXPECT_FALSE(computed.Contains("@")) << "every markup token is expanded";

  const headless::Screen& next = r.snaps[1];
  if (w == 1) {
    EXPECT_EQ(next.Trimmed(1), "  W = 1: механизм работает от одного входного звена, как") << next.Text();
    EXPECT_TRUE(next.Contains("Урок окончен. Нажмите Enter."));
  } else {
    EXPECT_EQ(next.Trimmed(1),
              "  W = " + std::to_string(w) + ", а у механизмов курса W = 1. Проверьте число звеньев")
        << next.Text();
    EXPECT_TRUE(next.Contains("Нажмите Enter и наберите числа снова."));
  }
}

// A four-bar linkage, a five-bar one, a truss and a cam mechanism (one
// higher pair).
INSTANTIATE_TEST_SUITE_P(Linkages, DemoLinkage,
                         ::testing::Values(Linkage{"FourBar", 3, 4, 0}, Linkage{"FiveBar", 4, 5, 0},
                                           Linkage{"Truss", 2, 3, 0}, Linkage{"Cam", 2, 2, 1}),
                         [](const ::testing::TestParamInfo<Linkage>& info) {
                           return std::string(info.param.name);
                         });

// After a linkage with W other than 1 the lesson asks again, and the new
// numbers replace the old ones.
TEST_F(DemoFolder, AnotherLinkageAfterAWrongW) {
  headless::Result r = Play(kRegisterAtFrame6 + TypeLinkage(4, 5, 0) + "Enter\nEnter\nsnap\n" +
                            TypeLinkage(5, 7, 0) + "snap\nEnter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 3u) << r.stderrText;
  EXPECT_TRUE(r.snaps[0].Contains("Число подвижных звеньев n:")) << r.snaps[0].Text();
  EXPECT_EQ(r.snaps[1].Trimmed(3), "   W = 3n - 2p5 - p4 = 3*5 - 2*7 - 0") << r.snaps[1].Text();
  EXPECT_EQ(r.snaps[1].Trimmed(5), "  Подвижность механизма W = 1");
  EXPECT_TRUE(r.snaps[2].Contains("Урок окончен. Нажмите Enter.")) << r.snaps[2].Text();
}

// The computing frame has no service keys, so that a key like F1 cannot show
// it again without running its statements and script (its printed values
// would be blank): F1 goes on to the frame its W chooses, whose service keys
// work again.
TEST_F(DemoFolder, ServiceKeysOnTheComputingFrameKeepItsBranch) {
  headless::Result one = Play(kRegisterAtFrame6 + TypeLinkage(3, 4, 0) + "snap\nF1\nsnap\n");
  ASSERT_EQ(one.snaps.size(), 2u) << one.stderrText;
  // The frame says so: its keys do not show the results or the menu.
  EXPECT_TRUE(one.snaps[0].Contains("F1, F2 и F3 на этом кадре не действуют")) << one.snaps[0].Text();
  EXPECT_EQ(one.snaps[1].Trimmed(1), "  W = 1: механизм работает от одного входного звена, как")
      << one.snaps[1].Text();

  headless::Result two = Play(kRegisterAtFrame6 + TypeLinkage(4, 5, 0) + "F1\nsnap\nF1\nsnap\n");
  ASSERT_EQ(two.snaps.size(), 2u) << two.stderrText;
  EXPECT_TRUE(two.snaps[0].Contains("W = 2, а у механизмов курса W = 1.")) << two.snaps[0].Text();
  EXPECT_TRUE(two.snaps[1].Contains("РЕЗУЛЬТАТЫ РАБОТЫ")) << two.snaps[1].Text();
  EXPECT_TRUE(two.snaps[1].Contains("Оценка ответа:   принято")) << two.snaps[1].Text();
}

// The first frame's promise on wrong answers is the lesson's limit: two
// wrong answers in all are taken, the third ends the lesson, whichever
// questions they were given on.
TEST_F(DemoFolder, TheWrongAnswerLimitCountsTheWholeLesson) {
  const std::string toQuestion1 =
      "Enter\ntext:LINKS\nEnter\nEnter\ntext:Петров\nEnter\ntext:ТМ-21\nEnter\nsnap\nEnter\n";
  const std::string wrong = "text:балка\nEnter\nHome\nAlt-L\n";
  headless::Result r =
      Play(toQuestion1 + wrong + "text:стойка\nEnter\n" + wrong + "text:балка\nEnter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  EXPECT_TRUE(r.snaps[0].Contains("За весь урок можно дать не больше двух неверных ответов"))
      << r.snaps[0].Text();
  EXPECT_FALSE(r.snaps[0].Contains("На каждый вопрос")) << r.snaps[0].Text();
  EXPECT_TRUE(r.snaps[1].Contains("Слишком много неверных ответов.")) << r.snaps[1].Text();
}

// The list of sections shows the system section too; chosen, its first
// frame says what it is and leads back to the registration.
TEST_F(DemoFolder, TheSystemSectionChosenFromTheListSaysWhatItIs) {
  headless::Result r = Play(
      "Enter\nF2\nsnap\nDown\nF4\nEnter\nEnter\ntext:Петров\nEnter\ntext:ТМ-21\nEnter\nsnap\n"
      "Enter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 3u) << r.stderrText;
  EXPECT_TRUE(r.snaps[0].Contains("║ SYSTEM   ")) << r.snaps[0].Text();
  EXPECT_TRUE(r.snaps[1].Contains("экраны самой программы, урока в нём нет")) << r.snaps[1].Text();
  EXPECT_TRUE(r.snaps[1].Contains("выберите раздел LINKS или TEST")) << r.snaps[1].Text();
  EXPECT_TRUE(r.snaps[2].Contains("Обучающая программа: регистрация")) << r.snaps[2].Text();
}

}  // namespace
