// Headless runs write each snap and the final screen as PNG pictures
// (PC_PICTURES): read back with libpng's reader, they show what the
// stand-in's renderer makes of the same drawing in this process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/support/headless.h"
#include "pc/machine.h"
#include "png_reader.h"
#include "probe_picture.h"
#include "toolkit/toolkit_state.h"

namespace {

namespace fs = std::filesystem;

// Each parameterised case runs the probe as a child process in one video mode and compares the PNG
// files it writes with the same drawing rendered here. The child takes the adapter as text from
// its environment, while Expected takes it as an enum, so both fields of a Case must mean the same
// adapter. Machine and toolkit state are shared by the whole process, so each drawing here starts
// by resetting both. The other tests check a text glyph bit by bit and the exit on an unusable
// folder.
struct Case {
  const char* name;
  const char* adapter;
  pc::Adapter kind;
  std::uint8_t mode;
  int width, height;
};

class Pictures : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // The process id and case name keep test runs going on side by side out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("png_test_" + std::to_string(::getpid()) + "_" + GetParam().name);
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The probe's picture drawn in this process on a fresh machine.
  static pc::Picture Expected(const Case& c) {
    pc::Settings settings;
    settings.adapter = c.kind;
    pc::TheMachine().PowerOn(settings);
    toolkit::TheToolkit() = toolkit::ToolkitState{};
    EXPECT_EQ(probe::DrawPicture(c.mode), 0);
    return pc::RenderScreen(pc::TheMachine());
  }

  fs::path dir_;
};

TEST_P(Pictures, SnapAndFinalPicturesShowTheRenderedScreen) {
  const Case& c = GetParam();
  headless::Options o;
  char mode[8];
  // The probe gets its mode as hex digits without a prefix: 0x12 becomes "12" and 0x0D becomes
  // "D".
  std::snprintf(mode, sizeof mode, "%X", c.mode);
  o.args = {mode};
  // Nothing may draw between the snap and the exit, as both files are compared with one expected
  // picture.
  o.keys = "snap\nEsc";
  o.env = {{"PC_PICTURES", (dir_ / "pictures").string()}, {"PC_ADAPTER", c.adapter}};
  headless::Result r = headless::Run(GRAPHICS_PROBE, o);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  pc::Picture expected = Expected(c);
  EXPECT_EQ(expected.width, c.width);
  EXPECT_EQ(expected.height, c.height);
  for (const char* file : {"snap-1.png", "final.png"}) {
    probe::RgbImage image;
    ASSERT_TRUE(probe::ReadPng((dir_ / "pictures" / file).string(), image)) << file;
    EXPECT_TRUE(probe::SameAsPicture(image, expected)) << file;
  }
  EXPECT_FALSE(fs::exists(dir_ / "pictures" / "snap-2.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Pictures,
    ::testing::Values(Case{"Vga12h", "vga", pc::Adapter::Vga, 0x12, 640, 480},
                      Case{"Ega10h", "ega", pc::Adapter::Ega, 0x10, 640, 350},
                      Case{"Vga0Dh", "vga", pc::Adapter::Vga, 0x0D, 320, 200},
                      Case{"Cga4", "cga", pc::Adapter::Cga, 0x04, 320, 200},
                      Case{"Hercules0Bh", "hercules", pc::Adapter::Hercules, 0x0B, 720, 348},
                      Case{"VgaText", "vga", pc::Adapter::Vga, 0x03, 640, 400},
                      Case{"CgaText", "cga", pc::Adapter::Cga, 0x03, 640, 200}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A text screen's picture draws each cell's glyph from the BIOS font in the
// cell's colours: the probe's yellow-on-blue "T" at row 3, column 5.
TEST(TextPicture, CellsAreDrawnWithTheFontInTheirColours) {
  pc::Settings settings;
  pc::TheMachine().PowerOn(settings);
  toolkit::TheToolkit() = toolkit::ToolkitState{};
  ASSERT_EQ(probe::DrawPicture(3), 0);
  pc::Picture p = pc::RenderScreen(pc::TheMachine());
  const pc::Rgb yellow{0xFF, 0xFF, 0x55}, blue{0x00, 0x00, 0xAA};
  for (int line = 0; line < 16; ++line) {
    // Each glyph takes 16 bytes, one a line, so 'T' (84) starts at 0x1800 + 1344 = 0x1D40.
    std::uint8_t bits = pc::TheMachine().ReadByte(0xC000, std::uint16_t(0x1800 + 'T' * 16 + line));
    // Bit 7 is the leftmost pixel; the cell covers x 40 to 47 and y 48 to 63.
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(p.At(5 * 8 + x, 3 * 16 + line), (bits >> (7 - x)) & 1 ? yellow : blue);
  }
}

TEST(PicturesFolder, AFolderThatCannotBeMadeStopsTheRun) {
  headless::Options o;
  o.keys = "Esc";
  // No folder can be created under /proc, even by root, so this fails whoever runs the test.
  o.env = {{"PC_PICTURES", "/proc/no/such/folder"}};
  headless::Result r = headless::Run(GRAPHICS_PROBE, o);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.stderrText.find("PC_PICTURES"), std::string::npos) << r.stderrText;
}

}  // namespace
