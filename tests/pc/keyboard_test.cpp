/*
 * Tests the keyboard interrupt 16h against the key buffer in the BIOS data area. Keys go in
 * through PushKey or the interrupt's store function, and the read and check functions bring them
 * out again. No front end is attached, so the buffer holds just what a test put there.
 */
#include "bios_data.h"
#include "fixture.h"

namespace pc {
namespace {

using KeyboardTest = MachineTest;

// The ring has sixteen slots but holds fifteen keys, because equal head and tail mean empty and a
// sixteenth key would make them equal.
TEST_F(KeyboardTest, BufferHoldsFifteenKeysInOrder) {
  for (std::uint16_t k = 1; k <= 15; ++k) EXPECT_TRUE(m.PushKey(k)) << k;
  EXPECT_FALSE(m.PushKey(16));  // full: the key is lost as on a PC
  for (std::uint16_t k = 1; k <= 15; ++k) EXPECT_EQ(Call(0x16, 0x0000).ax, k);
  EXPECT_TRUE(Call(0x16, 0x0100).zero());
}

TEST_F(KeyboardTest, HeadAndTailWrapAroundTheSixteenSlots) {
  // Two keys go in and two come out per round, so 80 words pass through 16 slots and both pointers
  // wrap several times.
  for (std::uint16_t k = 0; k < 40; ++k) {
    ASSERT_TRUE(m.PushKey(std::uint16_t(0x1000 + k)));
    ASSERT_TRUE(m.PushKey(std::uint16_t(0x2000 + k)));
    std::uint16_t head = Bda(bda::kKeyHead), tail = Bda(bda::kKeyTail);
    EXPECT_GE(head, bda::kKeyBuffer);
    EXPECT_LT(head, bda::kKeyBufferEnd);
    EXPECT_GE(tail, bda::kKeyBuffer);
    EXPECT_LT(tail, bda::kKeyBufferEnd);
    EXPECT_EQ(Call(0x16, 0x1000).ax, 0x1000 + k);
    EXPECT_EQ(Call(0x16, 0x1000).ax, 0x2000 + k);
  }
  EXPECT_EQ(Bda(bda::kKeyHead), Bda(bda::kKeyTail));
}

TEST_F(KeyboardTest, CheckLeavesTheKeyAndReadTakesIt) {
  EXPECT_TRUE(Call(0x16, 0x1100).zero());
  m.PushKey(0x1C0D);
  Regs r = Call(0x16, 0x0100);
  EXPECT_FALSE(r.zero());
  EXPECT_EQ(r.ax, 0x1C0D);
  EXPECT_EQ(Call(0x16, 0x1000).ax, 0x1C0D);
  EXPECT_TRUE(Call(0x16, 0x0100).zero());
}

TEST_F(KeyboardTest, StandardReadClearsE0OnlyForTheGreyKeys) {
  m.PushKey(0x48E0);  // grey Up
  m.PushKey(0x48E0);
  m.PushKey(0x23E0);  // Cyrillic р on the H key
  // Both words end in E0, but in the Cyrillic one that byte is the letter itself. Only the grey
  // key's E0 may become 0, and the extended read keeps even that.
  EXPECT_EQ(Call(0x16, 0x0000).ax, 0x4800);
  EXPECT_EQ(Call(0x16, 0x1000).ax, 0x48E0);
  EXPECT_EQ(Call(0x16, 0x0000).ax, 0x23E0);
}

TEST_F(KeyboardTest, StandardFunctionsGiveTheKeypadEnterAndSlashTheirMainBlockScanCodes) {
  struct Case {
    std::uint16_t stored, standard;
  } cases[] = {{0xE00D, 0x1C0D}, {0xE00A, 0x1C0A}, {0xE02F, 0x352F}};
  for (const Case& c : cases) {
    // The word is stored twice because two of the four calls below take a key. The checks leave it
    // in place, so each form is seen once by a check and once by a read.
    m.PushKey(c.stored);
    m.PushKey(c.stored);
    EXPECT_EQ(Call(0x16, 0x0100).ax, c.standard);
    EXPECT_EQ(Call(0x16, 0x1100).ax, c.stored);
    EXPECT_EQ(Call(0x16, 0x0000).ax, c.standard);
    EXPECT_EQ(Call(0x16, 0x1000).ax, c.stored);
  }
}

TEST_F(KeyboardTest, ShiftFlagsComeFromTheDataArea) {
  EXPECT_EQ(Call(0x16, 0x0200).al(), 0);
  m.WriteByte(kBiosDataSeg, bda::kShiftFlags, 0x06);  // Ctrl and left Shift
  EXPECT_EQ(Call(0x16, 0x0200).al(), 0x06);
  EXPECT_EQ(Call(0x16, 0x1200).al(), 0x06);
}

TEST_F(KeyboardTest, StoreKeyPutsAKeyIntoTheBuffer) {
  // The key word travels in CX, and 0 in AL reports that it was stored.
  EXPECT_EQ(Call(0x16, 0x0500, 0, 0x3B00).al(), 0);
  EXPECT_EQ(Call(0x16, 0x0000).ax, 0x3B00);
}

TEST_F(KeyboardTest, WaitingWithNoKeyboardAndNoKeysIsAFault) {
  // With no source of keys the wait could never end, so the strict machine stops the program. The
  // death test runs the call in a child process.
  EXPECT_DEATH(Call(0x16, 0x0000), "not emulated");
}

}  // namespace
}  // namespace pc
