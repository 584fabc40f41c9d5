#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "dos.h"
#include "fixture.h"
#include "headless.h"
#include "keyscript.h"
#include "mouse_driver.h"

namespace pc {
namespace {

KeyScript Parse(const std::string& text) {
  KeyScript s;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(text, s, error)) << error;
  return s;
}

TEST(KeyScriptParse, ItemsWaitsAndComments) {
  KeyScript s = Parse("# a comment\n\nEnter\nwait:2\nwait:0.5\ntext:Ab я\r\nsnap\nwait:3\n");
  ASSERT_EQ(s.items.size(), 3u);
  EXPECT_EQ(s.items[0].kind, ScriptItem::Kind::Key);
  EXPECT_EQ(s.items[0].keys, std::vector<std::uint16_t>{0x1C0D});
  EXPECT_EQ(s.items[1].kind, ScriptItem::Kind::Text);
  EXPECT_EQ(s.items[1].waitMs, 2500);
  EXPECT_EQ(s.items[1].keys, (std::vector<std::uint16_t>{0x1E41, 0x3062, 0x3920, 0x2CEF}));
  EXPECT_EQ(s.items[2].kind, ScriptItem::Kind::Snap);
  EXPECT_EQ(s.trailingWaitMs, 3000);
}

TEST(KeyScriptParse, BadLinesAreNamed) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"Enter\nEnterr", "line 2: unknown key name \"Enterr\""},
      {"wait:soon", "line 1: \"wait:soon\" needs a number of seconds"},
      {"wait:-1", "needs a number of seconds"},
      {"text:5 €", "has no key"},
  };
  for (const Case& c : cases) {
    KeyScript s;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.script, s, error)) << c.script;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// The timeline alone, with the clock in the test's hand.
struct Timeline {
  explicit Timeline(const std::string& script) : t(Parse(script), 0) {}
  // Runs what is due at `now`; returns the keys pushed and counts snaps.
  std::vector<std::uint16_t> At(std::int64_t now) {
    std::vector<std::uint16_t> keys;
    t.RunDue(
        now,
        [&](std::uint16_t k) {
          keys.push_back(k);
          return true;
        },
        [&] { ++snaps; });
    return keys;
  }
  KeyTimeline t;
  int snaps = 0;
};

TEST(KeyTimeline, EachItemComesAReactionTimeAfterThePreviousWasTaken) {
  Timeline tl("Enter\nwait:2\nEsc");
  EXPECT_EQ(tl.t.NextTime(), 100);
  EXPECT_TRUE(tl.At(99).empty());
  EXPECT_EQ(tl.At(100), std::vector<std::uint16_t>{0x1C0D});
  EXPECT_EQ(tl.t.NextTime(), std::nullopt);  // nothing more until Enter is taken
  EXPECT_TRUE(tl.At(5000).empty());
  tl.t.KeyTaken(5000);
  EXPECT_EQ(tl.t.NextTime(), 5000 + 100 + 2000);
  EXPECT_EQ(tl.At(7100), std::vector<std::uint16_t>{0x011B});
  EXPECT_FALSE(tl.t.RunOut());
  tl.t.KeyTaken(7200);
  EXPECT_TRUE(tl.t.RunOut());
  EXPECT_EQ(tl.t.runOutTime(), 7200);
}

TEST(KeyTimeline, TextCharactersFollowAsSoonAsTheyAreTaken) {
  Timeline tl("text:ab\nEnter");
  EXPECT_EQ(tl.At(100), std::vector<std::uint16_t>{0x1E61});
  tl.t.KeyTaken(130);
  EXPECT_EQ(tl.t.NextTime(), 130);
  EXPECT_EQ(tl.At(130), std::vector<std::uint16_t>{0x3062});
  tl.t.KeyTaken(140);
  EXPECT_EQ(tl.t.NextTime(), 240);
}

TEST(KeyTimeline, SnapsHappenOnTheirOwnAndTrailingWaitsDelayTheRunOut) {
  Timeline tl("snap\nsnap\nwait:1");
  EXPECT_EQ(tl.t.NextTime(), 100);
  tl.At(150);
  EXPECT_EQ(tl.snaps, 1);
  EXPECT_EQ(tl.t.NextTime(), 200);
  tl.At(200);
  EXPECT_EQ(tl.snaps, 2);
  EXPECT_TRUE(tl.t.RunOut());
  EXPECT_EQ(tl.t.runOutTime(), 1200);
}

TEST(KeyTimeline, AnEmptyScriptHasRunOutAtTheStart) {
  KeyTimeline t(KeyScript{}, 500);
  EXPECT_TRUE(t.RunOut());
  EXPECT_EQ(t.runOutTime(), 500);
}

// The headless front end on a machine: the program's waits move the clock.
class HeadlessClockTest : public MachineTest {
 protected:
  void Use(const std::string& script) {
    start = m.clock().NowMs();
    m.SetFrontend(std::make_unique<HeadlessFrontend>(Parse(script), "", start));
  }
  std::int64_t Elapsed() { return m.clock().NowMs() - start; }
  std::int64_t start = 0;
};

TEST_F(HeadlessClockTest, EveryPollThatFindsNothingIsOneMillisecond) {
  Use("wait:1\nEnter");
  int polls = 0;
  while (Call(0x16, 0x0100).zero()) ++polls;
  EXPECT_EQ(polls, 1100);  // polls at 0..1099 ms find nothing
  EXPECT_EQ(Elapsed(), 1100);
  EXPECT_EQ(Call(0x16, 0x0100).ax, 0x1C0D);  // a waiting key costs no time
  EXPECT_EQ(Elapsed(), 1100);
}

TEST_F(HeadlessClockTest, ABlockingReadJumpsToTheNextKey) {
  Use("wait:5\nF1\nwait:0.25\nF2");
  EXPECT_EQ(Call(0x16, 0x0000).ax, 0x3B00);
  EXPECT_EQ(Elapsed(), 5100);
  m.Sleep(40);  // a pause counts toward the reaction time
  EXPECT_EQ(Call(0x16, 0x0000).ax, 0x3C00);
  EXPECT_EQ(Elapsed(), 5100 + 100 + 250);
  m.Sleep(2000);
  EXPECT_EQ(Elapsed(), 5100 + 100 + 250 + 2000);
}

TEST_F(HeadlessClockTest, KeysTypedDuringAPauseWaitInTheBuffer) {
  Use("Esc");
  m.Sleep(1000);
  EXPECT_EQ(Elapsed(), 1000);
  EXPECT_TRUE(m.KeyWaiting());
  EXPECT_EQ(Call(0x16, 0x0000).ax, 0x011B);
  EXPECT_EQ(Elapsed(), 1000);
}

TEST_F(HeadlessClockTest, TicksAndDosTimeFollowTheVirtualClock) {
  Use("wait:60\nEnter");
  auto ticks = [&] {
    Regs r = Call(0x1A, 0x0000);
    return std::uint32_t(r.cx) << 16 | r.dx;
  };
  std::uint32_t before = ticks();
  Call(0x16, 0x0000);
  std::uint32_t after = ticks();
  EXPECT_NEAR(double(after - before), 60.1 * 1193180.0 / 65536.0, 1.0);
  Regs t = Call(0x21, 0x2C00);
  EXPECT_EQ(t.ch(), 10);
  EXPECT_EQ(t.cl(), 1);
  EXPECT_EQ(t.dh(), 0);
  EXPECT_EQ(t.dl(), 10);
  Regs d = Call(0x21, 0x2A00);
  EXPECT_EQ(d.cx, 2026);
  EXPECT_EQ(d.dh(), 1);
  EXPECT_EQ(d.dl(), 15);
  EXPECT_EQ(d.al(), 4);  // a Thursday
}

// The count of the timer's 1193180 / 65536 ticks a second, read after every
// poll of the keyboard, through a second that ends at midnight and the next.
TEST_F(HeadlessClockTest, TheTickCountFollowsEachPollAndStartsAgainAtMidnight) {
  const std::int64_t midnight = 20470 * Clock::kMsPerDay;
  m.clock().UseVirtualTime(midnight - 1000);
  Use("wait:5\nEnter");
  Call(0x1A, 0x0000);  // the day the clock was set to is the count's day
  int midnightFlags = 0;
  for (std::int64_t ms = -1000; ms < 1000; ++ms) {
    Regs t = Call(0x1A, 0x0000);
    const std::uint32_t ticks = std::uint32_t(t.cx) << 16 | t.dx;
    const std::int64_t intoDay = ms < 0 ? Clock::kMsPerDay + ms : ms;
    ASSERT_EQ(ticks, std::uint32_t(intoDay * 1193180 / 65536 / 1000)) << "at " << ms << " ms";
    midnightFlags += t.al();
    if (ms == 0) {
      EXPECT_EQ(t.al(), 1);
    }
    ASSERT_TRUE(Call(0x16, 0x0100).zero());
  }
  EXPECT_EQ(midnightFlags, 1);
  Regs t = Call(0x1A, 0x0000);
  EXPECT_EQ(t.dx, 18);  // 18.2 ticks a second
}

// A program that only reads the time of day between two looks at the tick
// count still finds the clock's count at 0040:006C however it reads it, and
// the change of the day once, after midnight.
TEST_F(HeadlessClockTest, TheTickCountIsTheClocksWhereverItIsRead) {
  const std::int64_t midnight = 20470 * Clock::kMsPerDay;
  m.clock().UseVirtualTime(midnight - 300);
  Call(0x1A, 0x0000);  // the day the clock was set to is the count's day
  const std::function<std::uint32_t()> readers[] = {
      [&] { return std::uint32_t(m.ReadWord(kBiosDataSeg, 0x6E)) << 16 | m.ReadWord(kBiosDataSeg, 0x6C); },
      [&] {
        std::uint8_t b[4];
        m.ReadBytes(kBiosDataSeg, 0x6C, b, 4);
        return std::uint32_t(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24);
      },
      [&] {
        std::uint32_t ticks = 0;
        for (int i = 3; i >= 0; --i) ticks = ticks << 8 | m.ReadByte(kBiosDataSeg, std::uint16_t(0x6C + i));
        return ticks;
      },
  };
  for (std::int64_t ms = -300; ms < 300; ++ms) {
    DosGetTime();
    m.clock().Advance(1);
    const std::int64_t intoDay = ms + 1 < 0 ? Clock::kMsPerDay + ms + 1 : ms + 1;
    ASSERT_EQ(readers[(ms + 300) % 3](), std::uint32_t(intoDay * 1193180 / 65536 / 1000)) << "at " << ms + 1;
  }
  EXPECT_EQ(Call(0x1A, 0x0000).al(), 1);
  EXPECT_EQ(Call(0x1A, 0x0000).al(), 0);
}

// Most headless polls are done by the machine itself, without the front
// end's Poll (Frontend::quietPollsUntil); the status call of the keyboard
// interrupt always asks the front end. Both must find each key at the time
// the script's timeline gives it (100 ms after the previous item was taken,
// plus its waits; the characters of a text at once), hold the mouse button
// of a click for its 100 ms, and keep the same clock and tick count.
class QuietPollsTest : public ::testing::Test {
 protected:
  static void Start(Machine& machine, const std::string& script) {
    Settings s;
    s.strict = true;
    ParseClockSetting("2026-01-15T23:59:59", s.clockStart);  // the polls run over midnight
    machine.PowerOn(s);
    machine.SetFrontend(std::make_unique<HeadlessFrontend>(Parse(script), "", s.clockStart));
  }
  // A poll of the keyboard's status through KeyStatus or through the
  // interrupt; a key found is taken, as a program would.
  static std::optional<std::uint16_t> Poll(Machine& machine, bool quick) {
    std::uint16_t word = 0;
    Regs r;
    r.ax = 0x0100;
    const bool found = quick ? machine.KeyStatus(0x01, word) : (machine.Interrupt(0x16, r), !r.zero());
    if (!found) return std::nullopt;
    Regs take;
    machine.Interrupt(0x16, take);
    return quick ? word : r.ax;
  }
  static std::uint32_t Ticks(Machine& machine) {
    return std::uint32_t(machine.ReadWord(kBiosDataSeg, 0x6E)) << 16 | machine.ReadWord(kBiosDataSeg, 0x6C);
  }
  struct Found {
    std::int64_t ms;  // since the start, when the poll found it
    std::uint16_t word;
    bool operator==(const Found&) const = default;
  };
};

TEST_F(QuietPollsTest, GoAsTheScriptsTimeline) {
  struct Case {
    const char* script;
    std::vector<Found> keys;
    std::int64_t pressFrom = -1, pressUntil = -1;  // the left button held
  };
  const Case cases[] = {
      {"Enter\nwait:10", {{100, 0x1C0D}}},
      {"wait:1\nF1\ntext:ab\nwait:0.05\nEsc\nwait:10",
       {{1100, 0x3B00}, {1200, 0x1E61}, {1200, 0x3062}, {1350, 0x011B}}},
      {"snap\nmouse:8,8\nclick:left\nwait:0.3\nEnter\nwait:10", {{800, 0x1C0D}}, 300, 400},
      {"wait:10", {}},
  };
  for (const Case& c : cases) {
    Machine quick, general;
    Start(quick, c.script);
    Start(general, c.script);
    const std::int64_t start = quick.clock().NowMs();
    std::vector<Found> foundQuick, foundGeneral;
    for (int poll = 0; poll < 3000; ++poll) {
      const std::int64_t ms = quick.clock().NowMs() - start;
      if (auto word = Poll(quick, true)) foundQuick.push_back({ms, *word});
      if (auto word = Poll(general, false)) foundGeneral.push_back({ms, *word});
      ASSERT_EQ(quick.clock().NowMs(), general.clock().NowMs()) << c.script << ", poll " << poll;
      ASSERT_EQ(Ticks(quick), Ticks(general)) << c.script << ", poll " << poll;
      ASSERT_EQ(quick.ReadByte(kBiosDataSeg, 0x70), general.ReadByte(kBiosDataSeg, 0x70));
      const bool held = ms >= c.pressFrom && ms < c.pressUntil;
      ASSERT_EQ(quick.mouse().buttons, held ? 1 : 0) << c.script << " at " << ms << " ms";
      ASSERT_EQ(general.mouse().buttons, held ? 1 : 0) << c.script << " at " << ms << " ms";
    }
    EXPECT_EQ(foundQuick, c.keys) << c.script;
    EXPECT_EQ(foundGeneral, c.keys) << c.script;
    EXPECT_EQ(quick.ReadByte(kBiosDataSeg, 0x70), 1);  // midnight passed
  }
}

// After the script ran out both end the run at the same poll: the one
// that would let the clock reach one more second.
TEST_F(QuietPollsTest, EndTheRunOneSecondAfterTheLastKey) {
  for (bool quick : {true, false}) {
    EXPECT_EXIT(
        {
          Machine machine;
          Start(machine, "wait:0.5\nEnter");
          const std::int64_t start = machine.clock().NowMs();
          for (int poll = 0; poll < 5000; ++poll) {
            std::fprintf(stderr, "poll at %lld\n", static_cast<long long>(machine.clock().NowMs() - start));
            Poll(machine, quick);
          }
          std::exit(1);  // the run did not end
        },
        ::testing::ExitedWithCode(kScriptRunOutExitCode), "poll at 1599\n$")
        << (quick ? "KeyStatus" : "interrupt");
  }
}

}  // namespace
}  // namespace pc
