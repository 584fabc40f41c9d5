// The file-name prompt and the yes/no question against a scripted console,
// their screens read back through the ANSI screen model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi_screen.h"
#include "calclib.h"
#include "console.h"
#include "cp866.h"
#include "screen_text.h"

namespace {

// Checks the file-name prompt and the yes/no question by what they return, how many typed lines
// they consume, the bells they ring and the bytes they write. The cases go through Run, which
// installs a scripted console for one call; left_ and output_ then describe the latest completed
// Run only.
class Prompt : public ::testing::Test {
 protected:
  void SetUp() override { calclib::PliFirstOutput() = 0; }

  // Runs `ask` with the typed lines installed; the screen at the end.
  template <typename Ask>
  tests::AnsiScreen Run(const std::vector<std::string>& lines, Ask ask) {
    calclib::ScriptedConsole console(lines);
    // Declared after the console, so it is destroyed first and does not outlive the console it
    // refers to.
    calclib::ConsoleScope scope(console);
    ask();
    left_ = console.linesLeft();
    // Copied out because the console is gone once Run returns.
    output_ = console.output();
    tests::AnsiScreen screen;
    screen.FeedCp866(output_);
    return screen;
  }

  std::size_t left_ = 0;
  std::string output_;
};

TEST_F(Prompt, AFileNameIsTrimmedAndKeptAsTyped) {
  std::string name;
  const auto screen = Run({"  b:\\Kin1.dat   "}, [&] { name = calcprog::AskFileName(11, 35); });
  EXPECT_EQ(name, "b:\\Kin1.dat");
  EXPECT_EQ(screen.BellCount(), 0);
}

TEST_F(Prompt, CyrillicNamesComeBackAsCp866) {
  std::string name;
  Run({"b:\\отчет.dat"}, [&] { name = calcprog::AskFileName(6, 35); });
  // The line is typed in UTF-8 but comes back in CP866, so the expected name is converted too.
  EXPECT_EQ(name, cp866::Text("b:\\отчет.dat"));
}

TEST_F(Prompt, AnEmptyLineIsAnInputErrorAndAskedAgain) {
  std::string name;
  const auto screen = Run({"", "    ", "b:\\r.dat"}, [&] { name = calcprog::AskFileName(24, 35); });
  EXPECT_EQ(name, "b:\\r.dat");
  EXPECT_EQ(left_, 0u);
  EXPECT_EQ(screen.BellCount(), 2) << "one input error per empty line";
  // The message mixes Latin and Cyrillic look-alike letters; retyped in one alphabet it would give
  // other CP866 bytes and not be found.
  EXPECT_NE(output_.find(cp866::Text(" - OШИБKA BBOДA - ")), std::string::npos);
}

TEST_F(Prompt, TheAuthorsLineShowsTheirScreenAndAsksAgainWithoutAnError) {
  std::string name;
  const auto screen = Run({"$", "b:\\r.dat"}, [&] { name = calcprog::AskFileName(6, 35); });
  EXPECT_EQ(name, "b:\\r.dat");
  EXPECT_EQ(screen.BellCount(), 0);
  EXPECT_EQ(output_.find(cp866::Text(" - OШИБKA BBOДA - ")), std::string::npos);
}

TEST_F(Prompt, ThirteenCharactersAreTheMost) {
  std::string name;
  // The first name has 3 + 10 = 13 characters. The second, with 14, is read only if the first is
  // refused.
  const auto screen =
      Run({"b:\\abcdefghij", "b:\\abcdefghi.d"}, [&] { name = calcprog::AskFileName(12, 35); });
  EXPECT_EQ(name, "b:\\abcdefghij") << "13 characters are accepted";

  const auto refused = Run({"b:\\abcdefghi.d", "b:\\short.d"}, [&] { name = calcprog::AskFileName(12, 35); });
  EXPECT_EQ(name, "b:\\short.d");
  EXPECT_EQ(refused.BellCount(), 1);
  EXPECT_NE(output_.find(cp866::Text("ДOПУCTИMO HE БOЛEE")), std::string::npos);
}

TEST_F(Prompt, EndOfInputEndsTheProgram) {
  // The exception leaves Run before left_ and output_ are set.
  EXPECT_THROW(Run({}, [] { calcprog::AskFileName(6, 35); }), calclib::ProgramEnded);
}

TEST_F(Prompt, YesOrNo) {
  struct Case {
    const char* typed;
    bool yes;
  };
  for (const Case& c : {Case{"Y", true}, Case{"y", true}, Case{"N", false}, Case{"n", false}}) {
    // Starts as the wrong answer, so a result that was not assigned fails.
    bool yes = !c.yes;
    Run({c.typed}, [&] { yes = calcprog::AskYes("Будете корректировать? (Y/N) ", 20, 14); });
    EXPECT_EQ(yes, c.yes) << c.typed;
  }
  bool yes = false;
  const auto screen = Run({"X", "Y"}, [&] { yes = calcprog::AskYes("Да? ", 20, 14); });
  EXPECT_TRUE(yes) << "a reply outside the list is asked again";
  EXPECT_EQ(left_, 0u);
  EXPECT_EQ(screen.Text(20, 14, 4), "Да? ");
}

}  // namespace
