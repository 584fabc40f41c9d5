// A freshly powered-on machine for the tests of the services.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "dos.h"
#include "machine.h"

namespace pc {

class MachineTest : public ::testing::Test {
 protected:
  void PowerOn(Adapter adapter = Adapter::Vga) {
    Settings s;
    s.adapter = adapter;
    s.strict = true;
    ParseClockSetting("2026-01-15T10:00:00", s.clockStart);
    m.PowerOn(s);
  }
  void SetUp() override { PowerOn(); }

  Regs Call(std::uint8_t interrupt, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
            std::uint16_t dx = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    m.Interrupt(interrupt, r);
    return r;
  }
  Regs Video(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
    return Call(0x10, ax, bx, cx, dx);
  }
  // Character and attribute of a cell of a colour text page (mode 3).
  std::uint8_t Char(int row, int col, int page = 0) {
    return m.ReadByte(0xB800, std::uint16_t(page * 0x1000 + (row * 80 + col) * 2));
  }
  std::uint8_t Attr(int row, int col, int page = 0) {
    return m.ReadByte(0xB800, std::uint16_t(page * 0x1000 + (row * 80 + col) * 2 + 1));
  }
  void Fill(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    m.WriteByte(0xB800, std::uint16_t((row * 80 + col) * 2), ch);
    m.WriteByte(0xB800, std::uint16_t((row * 80 + col) * 2 + 1), attr);
  }
  std::uint16_t Bda(std::uint16_t off) { return m.ReadWord(kBiosDataSeg, off); }

  Machine& m = TheMachine();
};

// The machine with drive B: on a folder of its own, emptied afterwards.
class DriveBTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    char tmpl[] = "/tmp/pc-drive-b-XXXXXX";
    dir = mkdtemp(tmpl);
    setenv("PC_DRIVE_B", dir.c_str(), 1);
  }
  void TearDown() override {
    CloseAllOpen();
    unsetenv("PC_DRIVE_B");
    std::filesystem::remove_all(dir);
  }
  void CloseAllOpen() {
    for (std::uint16_t h = 5; h < 20; ++h) DosClose(h);
  }
  // A file of `size` bytes drawn from a generator seeded with `seed`.
  static void RandomFile(const std::string& path, std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    std::mt19937 fill(seed);
    for (char& c : bytes) c = char(fill() % 256);
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::string dir;
};

}  // namespace pc
