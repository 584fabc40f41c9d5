// Command frames played headless by verant: '&' commands start the test
// child (found along PATH, without regard to case, .EXE finding the bare
// name) with one argument and the pointer block published; the child
// changes variable A and the lesson branches on it. Other commands reach
// the interpreter that COMSPEC names, here a script that records what it got.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lesson_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace lesson_fixture;

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A section whose frame 1 runs `commands`, then frame 2 shows A and goes to
// frame 3 when A is above `threshold`, else to frame 4.
// A '\n' in `commands` goes on at the start of the next row.
std::string CommandSection(std::string commands, int threshold) {
  for (std::size_t at = commands.find('\n'); at != std::string::npos; at = commands.find('\n', at + 6))
    commands.replace(at, 1, "\n    |");
  return "section CMD\n"
         "  frame 1\n"
         "    mode 0\n"
         "    branch 255 2 : *\n"
         "    |  COMMAND-FRAME @KOMANDA@" +
         commands +
         "\n"
         "  frame 2\n"
         "    mode 0\n"
         "    branch 255 4 : *\n"
         "    |  A IS @#A@\n"
         "    |  @#E A>" +
         std::to_string(threshold) +
         " ->,3@\n"
         "  frame 3\n"
         "    mode 0\n"
         "    nobranch\n"
         "    |  A-WAS-CHANGED\n"
         "  frame 4\n"
         "    mode 0\n"
         "    nobranch\n"
         "    |  A-NOT-CHANGED\n";
}

class CommandFrame : public LessonFolder {
 protected:
  void SetUp() override {
    LessonFolder::SetUp();
    fs::create_directories(dir_ / "bin");
    fs::copy_file(TEST_CHILD, dir_ / "bin" / "calc");
    fs::copy_file(TEST_CHILD, dir_ / "bin" / "prog");
    // The interpreter: records its arguments, one line per call.
    std::ofstream script(dir_ / "bin" / "interp");
    script << "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$#\" \"$1\" \"$2\" >> INTERP.LOG\n";
    script.close();
    fs::permissions(dir_ / "bin" / "interp", fs::perms::owner_all);
  }

  headless::Result PlayCommands(const std::string& commands, int threshold) {
    BuildCourse(CommandSection(commands, threshold));
    std::map<std::string, std::string> env{
        {"PATH", "/nonexistent::" + (dir_ / "bin").string() + ":/usr/bin:/bin"},
        {"COMSPEC", (dir_ / "bin" / "interp").string()}};
    return Play({}, Register("CMD") + "snap\nEnter\nsnap\nEnter\n", env);
  }
  std::vector<std::string> ChildLog() { return Lines(dir_ / "CHILD.LOG"); }
  std::vector<std::string> InterpreterLog() { return Lines(dir_ / "INTERP.LOG"); }
};

TEST_F(CommandFrame, ProgramThenInterpreterCommandAndTheLessonSeesTheNewA) {
  headless::Result r = PlayCommands("&CALC 3;DIR", 3);
  const std::vector<std::string> child = ChildLog();
  ASSERT_EQ(child.size(), 1u) << r.stderrText;
  EXPECT_EQ(child[0].substr(0, child[0].find(" row1")), "argc=2 arg=[3] magic=55AA A=0");
  // The child read the command frame's text plane through the block.
  EXPECT_NE(child[0].find("row1=[  COMMAND-FRAME @KOMANDA@&CALC 3;DIR]"), std::string::npos) << child[0];
  const std::vector<std::string> interpreter = InterpreterLog();
  ASSERT_EQ(interpreter.size(), 1u);
  // The rest of the line's blanks belong to the command: 80 characters.
  EXPECT_EQ(interpreter[0], "2|-c|DIR" + std::string(77, ' '));
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_TRUE(r.snaps[0].Contains("A IS 4")) << r.snaps[0].Text();
  EXPECT_TRUE(r.snaps[1].Contains("A-WAS-CHANGED")) << r.snaps[1].Text();
}

struct ListCase {
  const char* name;
  const char* commands;
  std::vector<std::string> childArguments;  // each start's "argc=N arg=[...]"
  std::vector<std::string> interpreterCalls;
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.commands; }

class CommandLists : public CommandFrame, public ::testing::WithParamInterface<ListCase> {};

TEST_P(CommandLists, StartsAndCommands) {
  const ListCase& c = GetParam();
  headless::Result r = PlayCommands(c.commands, 100);
  std::vector<std::string> starts;
  for (const std::string& line : ChildLog()) starts.push_back(line.substr(0, line.find(" magic")));
  EXPECT_EQ(starts, c.childArguments) << r.stderrText;
  std::vector<std::string> calls;
  for (std::string line : InterpreterLog()) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    calls.push_back(line);
  }
  EXPECT_EQ(calls, c.interpreterCalls);
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_TRUE(r.snaps[1].Contains("A-NOT-CHANGED")) << "the lesson goes on";
}

INSTANTIATE_TEST_SUITE_P(
    Edges, CommandLists,
    ::testing::Values(
        ListCase{"OnlyTheFirstWordIsPassed", "&PROG A B", {"argc=2 arg=[A]"}, {}},
        ListCase{"NoArgumentIsAnEmptyOne", "&PROG", {"argc=2 arg=[]"}, {}},
        ListCase{
            "BlanksBeforeACommandAreSkipped", "   &prog.exe X;   ECHO", {"argc=2 arg=[X]"}, {"2|-c|ECHO"}},
        ListCase{"EmptyCommandGoesToTheInterpreter",
                 "&CALC 1;;&CALC 2",
                 {"argc=2 arg=[1]", "argc=2 arg=[2]"},
                 {"2|-c|"}},
        ListCase{"MissingProgramIsPassedOver", "&NOSUCH 1;&CALC 2", {"argc=2 arg=[2]"}, {}},
        ListCase{"ChildKilledBySignalAndNonZeroExit",
                 "&CALC SIGNAL;&CALC EXIT7;&CALC 5",
                 {"argc=2 arg=[SIGNAL]", "argc=2 arg=[EXIT7]", "argc=2 arg=[5]"},
                 {}},
        ListCase{"ProgramWithAFolderPartIsMappedThroughTheDrive", "&BIN\\CALC 9", {"argc=2 arg=[9]"}, {}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// After a start the mailbox is empty again: the interpreter, here the test
// child itself, finds no magic, though the memory is shared with it.
TEST_F(CommandFrame, MailboxIsEmptyAfterTheChild) {
  BuildCourse(CommandSection("&CALC 1;CHILD", 100));
  std::map<std::string, std::string> env{{"PATH", (dir_ / "bin").string() + ":/usr/bin:/bin"},
                                         {"COMSPEC", (dir_ / "bin" / "calc").string()}};
  headless::Result r = Play({}, Register("CMD") + "Enter\nEnter\n", env);
  const std::vector<std::string> child = ChildLog();
  ASSERT_EQ(child.size(), 2u) << r.stderrText;
  EXPECT_NE(child[0].find("magic=55AA"), std::string::npos) << child[0];
  EXPECT_EQ(child[1], "argc=3 arg=[-c] magic=0000");
}

// A command longer than 80 characters fills the buffer: its first 80 are
// run and the list ends there.
TEST_F(CommandFrame, CommandLongerThanEightyCharactersIsCutAndEndsTheList) {
  const std::string longCommand = "ECHO " + std::string(75, 'X');
  BuildCourse(CommandSection("\n" + longCommand + "\nXXXXX;&CALC 1", 100));
  std::map<std::string, std::string> env{{"PATH", (dir_ / "bin").string() + ":/usr/bin:/bin"},
                                         {"COMSPEC", (dir_ / "bin" / "interp").string()}};
  Play({}, Register("CMD") + "Enter\nEnter\n", env);
  EXPECT_EQ(InterpreterLog(), std::vector<std::string>{"2|-c|" + longCommand});
  EXPECT_TRUE(ChildLog().empty());
}

}  // namespace
