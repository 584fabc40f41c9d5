// Runs pc_demo headless and reads its screens back through the screen-file
// reader of the test support code.
#include <gtest/gtest.h>

#include <cstdlib>

#include "headless.h"

namespace {

// Runs PC_DEMO with the given key script, arguments and environment. Empty defaults let a test
// name only what it varies, and the Result brings back exit code, snaps, final screen and stderr
// text together.
headless::Result RunDemo(const std::string& keys, std::vector<std::string> args = {},
                         std::map<std::string, std::string> env = {}) {
  headless::Options o;
  o.keys = keys;
  o.args = std::move(args);
  o.env = std::move(env);
  return headless::Run(PC_DEMO, o);
}

TEST(HeadlessRun, SnapsAndTheFinalScreenHoldTextAndAttributes) {
  // The snap is taken before Enter is pressed, so the line the demo prints for key 1C0D is missing
  // from the snap and present on the final screen. The argument 5 comes back as the exit code.
  headless::Result r = RunDemo("snap\nEnter", {"5"});
  EXPECT_EQ(r.exitCode, 5);
  ASSERT_EQ(r.snaps.size(), 1u);
  ASSERT_TRUE(r.final);
  const headless::Screen& s = r.snaps[0];
  EXPECT_EQ(s.title, "--- snap 1 ---");
  EXPECT_EQ(s.Trimmed(0), "pc_demo: line one through DOS");
  EXPECT_EQ(s.Trimmed(1), "pc_demo: строка два через BIOS");
  EXPECT_EQ(s.Trimmed(3), "pc_demo: yellow on blue");
  EXPECT_EQ(s.Attr(3, 0), 0x1E);
  // The text is 23 characters long and fills columns 0 to 22. Column 23 must be back at 07, which
  // shows that the colour ends with the text.
  EXPECT_EQ(s.Attr(3, 22), 0x1E);
  EXPECT_EQ(s.Attr(3, 23), 0x07);
  EXPECT_EQ(s.Trimmed(5), "Press a key...");
  EXPECT_FALSE(s.Contains("key 1C0D"));
  EXPECT_TRUE(r.final->Contains("key 1C0D"));
}

TEST(HeadlessRun, ABlockingReadAfterTheScriptEndsTheRunWith125) {
  // An empty script has nothing left to deliver, so a read that waits for a key could never
  // return. The run is ended with 125 instead, and the prompt still on the final screen shows
  // where it stopped.
  headless::Result r = RunDemo("");
  EXPECT_EQ(r.exitCode, 125);
  ASSERT_TRUE(r.final);
  EXPECT_EQ(r.final->Trimmed(5), "Press a key...");
}

TEST(HeadlessRun, OneMoreSecondOfPollingAfterTheScriptEndsTheRunWith125) {
  // The snap is due 2000 ms of wait plus 100 ms of reaction time after the start, at 2100 ms, and
  // the second of grace counts from there.
  headless::Result r = RunDemo("wait:2\nsnap", {"poll"});
  EXPECT_EQ(r.exitCode, 125);
  ASSERT_TRUE(r.final);
  // The last poll that found nothing came one second after the snap at
  // 10:00:02.100, less the millisecond of the poll that ended the run.
  const std::int64_t ms = (10 * 3600 + 3) * 1000 + 100 - 1;
  // The product needs 64 bits: 36003099 ms times 1193180 is about 4.3e13. Dividing by 65536 and
  // then by 1000 rounds down to 655489 ticks.
  const std::int64_t ticks = ms * 1193180 / 65536 / 1000;
  EXPECT_EQ(r.final->Trimmed(10), "ticks " + std::to_string(ticks));
}

TEST(HeadlessRun, KeysArriveOnTheScriptTimeline) {
  // The two characters of the text share 2.10 s, because the second follows as soon as the first
  // is taken. F10 then comes 100 ms of reaction time plus 500 ms of wait later, at 2.70, and the
  // last two keys follow at steps of 100 ms.
  headless::Result r =
      RunDemo("wait:2\ntext:Hя\nwait:0.5\nF10\nCtrl-C\nEsc", {"keys"}, {{"PC_CLOCK", "2025-09-01T08:30:00"}});
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_TRUE(r.final);
  EXPECT_EQ(r.final->Trimmed(6), "key 2348 at 08:30:02.10");
  EXPECT_EQ(r.final->Trimmed(7), "key 2CEF at 08:30:02.10");
  EXPECT_EQ(r.final->Trimmed(8), "key 4400 at 08:30:02.70");
  EXPECT_EQ(r.final->Trimmed(9), "key 2E03 at 08:30:02.80");
  EXPECT_EQ(r.final->Trimmed(10), "key 011B at 08:30:02.90");
}

TEST(HeadlessRun, SettingsOfTheTestProcessDoNotReachTheRun) {
  setenv("PC_CLOCK", "2031-05-05T05:05:05", 1);
  // This adapter name is refused with exit code 2 when it does reach a run, so the exit code 0
  // below shows that it was kept out.
  setenv("PC_ADAPTER", "ibm8514", 1);
  headless::Result r = RunDemo("Esc", {"keys"});
  // Both variables are removed before the first check, since a failing ASSERT leaves the test at
  // once and would let them leak into later tests.
  unsetenv("PC_CLOCK");
  unsetenv("PC_ADAPTER");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_TRUE(r.final);
  EXPECT_EQ(r.final->Trimmed(6), "key 011B at 10:00:00.10");  // the documented default clock
}

TEST(HeadlessRun, BadSettingsStopTheRunWithAMessage) {
  struct Case {
    std::string keys;
    std::map<std::string, std::string> env;
    std::string message;
  };
  const Case cases[] = {
      {"Enter\nPresss", {}, "PC_KEYS line 2: unknown key name \"Presss\""},
      {"Enter", {{"PC_CLOCK", "yesterday"}}, "PC_CLOCK must look like 2026-01-15T10:00:00"},
      {"Enter", {{"PC_ADAPTER", "ibm8514"}}, "PC_ADAPTER must be vga, ega, cga, hercules or mono"},
      {"Enter", {{"PC_SCREEN", "/nonexistent/dir/screen.txt"}}, "PC_SCREEN /nonexistent/dir/screen.txt"},
  };
  for (const Case& c : cases) {
    headless::Options o;
    o.keys = c.keys;
    o.env = c.env;
    headless::Result r = headless::Run(PC_DEMO, o);
    // A bad setting ends the run with 2, distinct from the 125 of a script that ran out. The
    // message is searched for as a part of stderr, so other text around it does no harm.
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
  }
}

TEST(HeadlessRun, AnUnemulatedAccessAbortsStrictRunsAfterTheFinalScreen) {
  headless::Result r = RunDemo("Enter", {"port"});
  // A process killed by a signal is reported as 128 plus the signal's number. The final screen has
  // to be there although the program never returned normally.
  EXPECT_EQ(r.exitCode, 128 + 6);  // SIGABRT
  EXPECT_NE(r.stderrText.find("pc: not emulated: input from port 060h"), std::string::npos) << r.stderrText;
  ASSERT_TRUE(r.final);
  EXPECT_TRUE(r.final->Contains("key 1C0D"));

  // With PC_STRICT at 0 the same port access is only reported, marked as ignored, and the demo
  // goes on to a normal exit.
  r = RunDemo("Enter", {"port"}, {{"PC_STRICT", "0"}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.stderrText.find("pc: not emulated (ignored): input from port 060h"), std::string::npos);
}

TEST(HeadlessRun, ACrashStillLeavesTheFinalScreen) {
  headless::Result r = RunDemo("Enter", {"crash"});
  EXPECT_EQ(r.exitCode, 128 + 11);  // SIGSEGV
  ASSERT_TRUE(r.final);
  EXPECT_TRUE(r.final->Contains("key 1C0D"));
  // The script has no snap line, so the screen saved at the crash must count as the final one and
  // not as a snap.
  EXPECT_TRUE(r.snaps.empty());
}

TEST(HeadlessRun, TheScreenFileReaderRefusesBrokenFiles) {
  std::vector<headless::Screen> screens;
  EXPECT_TRUE(headless::ParseScreenFile("", screens));
  EXPECT_TRUE(screens.empty());
  EXPECT_FALSE(headless::ParseScreenFile("--- snap 1 ---\nshort\n", screens));
  std::string block = "--- final ---\n";
  // A block is a title, 25 rows of 80 characters and 25 rows of 160 hex digits, two for the
  // attribute of each cell.
  for (int i = 0; i < 25; ++i) block += std::string(80, 'x') + "\n";
  for (int i = 0; i < 25; ++i) block += std::string(160, '0') + "\n";
  EXPECT_TRUE(headless::ParseScreenFile(block, screens));
  // Cutting two characters drops the last digit and its newline. The G put in their place keeps
  // the row 160 long, so the refusal can come only from the bad digit.
  EXPECT_FALSE(headless::ParseScreenFile(block.substr(0, block.size() - 2) + "G\n", screens));
}

}  // namespace
