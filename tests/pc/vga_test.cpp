// The EGA/VGA data path through the ports, as a program would program it,
// checked against the planes the display reads; the CGA and Hercules
// memory layouts; the BIOS scroll in a graphics mode.
#include <array>

#include "fixture.h"
#include "renderer.h"
#include "video_ports.h"

namespace pc {
namespace {

class VgaTest : public MachineTest {
 protected:
  void Gc(std::uint8_t index, std::uint8_t value) {
    m.OutWord(port::kGraphicsIndex, std::uint16_t(value << 8 | index));
  }
  void MapMask(std::uint8_t value) {
    m.OutWord(port::kSequencerIndex, std::uint16_t(value << 8 | Sequencer::kMapMask));
  }
  std::array<std::uint8_t, 4> Planes(std::uint16_t off) {
    return {m.video().memory().Plane(0, off), m.video().memory().Plane(1, off),
            m.video().memory().Plane(2, off), m.video().memory().Plane(3, off)};
  }
  // Plane bytes 0x11, 0x22, 0x44, 0x88 at offset 0.
  void Seed() {
    for (int p = 0; p < 4; ++p) {
      MapMask(std::uint8_t(1 << p));
      m.WriteByte(0xA000, 0, std::uint8_t(0x11 << p));
    }
    MapMask(0x0F);
  }
};

TEST_F(VgaTest, WriteModesRotateFunctionAndBitMask) {
  Video(0x0012);
  struct Case {
    const char* what;
    std::uint8_t mode, rotate, setReset, enable, bitMask, cpu;
    std::array<std::uint8_t, 4> planes;
  };
  const Case cases[] = {
      {"mode 0 plain", 0x00, 0x00, 0x00, 0x00, 0xFF, 0x5A, {0x5A, 0x5A, 0x5A, 0x5A}},
      {"mode 0 rotate 4", 0x00, 0x04, 0x00, 0x00, 0xFF, 0x0F, {0xF0, 0xF0, 0xF0, 0xF0}},
      {"mode 0 set/reset on planes 0, 2", 0x00, 0x00, 0x01, 0x05, 0xFF, 0x3C, {0xFF, 0x3C, 0x00, 0x3C}},
      {"mode 0 AND", 0x00, 0x08, 0x00, 0x00, 0xFF, 0x33, {0x11, 0x22, 0x00, 0x00}},
      {"mode 0 OR with bit mask F0h", 0x00, 0x10, 0x00, 0x00, 0xF0, 0xC3, {0xD1, 0xE2, 0xC4, 0xC8}},
      {"mode 0 XOR", 0x00, 0x18, 0x00, 0x00, 0xFF, 0xFF, {0xEE, 0xDD, 0xBB, 0x77}},
      {"mode 1 latches", 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, {0x11, 0x22, 0x44, 0x88}},
      {"mode 2 colour 9, bit mask 81h", 0x02, 0x00, 0x00, 0x00, 0x81, 0x09, {0x91, 0x22, 0x44, 0x89}},
      {"mode 2 colour 6 XOR", 0x02, 0x18, 0x00, 0x00, 0xFF, 0x06, {0x11, 0xDD, 0xBB, 0x88}},
      {"mode 3 set/reset 0Ch through the rotated CPU byte",
       0x03,
       0x00,
       0x0C,
       0x00,
       0xFF,
       0x0F,
       {0x10, 0x20, 0x4F, 0x8F}},
  };
  for (const Case& c : cases) {
    Gc(GraphicsController::kMode, 0x00);
    Gc(GraphicsController::kDataRotate, 0x00);
    Gc(GraphicsController::kEnableSetReset, 0x00);
    Gc(GraphicsController::kBitMask, 0xFF);
    Seed();
    // To the other offset, with the latches loaded from offset 0.
    m.WriteByte(0xA000, 1, 0);
    Gc(GraphicsController::kMode, c.mode);
    Gc(GraphicsController::kDataRotate, c.rotate);
    Gc(GraphicsController::kSetReset, c.setReset);
    Gc(GraphicsController::kEnableSetReset, c.enable);
    Gc(GraphicsController::kBitMask, c.bitMask);
    m.ReadByte(0xA000, 0);
    m.WriteByte(0xA000, 0, c.cpu);
    EXPECT_EQ(Planes(0), c.planes) << c.what;
  }
}

TEST_F(VgaTest, ReadModesAndTheMapMask) {
  Video(0x0010);
  Seed();
  Gc(GraphicsController::kMode, 0x00);
  for (int p = 0; p < 4; ++p) {
    Gc(GraphicsController::kReadMapSelect, std::uint8_t(p));
    EXPECT_EQ(m.ReadByte(0xA000, 0), 0x11 << p);
  }
  // Read mode 1: the pixels of colour 1 (bits 0 and 4); with only plane 0
  // counting, the pixels whose plane 0 bit is 0.
  Gc(GraphicsController::kMode, 0x08);
  Gc(GraphicsController::kColourCompare, 0x01);
  Gc(GraphicsController::kColourDontCare, 0x0F);
  EXPECT_EQ(m.ReadByte(0xA000, 0), 0x11);
  Gc(GraphicsController::kColourCompare, 0x00);
  Gc(GraphicsController::kColourDontCare, 0x01);
  EXPECT_EQ(m.ReadByte(0xA000, 0), 0xEE);
  // The map mask keeps planes 1 and 3 from a write.
  Gc(GraphicsController::kMode, 0x00);
  MapMask(0x05);
  m.WriteByte(0xA000, 0, 0xFF);
  EXPECT_EQ(Planes(0), (std::array<std::uint8_t, 4>{0xFF, 0x22, 0xFF, 0x88}));
}

TEST_F(VgaTest, TextModeAddressingSharesThePlanes) {
  Fill(0, 0, 'Q', 0x1E);
  EXPECT_EQ(m.video().memory().Plane(0, 0), 'Q');
  EXPECT_EQ(m.video().memory().Plane(1, 0), 0x1E);
  EXPECT_EQ(m.ReadByte(0xA000, 0), 0xFF) << "A000h is not decoded in text addressing";
}

// A text screen cleared by a fill of words takes the words at the planes'
// even offsets and leaves every plane's odd offsets as they were: zero
// after power-on, or what a graphics mode put there (a byte written at an
// odd address, a run, a fill, chain-4 writes), through the text mode's own
// clearing and two clearings after it; runs of bytes written then keep them.
TEST_F(VgaTest, TextFillsKeepThePlanesOddBytes) {
  struct Case {
    const char* what;
    std::uint16_t mode;  // 0: none before the text mode
    void (*write)(Machine&);
  };
  const Case cases[] = {
      {"power-on", 0, [](Machine&) {}},
      {"a byte at an odd address", 0x0012, [](Machine& m) { m.WriteByte(0xA000, 0x0123, 0xA5); }},
      {"a run of bytes", 0x0012,
       [](Machine& m) {
         const std::uint8_t bytes[5] = {1, 2, 3, 4, 5};
         m.WriteBytes(0xA000, 0x0201, bytes, 5);
       }},
      {"a fill", 0x0012, [](Machine& m) { m.FillWords(0xA000, 0x0100, 0x5A5A, 200); }},
      {"chain-4 writes", 0x0013, [](Machine& m) { m.FillWords(0xA000, 0, 0x3C3C, 2000); }},
  };
  constexpr std::uint32_t kBytes = 0x2000;
  for (const Case& test : cases) {
    PowerOn();
    if (test.mode != 0) {
      Video(test.mode);
      test.write(m);
    }
    std::array<std::array<std::uint8_t, kBytes>, 2> before{};
    for (int p = 0; p < 2; ++p)
      for (std::uint32_t o = 0; o < kBytes; ++o) before[p][o] = m.video().memory().Plane(p, o);
    Video(0x0003);  // its own clearing fill first
    for (std::uint16_t word : {std::uint16_t(0x1F20), std::uint16_t(0x4E41)}) {
      m.FillWords(0xB800, 0, word, 2000);
      for (int p = 0; p < 2; ++p) {
        for (std::uint32_t o = 0; o < kBytes; ++o) {
          const std::uint16_t cell = o < 4000 ? word : 0x0720;  // the mode's blanks past the fill
          const std::uint8_t expected =
              o % 2 == 1 ? before[p][o] : std::uint8_t(p == 0 ? cell & 0xFF : cell >> 8);
          ASSERT_EQ(m.video().memory().Plane(p, o), expected)
              << test.what << ", plane " << p << ", offset " << o;
        }
      }
    }
    // Runs of bytes from even and odd addresses, long and short: the
    // characters and attributes at the even offsets, the odd ones kept.
    std::array<std::uint8_t, 2 * 80> run{};
    for (std::size_t k = 0; k < run.size(); ++k) run[k] = std::uint8_t(0x80 + k);
    for (std::uint32_t at : {0u, 161u, 330u, 3999u}) {
      for (std::uint32_t count : {1u, 7u, 17u, std::uint32_t(run.size())}) {
        const std::uint32_t end = std::min(at + count, 4000u);
        m.WriteBytes(0xB800, std::uint16_t(at), run.data(), end - at);
        for (std::uint32_t o = at; o < end; ++o) {
          const std::uint32_t offset = o & ~1u;  // the even offset a byte lands at
          ASSERT_EQ(m.video().memory().Plane(int(o & 1), offset), run[o - at])
              << test.what << ", run at " << at;
          ASSERT_EQ(m.video().memory().Plane(int(o & 1), offset + 1), before[o & 1][offset + 1])
              << test.what << ", run at " << at << ", odd offset " << offset + 1;
        }
      }
    }
  }
}

TEST_F(VgaTest, CgaAndHerculesMemoryLayouts) {
  PowerOn(Adapter::Cga);
  Video(0x0004);
  m.WriteByte(0xB800, 0x2000 + 80, 0x1B);  // line 3: bank 1, second line of the bank
  Picture p = RenderScreen(m);
  ASSERT_EQ(p.width, 320);
  EXPECT_EQ(p.Value(0, 3), 0);
  EXPECT_EQ(p.Value(1, 3), 1);
  EXPECT_EQ(p.Value(2, 3), 2);
  EXPECT_EQ(p.Value(3, 3), 3);
  EXPECT_EQ(m.ReadByte(0xBC00, 0x2000 + 80), 0x1B) << "16 KB repeat across B8000h-BFFFFh";

  PowerOn(Adapter::Hercules);
  m.Out(port::kHerculesModeControl, 0x0A);
  const std::uint8_t crtc[] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03};
  for (std::uint8_t r = 0; r < 10; ++r) m.video().SetCrtc(r, crtc[r]);
  m.WriteByte(0xB000, 3 * 0x2000 + 90 * 2, 0x80);  // line 11: bank 3, third line of the bank
  p = RenderScreen(m);
  ASSERT_EQ(p.width, 720);
  ASSERT_EQ(p.height, 348);
  EXPECT_EQ(p.Value(0, 11), 1);
  EXPECT_EQ(p.Value(1, 11), 0);
}

// Scrolling in a graphics mode moves the cells' scan lines; the freed row
// takes the fill as a colour.
TEST_F(VgaTest, BiosScrollInAGraphicsMode) {
  Video(0x0012);
  Gc(GraphicsController::kMode, 0x02);
  for (int line = 16; line < 32; ++line) m.WriteByte(0xA000, std::uint16_t(line * 80 + 3), 0x0C);
  Gc(GraphicsController::kMode, 0x00);
  Video(0x0601, 0x0900, 0x0000, 0x174F);  // rows 0 to 23 up by one, fill colour 9
  Picture p = RenderScreen(m);
  EXPECT_EQ(p.Value(24, 0), 12);
  EXPECT_EQ(p.Value(24, 15), 12);
  EXPECT_EQ(p.Value(24, 16), 0);
  EXPECT_EQ(p.Value(0, 23 * 16), 9);
  EXPECT_EQ(p.Value(0, 24 * 16), 0) << "row 24 is outside the window";
}

}  // namespace
}  // namespace pc
