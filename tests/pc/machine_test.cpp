#include <cstdlib>

#include "cp866.h"
#include "fixture.h"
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

TEST(Settings, DefaultClockIsTheDocumentedStart) {
  std::int64_t ms = 0;
  ASSERT_TRUE(ParseClockSetting("2026-01-15T10:00:00", ms));
  EXPECT_EQ(Settings().clockStart, ms);
  EXPECT_FALSE(ParseClockSetting("2026-02-30T10:00:00", ms));
  EXPECT_FALSE(ParseClockSetting("2026-01-15 10:00:00", ms));
  EXPECT_FALSE(ParseClockSetting("2026-01-15T10:00:00Z", ms));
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
