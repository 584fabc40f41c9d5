#include <sys/mman.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "cp866.h"
#include "fixture.h"
#include "fonts.h"
#include "frontend.h"

namespace pc {
namespace {

using MachineMemoryTest = MachineTest;

std::string Tail(Machine& m) {
  std::string s;
  for (int i = 0; i < m.ReadByte(kPspSeg, 0x80); ++i) s += char(m.ReadByte(kPspSeg, std::uint16_t(0x81 + i)));
  return s;
}

TEST_F(MachineMemoryTest, CommandTailKeepsAtMost126CharactersAndEndsWithCr) {
  EXPECT_TRUE(m.SetCommandTail("A,B(3),C"));
  EXPECT_EQ(Tail(m), "A,B(3),C");
  EXPECT_EQ(m.ReadByte(kPspSeg, 0x81 + 8), 0x0D);
  EXPECT_TRUE(m.SetCommandTail(std::string(126, 'x')));
  EXPECT_EQ(m.ReadByte(kPspSeg, 0x80), 126);
  EXPECT_EQ(m.ReadByte(kPspSeg, 0xFF), 0x0D);
  EXPECT_FALSE(m.SetCommandTail(std::string(140, 'y')));
  EXPECT_EQ(Tail(m), std::string(126, 'y'));
  EXPECT_TRUE(m.SetCommandTail(""));
  EXPECT_EQ(m.ReadByte(kPspSeg, 0x80), 0);
  EXPECT_EQ(m.ReadByte(kPspSeg, 0x81), 0x0D);
}

TEST_F(MachineMemoryTest, BootJoinsTheArgumentsWithBlanks) {
  setenv("PC_FRONTEND", "headless", 1);
  const char* args[] = {"prog", "X,S(9-4)", "Т/c"};
  Boot(3, const_cast<char**>(args));
  EXPECT_EQ(Tail(m), "X,S(9-4) " + cp866::Text("Т/c"));
  unsetenv("PC_FRONTEND");
}

TEST_F(MachineMemoryTest, WordsAreLittleEndianAndAddressesWrapAtOneMegabyte) {
  m.WriteWord(0x2000, 0x0010, 0xBEEF);
  EXPECT_EQ(m.ReadByte(0x2001, 0x0000), 0xEF);
  EXPECT_EQ(m.ReadByte(0x2001, 0x0001), 0xBE);
  m.WriteByte(0xFFFF, 0x0010, 0x5A);  // linear 100000h is 0
  EXPECT_EQ(m.ReadByte(0, 0), 0x5A);
}

TEST_F(MachineMemoryTest, DataAreaAtPowerOn) {
  EXPECT_EQ(Bda(0x13), 640);
  EXPECT_EQ(Bda(0x1A), 0x1E);
  EXPECT_EQ(Bda(0x1C), 0x1E);
  EXPECT_EQ(Bda(0x4A), 80);
  EXPECT_EQ(Bda(0x4C), 0x1000);
  EXPECT_EQ(m.ReadByte(kBiosDataSeg, 0x84), 24);
  EXPECT_EQ(m.ReadByte(kBiosDataSeg, 0x96) & 0x10, 0x10);
  EXPECT_EQ(Call(0x12, 0).ax, 640);
  EXPECT_NE(m.ReadWord(0, 0x1F * 4 + 2), 0);  // glyphs 80h..FFh for graphics text
}

// The console font's 8x16 glyphs as the font file holds them; empty when
// the machine has no such file.
std::vector<std::uint8_t> FileGlyphs16() {
  std::string error;
  return LoadPsfFont(Settings{}.fontFolder + "/cp866-8x16.psf.gz", 16, error);
}

std::uint16_t Glyph16(int ch, int line) { return std::uint16_t(kFont8x16.off + ch * 16 + line); }

// The fonts are read in when something first reaches them, whatever way
// it reaches them; a byte written there first stays written.
TEST_F(MachineMemoryTest, RomFontsAreThereAtTheFirstAccessOfEveryKind) {
  const std::vector<std::uint8_t> file = FileGlyphs16();
  if (file.empty()) GTEST_SKIP() << "no console font";
  struct Case {
    const char* name;
    std::function<std::uint8_t(Machine&)> firstRead;  // of glyph 'A' line 5
  };
  const Case cases[] = {
      {"byte", [](Machine& m) { return m.ReadByte(kFont8x16.seg, Glyph16('A', 5)); }},
      {"word", [](Machine& m) { return std::uint8_t(m.ReadWord(kFont8x16.seg, Glyph16('A', 5))); }},
      {"bytes",
       [](Machine& m) {
         std::uint8_t lines[16];
         m.ReadBytes(kFont8x16.seg, Glyph16('A', 0), lines, 16);
         return lines[5];
       }},
      {"bytes from below the fonts",
       [](Machine& m) {
         std::vector<std::uint8_t> bytes(0x3000);
         m.ReadBytes(0xBF00, 0, bytes.data(), bytes.size());
         return bytes[kFont8x16.linear() + 'A' * 16 + 5 - 0xBF000];
       }},
      {"font information",
       [](Machine& m) {
         Regs r;
         r.ax = 0x1130;
         r.bx = 0x0600;
         m.Interrupt(0x10, r);
         return m.ReadByte(r.es, std::uint16_t(r.bp + 'A' * 16 + 5));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PowerOn();
    EXPECT_EQ(c.firstRead(m), file['A' * 16 + 5]);
    EXPECT_EQ(m.ReadByte(kFont8x16.seg, Glyph16(0xDB, 0)), 0xFF);
  }
  PowerOn();
  m.WriteByte(kFont8x16.seg, Glyph16('A', 5), 0x5A);
  EXPECT_EQ(m.ReadByte(kFont8x16.seg, Glyph16('A', 5)), 0x5A);
  EXPECT_EQ(m.ReadByte(kFont8x16.seg, Glyph16('A', 4)), file['A' * 16 + 4]);
  PowerOn();
  m.WriteWord(kRomFont8x8.seg, std::uint16_t(kRomFont8x8.off + 'A' * 8), 0xA55A);
  EXPECT_EQ(m.ReadWord(kRomFont8x8.seg, std::uint16_t(kRomFont8x8.off + 'A' * 8)), 0xA55A);
  EXPECT_EQ(m.ReadByte(kFont8x16.seg, Glyph16('A', 4)), file['A' * 16 + 4]);
}

// A program started on this machine maps the first megabyte by its
// descriptor: the fonts are in it though nothing here has read them.
TEST_F(MachineMemoryTest, SharedMemoryHoldsTheFontsWhenHandedOn) {
  const std::vector<std::uint8_t> file = FileGlyphs16();
  if (file.empty()) GTEST_SKIP() << "no console font";
  int fd = m.sharedMemoryDescriptor();
  if (fd < 0) GTEST_SKIP() << "no shared memory on this host";
  void* p = mmap(nullptr, 0x100000, PROT_READ, MAP_SHARED, fd, 0);
  ASSERT_NE(p, MAP_FAILED);
  const auto* memory = static_cast<const std::uint8_t*>(p);
  const std::uint32_t at = kFont8x16.linear();
  EXPECT_TRUE(std::equal(file.begin(), file.end(), memory + at));
  munmap(p, 0x100000);
}

// A fill of words in video memory lands in the planes as the same words
// written one by one do, whatever the adapter's data path is set to.
TEST_F(MachineMemoryTest, WordFillsLandAsSingleWordWrites) {
  struct Case {
    const char* name;
    Adapter adapter;
    std::uint8_t mode;
    std::function<void(Machine&)> registers;  // after the mode set
    std::uint16_t seg, off, word;
    std::size_t count;
  };
  auto none = [](Machine&) {};
  auto mapMask = [](std::uint8_t mask) {
    return [mask](Machine& m) {
      m.Out(0x3C4, 2);
      m.Out(0x3C5, mask);
    };
  };
  auto bitMask = [](Machine& m) {
    m.Out(0x3CE, 8);
    m.Out(0x3CF, 0x3C);
  };
  const Case cases[] = {
      {"text blanks", Adapter::Vga, 3, none, 0xB800, 0, 0x0720, 0x4000},
      {"text, odd start and count", Adapter::Vga, 3, none, 0xB800, 0x0101, 0x1E41, 0x0333},
      {"text, every plane enabled", Adapter::Vga, 3, mapMask(0x0F), 0xB800, 0x0010, 0x4F58, 0x0100},
      {"text, beyond the window", Adapter::Vga, 3, none, 0xB800, 0x7FF0, 0x0720, 0x0010},
      {"text, outside the memory map", Adapter::Vga, 3, none, 0xA000, 0xFFF0, 0x0720, 0x0010},
      {"EGA text", Adapter::Ega, 3, none, 0xB800, 0x0040, 0x1F30, 0x0800},
      {"planar zeros", Adapter::Vga, 0x12, none, 0xA000, 0, 0x0000, 0x8000},
      {"planar, two planes", Adapter::Vga, 0x12, mapMask(0x05), 0xA000, 0x0100, 0xA5A5, 0x0400},
      {"planar, two bytes", Adapter::Vga, 0x12, none, 0xA000, 0x0100, 0x12AB, 0x0400},
      {"planar, bit mask", Adapter::Vga, 0x12, bitMask, 0xA000, 0x0100, 0xFFFF, 0x0400},
      {"chained 256 colours", Adapter::Vga, 0x13, none, 0xA000, 0x0003, 0x3344, 0x0200},
      {"CGA text", Adapter::Cga, 3, none, 0xB800, 0x3FF0, 0x0720, 0x0100},
      {"Hercules", Adapter::Hercules, 7, none, 0xB000, 0x0000, 0x0720, 0x0800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> planes[2];
    std::vector<std::uint8_t> beyond[2];
    for (int pass = 0; pass < 2; ++pass) {
      PowerOn(c.adapter);
      if (c.adapter == Adapter::Vga || c.adapter == Adapter::Ega) {
        // Every plane byte set, odd offsets too, then the mode kept over it.
        Video(0x0012);
        for (int p = 0; p < 4; ++p) {
          mapMask(std::uint8_t(1 << p))(m);
          for (std::uint32_t off = 0; off < 0x10000; ++off)
            m.WriteByte(0xA000, std::uint16_t(off), std::uint8_t(off * 7 + p * 61));
        }
        Video(std::uint16_t(0x0080 | c.mode));
      } else {
        Video(c.mode);
      }
      c.registers(m);
      if (pass == 0) {
        m.FillWords(c.seg, c.off, c.word, c.count);
      } else {
        for (std::size_t i = 0; i < c.count; ++i) m.WriteWord(c.seg, std::uint16_t(c.off + 2 * i), c.word);
      }
      for (int p = 0; p < 4; ++p)
        for (std::uint32_t off = 0; off < 0x10000; ++off) planes[pass].push_back(m.video().memory().Plane(p, off));
      for (std::uint16_t off = 0; off < 0x40; ++off) beyond[pass].push_back(m.ReadByte(0xC000, off));
    }
    EXPECT_TRUE(planes[0] == planes[1]);
    EXPECT_TRUE(beyond[0] == beyond[1]);
  }
}

// A fill repeated over its own result leaves it; one repeated after a
// write, or in another mode, puts its words back.
TEST_F(MachineMemoryTest, RepeatedWordFillsStoreTheirWordsAgain) {
  // Power-on's blanks over the fresh planes: characters and attributes at
  // the even offsets of planes 0 and 1 up to the text window's end.
  for (std::uint32_t off = 0; off < 0x10000; ++off) {
    const bool blank = off % 2 == 0 && off < 0x8000;
    ASSERT_EQ(m.video().memory().Plane(0, off), blank ? 0x20 : 0) << off;
    ASSERT_EQ(m.video().memory().Plane(1, off), blank ? 0x07 : 0) << off;
    ASSERT_EQ(m.video().memory().Plane(2, off), 0) << off;
    ASSERT_EQ(m.video().memory().Plane(3, off), 0) << off;
  }
  m.FillWords(0xB800, 0, 0x0720, 0x4000);
  m.FillWords(0xB800, 0, 0x0720, 0x4000);
  EXPECT_EQ(Char(3, 5), 0x20);
  Fill(3, 5, 'X', 0x1E);
  m.FillWords(0xB800, 0, 0x0720, 0x4000);
  EXPECT_EQ(Char(3, 5), 0x20);
  EXPECT_EQ(Attr(3, 5), 0x07);
  std::uint8_t run[2] = {'Y', 0x4F};
  m.WriteBytes(0xB800, 2, run, 2);
  m.FillWords(0xB800, 0, 0x0720, 0x4000);
  EXPECT_EQ(Char(0, 1), 0x20);
  EXPECT_EQ(Attr(0, 1), 0x07);
  // The same fill with every plane enabled reaches planes 2 and 3 too.
  EXPECT_EQ(m.video().memory().Plane(2, 0), 0x00);
  m.Out(0x3C4, 2);
  m.Out(0x3C5, 0x0F);
  m.FillWords(0xB800, 0, 0x0720, 0x4000);
  EXPECT_EQ(m.video().memory().Plane(2, 0), 0x20);
  EXPECT_EQ(m.video().memory().Plane(3, 0), 0x07);
}

TEST(Settings, DefaultClockIsTheDocumentedStart) {
  std::int64_t ms = 0;
  ASSERT_TRUE(ParseClockSetting("2026-01-15T10:00:00", ms));
  EXPECT_EQ(Settings().clockStart, ms);
  EXPECT_FALSE(ParseClockSetting("2026-02-30T10:00:00", ms));
  EXPECT_FALSE(ParseClockSetting("2026-01-15 10:00:00", ms));
  EXPECT_FALSE(ParseClockSetting("2026-01-15T10:00:00Z", ms));
}

// The time of day kept for the rest of its second gives what the calendar
// gives, whatever way the clock goes: on by a millisecond or a hundredth,
// over a second, a minute, midnight, and back.
TEST(Clock, TheTimeOfDayKeptForItsSecondIsTheCalendars) {
  std::int64_t start = 0;
  ASSERT_TRUE(ParseClockSetting("2026-01-15T23:59:58", start));
  const std::int64_t steps[] = {0, 1,  8,     1, 10,    979,    1,        1, 9,         10,  990, 1,
                                1, -1, -1000, 3, 60000, -61999, 86400000, 7, -86400000, 555, 0,   9};
  Clock kept, calendar;
  std::int64_t ms = start;
  for (std::int64_t step : steps) {
    ms += step;
    kept.UseVirtualTime(ms);
    calendar.UseVirtualTime(ms);
    const TimeOfDay t = kept.TimeOfDayNow();
    const CivilTime c = calendar.Now();
    EXPECT_EQ(t.hour, c.hour) << "at " << ms - start << " ms";
    EXPECT_EQ(t.minute, c.minute) << "at " << ms - start << " ms";
    EXPECT_EQ(t.second, c.second) << "at " << ms - start << " ms";
    EXPECT_EQ(t.hundredths, c.hundredths) << "at " << ms - start << " ms";
  }
}

TEST_F(MachineMemoryTest, UnemulatedAccessesAbortInStrictRuns) {
  EXPECT_DEATH(m.In(0x60), "not emulated: input from port 060h");
  EXPECT_DEATH(Call(0x13, 0), "not emulated: interrupt 13h");
  EXPECT_DEATH(Call(0x21, 0x3000), "not emulated: DOS function 30h");
  EXPECT_DEATH(Video(0x1300), "not emulated: video service 13h");
}

TEST_F(MachineMemoryTest, UnemulatedAccessesAreReportedOnceOtherwise) {
  Settings s;
  s.strict = false;
  m.PowerOn(s);
  testing::internal::CaptureStderr();
  m.Out(0x61, 3);
  m.Out(0x61, 3);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "pc: not emulated (ignored): output to port 061h\n");
}

}  // namespace
}  // namespace pc
