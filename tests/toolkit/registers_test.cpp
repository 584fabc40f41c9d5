// Far-memory primitives, the command tail, the text-file filter and the
// EGA/VGA register settings.
#include <gtest/gtest.h>

#include <cstring>

#include "machine_fixture.h"
#include "toolkit/registers.h"

using namespace toolkit;

namespace {

class Registers : public MachineTest {};

constexpr std::uint16_t kSeg = 0x3000;  // free conventional memory

// The ranges share offsets 104 to 109, so the copy has to act as if it ran from the high end.
// Going upwards it would overwrite offset 104 before reading it, and offset 108 would end as 1
// instead of 5.
TEST_F(Registers, FarMoveOverlappingUpwardsKeepsTheSource) {
  for (int i = 0; i < 10; ++i) M().WriteByte(kSeg, std::uint16_t(100 + i), std::uint8_t(i + 1));
  FarMove({kSeg, 104}, {kSeg, 100}, 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(M().ReadByte(kSeg, std::uint16_t(104 + i)), i + 1) << i;
}

// Here the target lies below the source, so the danger is reversed: starting at the high end would
// write offset 109 before its own source value was read.
TEST_F(Registers, FarMoveOverlappingDownwards) {
  for (int i = 0; i < 10; ++i) M().WriteByte(kSeg, std::uint16_t(104 + i), std::uint8_t(i + 1));
  FarMove({kSeg, 100}, {kSeg, 104}, 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(M().ReadByte(kSeg, std::uint16_t(100 + i)), i + 1) << i;
}

TEST_F(Registers, FarMoveAndFillOfNothing) {
  M().WriteByte(kSeg, 0, 0x11);
  M().WriteByte(kSeg, 1, 0x22);
  FarMove({kSeg, 0}, {kSeg, 1}, 0);
  FarFill({kSeg, 0}, 0, 0x99);
  EXPECT_EQ(M().ReadByte(kSeg, 0), 0x11);
  FarFill({kSeg, 0}, 2, 0x99);
  EXPECT_EQ(M().ReadByte(kSeg, 1), 0x99);
  EXPECT_EQ(M().ReadByte(kSeg, 2), 0x00);
}

TEST_F(Registers, FarStrLen) {
  for (int i = 0; i < 300; ++i) M().WriteByte(kSeg, std::uint16_t(i), 'x');
  // A result of 0 therefore means either an empty string or no terminator in reach; offset 254 is
  // the last place where one is found.
  EXPECT_EQ(FarStrLen({kSeg, 0}), 0);  // no 0 within 255 bytes
  M().WriteByte(kSeg, 254, 0);
  EXPECT_EQ(FarStrLen({kSeg, 0}), 254);
  M().WriteByte(kSeg, 0, 0);
  EXPECT_EQ(FarStrLen({kSeg, 0}), 0);
}

TEST_F(Registers, CopyCommandTail) {
  char buffer[128];
  std::memset(buffer, 'q', sizeof buffer);
  M().SetCommandTail("");
  EXPECT_EQ(CopyCommandTail(buffer), 0);
  EXPECT_EQ(buffer[0], 0);
  M().SetCommandTail(" A,B(3),C");
  EXPECT_EQ(CopyCommandTail(buffer), 9);
  EXPECT_STREQ(buffer, " A,B(3),C");
  // With its terminating 0 this tail takes 127 of the buffer's 128 bytes.
  std::string longTail(126, 'w');
  M().SetCommandTail(longTail);
  EXPECT_EQ(CopyCommandTail(buffer), 126);
  EXPECT_EQ(std::string(buffer), longTail);
}

TEST_F(Registers, TextFileFilterModes) {
  struct Case {
    std::uint8_t mode, in, out;
  } cases[] = {
      {0, 0x80, 0x80}, {1, 0x80, 0xB0}, {1, 0xAF, 0xDF}, {1, 0xB0, 0x80}, {1, 0xDF, 0xAF}, {1, 0xE0, 0xE0},
      {2, 0xB0, 0xC0}, {2, 0xDF, 0xEF}, {2, 0xE0, 0xB0}, {2, 0xEF, 0xBF}, {2, 0x80, 0x80}, {2, 0x0D, 0x0D},
  };
  // The cases sit at the ends of the ranges. Mode 1 exchanges 80h-AFh with B0h-DFh; mode 2 moves
  // B0h-DFh up by 10h and E0h-EFh down by 30h, so E0h becomes B0h.
  for (const Case& c : cases) {
    SetTextFileCodePage(c.mode);
    std::uint8_t buffer[2] = {c.in, c.in};
    TextFileCodePageFilter(buffer, 1);
    EXPECT_EQ(buffer[0], c.out) << int(c.mode) << " " << std::hex << int(c.in);
    EXPECT_EQ(buffer[1], c.in);  // beyond the fill position
  }
}

// The EGA/VGA register values written, read back through the index ports.
std::uint8_t Indexed(std::uint16_t port, std::uint8_t index) {
  pc::Machine& m = pc::TheMachine();
  m.Out(port, index);
  return m.In(std::uint16_t(port + 1));
}

TEST_F(Registers, PlanesAndTextAddressing) {
  EnableVideoPlanes();
  EXPECT_EQ(Indexed(0x3C4, 0x02), 0x0F);
  EXPECT_EQ(Indexed(0x3C4, 0x04), 0x07);
  EXPECT_EQ(Indexed(0x3CE, 0x06), 0x04);
  EXPECT_EQ(Indexed(0x3CE, 0x08), 0xFF);
  EXPECT_EQ(Indexed(0x3CE, 0x05), 0x00);
  RestoreTextAddressing();
  EXPECT_EQ(Indexed(0x3C4, 0x02), 0x03);
  EXPECT_EQ(Indexed(0x3C4, 0x04), 0x03);
  EXPECT_EQ(Indexed(0x3CE, 0x06), 0x0E);
  EXPECT_EQ(Indexed(0x3CE, 0x05), 0x10);
}

TEST_F(Registers, BlankAndShowScreen) {
  BlankScreen();
  // Reading 3DAh resets the attribute controller's flip-flop, so the next write to 3C0h is taken
  // as an index. Bit 20h keeps the display on while register 12h, the plane enable, is read
  // through 3C1h.
  M().In(0x3DA);
  M().Out(0x3C0, 0x12 | 0x20);
  EXPECT_EQ(M().In(0x3C1), 0x00);
  ShowScreen();
  M().In(0x3DA);
  M().Out(0x3C0, 0x12 | 0x20);
  EXPECT_EQ(M().In(0x3C1), 0x0F);
}

}  // namespace
