// A stored screen loaded into a frame's planes, in the test process on the
// stand-in PC: the text lines laid in row by row, the colour plane taken as
// it stands, a missing file reported without a message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "frame_fixture.h"
#include "shell/text_viewer.h"
#include "toolkit/keys.h"

namespace {

using script_test::FrameTest;
using script_test::Text80Of;

class ScreenFile : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    name_ = "S" + std::to_string(::getpid() % 100000) + ".SCR";
  }
  void TearDown() override {
    std::remove(name_.c_str());
    FrameTest::TearDown();
  }
  void Write(const std::string& bytes) {
    std::ofstream out(name_, std::ios::binary);
    out << bytes;
  }
  std::string name_;
};

TEST_F(ScreenFile, TenLinesAndTheColourPlane) {
  std::string text;
  for (int k = 0; k < 10; ++k)
    text += "ROW" + std::to_string(k) + (k == 3 ? std::string(90, 'w') : "") + "\r\n";
  text.resize(2000, ' ');
  std::string colours;
  for (int k = 0; k < 1920; ++k) colours += char(k % 251);
  Write(text + colours + std::string(80, 'x'));
  slot_.textPlane->fill('#');
  EXPECT_EQ(shell::ViewTextFile(slot_, 'R', 7, Text80Of(name_), toolkit::kKeyF10), 1920);
  const shell::TextPlane& plane = *slot_.textPlane;
  auto row = [&](int r) { return std::string(plane.begin() + r * 80, plane.begin() + r * 80 + 80); };
  EXPECT_EQ(row(0), "ROW0" + std::string(76, ' '));
  EXPECT_EQ(row(3), "ROW3" + std::string(76, 'w')) << "characters past the 80th are dropped";
  EXPECT_EQ(row(9), "ROW9" + std::string(76, ' '));
  for (int r = 10; r < 24; ++r) EXPECT_EQ(row(r), std::string(80, ' ')) << r;
  for (int k = 0; k < 1920; ++k) ASSERT_EQ((*slot_.colourPlane)[std::size_t(k)], k % 251) << k;
}

TEST_F(ScreenFile, MissingFileGivesMinusOneWithoutAMessage) {
  slot_.textPlane->fill('#');
  EXPECT_EQ(shell::ViewTextFile(slot_, 'R', 7, Text80Of("NO" + name_), toolkit::kKeyF10), -1);
  EXPECT_EQ(keys_->beeps, 0);
  EXPECT_EQ((*slot_.textPlane)[0], '#') << "nothing is lost";
}

}  // namespace
