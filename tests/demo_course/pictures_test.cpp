// The demo course's picture frames played by verant, their screens read
// back from PC_PICTURES and compared with the PNG files the course was
// built from: the first picture put over the screen after its effect, the
// second ORed onto the frame's blue background, the first again in the
// review; the CGA class and a class that allows no pictures; the plotter
// frame's curve against the linkage it plots.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "coursebuild.h"
#include "frame_images.h"
#include "headless.h"
#include "tests/graphics/png_reader.h"

namespace fs = std::filesystem;

namespace {

using probe::EgaIndex;

class DemoPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("demo_pictures_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* file : {"DEMO.VRX", "VERANT.SYS"})
      fs::copy_file(fs::path(DEMO_COURSE) / file, dir_ / file);
  }
  void TearDown() override { fs::remove_all(dir_); }

  headless::Result Play(const std::string& keys) {
    headless::Options options;
    options.workDir = dir_.string();
    options.keys = keys;
    options.env["PC_PICTURES"] = (dir_ / "pics").string();
    return headless::Run(VERANT, options);
  }

  probe::RgbImage Snap(int n) {
    probe::RgbImage image;
    EXPECT_TRUE(probe::ReadPng((dir_ / "pics" / ("snap-" + std::to_string(n) + ".png")).string(), image))
        << n;
    return image;
  }

  fs::path dir_;
};

const char* const kToPictures =
    "Enter\ntext:LINKS\nEnter\ntext:100\nEnter\ntext:Петров\nEnter\ntext:ТМ-21\nEnter\n";

}  // namespace

TEST_F(DemoPictures, FramesShowTheirPicturesAsBuiltFromPng) {
  headless::Result r =
      Play(std::string(kToPictures) + "wait:20\nsnap\nEnter\nwait:20\nsnap\nPgUp\nwait:20\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 3u) << r.stderrText;
  probe::RgbImage fourbar, slider;
  ASSERT_TRUE(probe::ReadPng(DEMO_SOURCE "/fourbar.png", fourbar));
  ASSERT_TRUE(probe::ReadPng(DEMO_SOURCE "/slider.png", slider));

  probe::RgbImage first = Snap(1);
  ASSERT_EQ(first.width, 640);
  ASSERT_EQ(first.height, 480);
  int wrong = 0;
  for (int y = 0; y < fourbar.height; ++y)
    for (int x = 0; x < fourbar.width; ++x) {
      pc::Rgb want = fourbar.At(x, y), got = first.At(360 + x, 150 + y);
      wrong += want.r != got.r || want.g != got.g || want.b != got.b;
    }
  EXPECT_EQ(wrong, 0) << "the first picture, put over the screen";

  probe::RgbImage second = Snap(2);
  wrong = 0;
  for (int y = 0; y < slider.height; ++y)
    for (int x = 0; x < slider.width; ++x) {
      int source = EgaIndex(slider.At(x, y));
      ASSERT_GE(source, 0);
      int got = EgaIndex(second.At(400 + x, 200 + y));
      wrong += got != (source | 1);
    }
  EXPECT_EQ(wrong, 0) << "the second picture, ORed onto the blue background";
  // Outside the picture the frame's background and its text.
  EXPECT_EQ(EgaIndex(second.At(399, 250)), 1);
  EXPECT_EQ(EgaIndex(second.At(360 + 100, 150 + 50)), 1) << "the first frame's picture is gone";

  // The review shows the first frame again, its picture with it.
  probe::RgbImage again = Snap(3);
  wrong = 0;
  for (int y = 0; y < fourbar.height; ++y)
    for (int x = 0; x < fourbar.width; ++x) {
      pc::Rgb want = fourbar.At(x, y), got = again.At(360 + x, 150 + y);
      wrong += want.r != got.r || want.g != got.g || want.b != got.b;
    }
  EXPECT_EQ(wrong, 0) << "the first picture in the review";
}

namespace {

// The demo's start-up file with another adapter class.
void SetAdapterClass(const fs::path& startup, char adapterClass) {
  std::ifstream in(startup, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::size_t at = text.find("\n3\r\n1\r\n0\r\n2\r\n");
  ASSERT_NE(at, std::string::npos);
  text[at + 4] = adapterClass;
  std::ofstream(startup, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

TEST_F(DemoPictures, AnAdapterClassWithoutPicturesShowsTheFramesInTextMode) {
  SetAdapterClass(dir_ / "VERANT.SYS", '2');
  headless::Result r = Play(std::string(kToPictures) + "wait:5\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 1u) << r.stderrText;
  EXPECT_TRUE(r.snaps[0].Contains("Шарнирный четырёхзвенник")) << r.snaps[0].Text();
  probe::RgbImage text = Snap(1);
  EXPECT_EQ(text.width, 640);
  EXPECT_EQ(text.height, 400) << "a text screen";
}

TEST_F(DemoPictures, TheCgaClassShowsThePictureInAGraphicsModeOfItsOwn) {
  SetAdapterClass(dir_ / "VERANT.SYS", '0');
  headless::Result r = Play(std::string(kToPictures) + "wait:5\nsnap\nEnter\nwait:20\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  // A frame with text and a picture is shown in the two-colour mode.
  probe::RgbImage first = Snap(1);
  EXPECT_EQ(first.width, 640);
  EXPECT_EQ(first.height, 200);
  // The course's pictures are made for the planes: CGA cannot show them,
  // and the frames go on without them.
  int lit = 0;
  for (int y = 100; y < 200; ++y)
    for (int x = 0; x < 640; ++x)
      lit += first.At(x, y).r != 0 || first.At(x, y).g != 0 || first.At(x, y).b != 0;
  EXPECT_EQ(lit, 0);
  EXPECT_EQ(Snap(2).height, 200);
  EXPECT_EQ(r.stderrText.find("error"), std::string::npos) << r.stderrText;
}

TEST_F(DemoPictures, ACgaPictureIsRevealedFromItsPackedBytes) {
  // The demo course with a section of its own whose frame has a 4-colour
  // picture and no text (so the 4-colour mode), revealed with effect 1.
  std::ifstream in(fs::path(DEMO_SOURCE) / "demo.course", std::ios::binary);
  std::string description((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  description +=
      "\nsection CGAPICS\n  frame 1\n    mode 0\n    branch 255 2 : *\n    image fourbar.png 40 20 4\n"
      "    effect 4\n  frame 2\n    mode 0\n    nobranch\n    |  END\n";
  coursebuild::Course course = coursebuild::ParseDescription(description);
  coursebuild::EncodeFrameImages(course, DEMO_SOURCE);
  std::vector<std::uint8_t> bytes = coursebuild::BuildCourse(course);
  std::ofstream(dir_ / "DEMO.VRX", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  SetAdapterClass(dir_ / "VERANT.SYS", '0');
  headless::Result r =
      Play("Enter\ntext:CGAPICS\nEnter\nEnter\ntext:Петров\nEnter\ntext:ТМ-21\nEnter\nwait:30\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 1u) << r.stderrText;
  probe::RgbImage shown = Snap(1);
  ASSERT_EQ(shown.width, 320);
  ASSERT_EQ(shown.height, 200);
  probe::RgbImage fourbar;
  ASSERT_TRUE(probe::ReadPng(DEMO_SOURCE "/fourbar.png", fourbar));
  // The source's colours each become one colour of the screen, the same
  // wherever they stand, and the background stays outside the picture.
  std::map<std::uint32_t, std::uint32_t> colourOf;
  auto key = [](pc::Rgb c) { return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b; };
  int inconsistent = 0;
  for (int y = 0; y < fourbar.height; ++y)
    for (int x = 0; x < fourbar.width; ++x) {
      std::uint32_t from = key(fourbar.At(x, y)), to = key(shown.At(40 + x, 20 + y));
      auto [it, inserted] = colourOf.emplace(from, to);
      inconsistent += !inserted && it->second != to;
    }
  EXPECT_EQ(inconsistent, 0);
  EXPECT_GE(colourOf.size(), 3u);
  std::map<std::uint32_t, int> distinct;
  for (const auto& [from, to] : colourOf) ++distinct[to];
  EXPECT_GE(distinct.size(), 3u) << "the picture's colours stay apart";
  EXPECT_EQ(key(shown.At(10, 10)), 0u) << "outside the picture";
}

// The demo's plotter frames: frame 102 tells the formula of the
// crank-slider's piston position, frame 103 opens the plotter, and the
// curve lies where the linkage puts the piston (crank r = 0.1 m, rod
// l = 0.4 m): S = r cos X + sqrt(l^2 - (r sin X)^2) over a whole turn.
TEST_F(DemoPictures, ThePlotterFramePlotsThePistonPositionOverAWholeTurn) {
  const std::string formula = "0.1*COS(X)+SQRT(0.16-0.01*SIN(X)^2)";
  std::string keys =
      "Enter\ntext:LINKS\nEnter\ntext:102\nEnter\ntext:Петров\nEnter\ntext:ТМ-21\nEnter\nsnap\n";
  keys += "Enter\ntext:" + formula + "\nEnter\n";
  for (const char* range : {"0", "6.2832", "0.2", "0.6"})
    keys += std::string("Alt-L\ntext:") + range + "\nEnter\n";
  keys += "wait:1\nsnap\nEsc\ntext:Д\nwait:1\nsnap\n";
  headless::Result r = Play(keys);
  ASSERT_EQ(r.snaps.size(), 3u) << r.stderrText;
  EXPECT_TRUE(r.snaps[0].Contains(formula)) << r.snaps[0].Text();
  const probe::RgbImage plot = Snap(2);
  ASSERT_EQ(plot.height, 480);
  // Window columns 220 to 620, rows 25 to 130 for S from 0.2 to 0.6.
  const double crank = 0.1, rod = 0.4;
  for (int x = 222; x < 618; x += 5) {
    const double angle = (x - 220) * 6.2832 / 400;
    const double s = crank * std::cos(angle) + std::sqrt(rod * rod - std::pow(crank * std::sin(angle), 2));
    const double row = 130 - (s - 0.2) / 0.4 * 105;
    bool near = false;
    for (int y = 25; y <= 130; ++y)
      near = near || (EgaIndex(plot.At(x, y)) == 1 && std::fabs(y - row) <= 1.5);
    EXPECT_TRUE(near) << "column " << x << ", piston at " << s;
  }
  // Leaving goes on to the lesson's next frame.
  EXPECT_TRUE(r.snaps[2].Contains("Урок окончен")) << r.snaps[2].Text();
}
