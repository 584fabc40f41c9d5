// The demo course's picture frames played by verant, their screens read
// back from PC_PICTURES and compared with the PNG files the course was
// built from: the first picture put over the screen after its effect, the
// second ORed onto the frame's blue background, the first again in the
// review; the CGA class and a class that allows no pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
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

constexpr std::array<std::array<int, 3>, 16> kEga{{{0, 0, 0},
                                                   {0, 0, 170},
                                                   {0, 170, 0},
                                                   {0, 170, 170},
                                                   {170, 0, 0},
                                                   {170, 0, 170},
                                                   {170, 85, 0},
                                                   {170, 170, 170},
                                                   {85, 85, 85},
                                                   {85, 85, 255},
                                                   {85, 255, 85},
                                                   {85, 255, 255},
                                                   {255, 85, 85},
                                                   {255, 85, 255},
                                                   {255, 255, 85},
                                                   {255, 255, 255}}};

int EgaIndex(pc::Rgb c) {
  for (int i = 0; i < 16; ++i)
    if (kEga[std::size_t(i)][0] == c.r && kEga[std::size_t(i)][1] == c.g && kEga[std::size_t(i)][2] == c.b)
      return i;
  return -1;
}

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
