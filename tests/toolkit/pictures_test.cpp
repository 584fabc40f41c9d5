// Pictures: the run-length code, pictures written by the encoder in one
// mode and decoded in another, compared pixel for pixel with the source
// after the adaptation between the modes (widths doubled or halved, CGA
// colours on the planes, rows repeated or dropped); pieces of a few bytes;
// damaged headers and cut streams; the image slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "machine_fixture.h"
#include "pc/renderer.h"
#include "toolkit/drawing.h"
#include "toolkit/kernel.h"
#include "toolkit/pictures.h"

using namespace toolkit;

namespace {

using Bytes = std::vector<std::uint8_t>;

}  // namespace

TEST(RunLengthCode, CodesDecodeAsTheyAreDefined) {
  struct Case {
    const char* name;
    Bytes packed;
    Bytes expected;
  } cases[] = {
      {"00h is 127 zeros", {0x00}, Bytes(127, 0x00)},
      {"85h 41h is five 41h", {0x85, 0x41}, Bytes(5, 0x41)},
      {"a literal", {0x03, 1, 2, 3}, {1, 2, 3}},
      {"00h after a literal",
       {0x01, 9, 0x00},
       [] {
         Bytes b{9};
         b.insert(b.end(), 127, 0);
         return b;
       }()},
      {"FFh is the longest run", {0xFF, 7}, Bytes(127, 7)},
  };
  for (const Case& c : cases) {
    Bytes out(c.expected.size(), 0xEE);
    int result = RleUnpack(out.data(), c.packed.data(), std::uint32_t(c.packed.size()),
                           std::uint32_t(out.size()), true);
    EXPECT_EQ(out, c.expected) << c.name;
    EXPECT_EQ(result, 2) << c.name;
  }
  // A run code as the last byte of a piece, its value in the next.
  Bytes out(5, 0);
  std::uint8_t code = 0x85, value = 0x41;
  EXPECT_EQ(RleUnpack(out.data(), &code, 1, 5, true), 1);
  EXPECT_EQ(RleUnpack(out.data(), &value, 1, 5, false), 2);
  EXPECT_EQ(out, Bytes(5, 0x41));
  // A run cut by a full destination goes on in the next call.
  Bytes first(2), second(3);
  Bytes run{0x85, 0x41};
  EXPECT_EQ(RleUnpack(first.data(), run.data(), 2, 2, true), 2);
  EXPECT_EQ(RleUnpack(second.data(), nullptr, 0, 3, false), 2);
  EXPECT_EQ(second, Bytes(3, 0x41));
}

TEST(RunLengthCode, PackedBytesUnpackToTheSourceAndNeverUseCodeZero) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 40; ++trial) {
    Bytes source(std::size_t(random() % 1024 + 1));
    for (std::size_t i = 0; i < source.size(); ++i)
      source[i] = (random() % 3 == 0) ? std::uint8_t(random()) : std::uint8_t(i / 50);
    Bytes packed(source.size() * 2 + 16);
    packed.resize(RlePack(packed.data(), source.data(), std::uint32_t(source.size())));
    // Walk the codes: none is 00h, no code counts more than 127, runs are of three or more.
    for (std::size_t i = 0; i < packed.size();) {
      std::uint8_t c = packed[i];
      ASSERT_NE(c, 0);
      if (c & 0x80) {
        EXPECT_GE(c - 0x80, 3);
        i += 2;
      } else {
        i += 1 + c;
      }
    }
    Bytes out(source.size());
    EXPECT_EQ(
        RleUnpack(out.data(), packed.data(), std::uint32_t(packed.size()), std::uint32_t(out.size()), true),
        2);
    EXPECT_EQ(out, source);
  }
}

namespace {

struct ModeAt {
  pc::Adapter adapter;
  std::uint8_t mode;
};

// One way a picture is drawn in the target mode: the source pixel value
// (as the renderer gives it) that a target pixel shows, or -1 for none.
using SourceAt = std::function<int(const pc::Picture& source, int dx, int dy)>;

class PictureTest : public MachineTest {
 protected:
  // Draws a pseudo-random picture of w x h at (x, y) in the mode, with long
  // runs and noise, and returns the encoded bytes and the rendered screen.
  Bytes EncodeFromScreen(ModeAt at, int x, int y, int w, int h, pc::Picture& screen,
                         std::uint32_t piece = 1100) {
    PowerOn(at.adapter);
    EXPECT_EQ(SetVideoMode(at.mode), 0);
    std::mt19937 random(std::uint32_t(w * 131 + h));
    VideoInfo vi{};
    GetVideoInfo(vi);
    for (int dy = 0; dy < h; ++dy)
      for (int dx = 0; dx < w; ++dx) {
        int colour = ((dx / 5 + dy / 3) % int(vi.colours));
        if (random() % 4 == 0) colour = int(random() % vi.colours);
        SetForeground(std::uint16_t(colour));
        DrawPoint(x + dx, y + dy);
      }
    screen = pc::RenderScreen(M());
    Bytes bytes;
    std::int16_t state = -1;
    do {
      Bytes buffer(piece);
      std::uint32_t space = piece;
      std::uint32_t n = EncodePicture(buffer.data(), x, y, w, h, space, state);
      EXPECT_EQ(space, piece - n);
      bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
    } while (state == 1);
    return bytes;
  }

  // Decodes in the target mode, `piece` bytes a call.
  pc::Picture Decode(ModeAt at, const Bytes& bytes, std::size_t piece, std::int16_t& x, std::int16_t& y,
                     std::int16_t& w, std::int16_t& h, std::int16_t& state) {
    PowerOn(at.adapter);
    EXPECT_EQ(SetVideoMode(at.mode), 0);
    state = -1;
    std::size_t at0 = 0;
    std::size_t first = std::max<std::size_t>(16, piece);
    first = std::min(first, bytes.size());
    std::uint16_t count = std::uint16_t(first);
    DecodePicture(bytes.data(), x, y, w, h, count, state);
    at0 = first - count;
    while (state == 1 && at0 < bytes.size()) {
      std::size_t n = std::min(piece, bytes.size() - at0);
      std::uint16_t c = std::uint16_t(n);
      DecodePicture(bytes.data() + at0, x, y, w, h, c, state);
      at0 += n - c;
      if (c == n) break;
    }
    return pc::RenderScreen(M());
  }
};

// The rows of the source screen a target row shows, from the stepping
// rule: over max(S, T) steps min(S, T) keeps, the error starting at
// 2 min - max. Enlarging shows a row, then a keep brings the next;
// shrinking shows the rows kept.
std::vector<int> RowMap(int rows, int source, int target) {
  std::vector<int> map;
  int m = std::min(source, target), big = std::max(source, target), error = 2 * m - big;
  auto keep = [&] {
    bool k = error >= 0;
    error += k ? 2 * m - 2 * big : 2 * m;
    return k;
  };
  if (source == target) {
    for (int r = 0; r < rows; ++r) map.push_back(r);
  } else if (source < target) {
    for (int r = 0; r < rows; ++r) do
        map.push_back(r);
      while (!keep());
  } else {
    for (int r = 0; r < rows; ++r)
      if (keep()) map.push_back(r);
  }
  return map;
}

struct Adaptation {
  const char* name;
  ModeAt from, to;
  int x, y, w, h;
  // Target x of the picture and its target width, and the value a target
  // pixel shows given the source value at (sx, sy) of the picture.
  int targetX, targetWidth;
  std::function<int(const pc::Picture& s, int x, int dx, int sy)> value;
  int sourceLines, targetLines;
};

int Same(const pc::Picture& s, int x, int dx, int sy) { return s.Value(x + dx, sy); }

}  // namespace

TEST_F(PictureTest, EncodedPicturesDecodeInEveryModePixelForPixel) {
  const int kCga[4] = {0, 3, 4, 15};
  std::vector<Adaptation> table = {
      {"12h on 12h",
       {pc::Adapter::Vga, 0x12},
       {pc::Adapter::Vga, 0x12},
       13,
       9,
       45,
       20,
       13,
       45,
       Same,
       480,
       480},
      {"10h on 10h", {pc::Adapter::Ega, 0x10}, {pc::Adapter::Ega, 0x10}, 0, 0, 64, 17, 0, 64, Same, 350, 350},
      {"0Eh on 0Eh",
       {pc::Adapter::Ega, 0x0E},
       {pc::Adapter::Ega, 0x0E},
       3,
       5,
       300,
       6,
       3,
       300,
       Same,
       200,
       200},
      {"11h on 11h", {pc::Adapter::Vga, 0x11}, {pc::Adapter::Vga, 0x11}, 8, 8, 33, 12, 8, 33, Same, 480, 480},
      {"4 on 4", {pc::Adapter::Cga, 0x04}, {pc::Adapter::Cga, 0x04}, 6, 3, 41, 11, 6, 41, Same, 200, 200},
      {"6 on 6", {pc::Adapter::Cga, 0x06}, {pc::Adapter::Cga, 0x06}, 7, 2, 90, 13, 7, 90, Same, 200, 200},
      {"10h enlarged on 12h",
       {pc::Adapter::Vga, 0x10},
       {pc::Adapter::Vga, 0x12},
       16,
       30,
       24,
       35,
       16,
       24,
       Same,
       350,
       480},
      {"12h shrunk on 10h",
       {pc::Adapter::Vga, 0x12},
       {pc::Adapter::Vga, 0x10},
       16,
       40,
       24,
       41,
       16,
       24,
       Same,
       480,
       350},
      {"0Eh enlarged on 10h",
       {pc::Adapter::Vga, 0x0E},
       {pc::Adapter::Vga, 0x10},
       8,
       10,
       21,
       15,
       8,
       21,
       Same,
       200,
       350},
      {"4 doubled on 6",
       {pc::Adapter::Cga, 0x04},
       {pc::Adapter::Cga, 0x06},
       10,
       4,
       23,
       9,
       20,
       46,
       [](const pc::Picture& s, int x, int dx, int sy) {
         return (s.Value(x + dx / 2, sy) >> (1 - dx % 2)) & 1;
       },
       200,
       200},
      {"6 halved on 4",
       {pc::Adapter::Cga, 0x06},
       {pc::Adapter::Cga, 0x04},
       12,
       4,
       30,
       9,
       6,
       15,
       [](const pc::Picture& s, int x, int dx, int sy) {
         return s.Value(x + 2 * dx, sy) << 1 | s.Value(x + 2 * dx + 1, sy);
       },
       200,
       200},
      {"4 on 10h in CGA colours",
       {pc::Adapter::Cga, 0x04},
       {pc::Adapter::Vga, 0x10},
       4,
       6,
       19,
       8,
       8,
       38,
       [kCga](const pc::Picture& s, int x, int dx, int sy) { return kCga[s.Value(x + dx / 2, sy)]; },
       200,
       350},
      {"6 on 12h in colour 15",
       {pc::Adapter::Cga, 0x06},
       {pc::Adapter::Vga, 0x12},
       4,
       6,
       37,
       8,
       4,
       37,
       [](const pc::Picture& s, int x, int dx, int sy) { return s.Value(x + dx, sy) ? 15 : 0; },
       200,
       480},
  };
  for (const Adaptation& a : table) {
    for (std::size_t piece : {std::size_t(1), std::size_t(3), std::size_t(7), std::size_t(100000)}) {
      SCOPED_TRACE(::testing::Message() << a.name << ", pieces of " << piece);
      pc::Picture source;
      Bytes bytes = EncodeFromScreen(a.from, a.x, a.y, a.w, a.h, source);
      std::int16_t x = std::int16_t(a.x), y = std::int16_t(a.y), w = 999, h = 999, state = 0;
      pc::Picture target = Decode(a.to, bytes, piece, x, y, w, h, state);
      EXPECT_EQ(state, 0);
      std::vector<int> rows = RowMap(a.h, a.sourceLines, a.targetLines);
      int targetY = a.y * a.targetLines / a.sourceLines;
      EXPECT_EQ(x, a.targetX);
      EXPECT_EQ(y, targetY);
      EXPECT_EQ(w, a.targetWidth);
      EXPECT_EQ(h, int(rows.size()));
      // Every source row is shown, the first row first.
      ASSERT_FALSE(rows.empty());
      if (a.sourceLines <= a.targetLines) {
        EXPECT_EQ(rows.back(), a.h - 1);
      }
      int wrong = 0;
      for (int ty = 0; ty < target.height; ++ty)
        for (int tx = 0; tx < target.width; ++tx) {
          int expected = 0;
          int r = ty - targetY;
          if (r >= 0 && r < int(rows.size()) && tx >= a.targetX && tx < a.targetX + a.targetWidth)
            expected = a.value(source, a.x, tx - a.targetX, a.y + rows[std::size_t(r)]);
          if (target.Value(tx, ty) != expected && ++wrong <= 3)
            ADD_FAILURE() << "pixel " << tx << "," << ty << " is " << int(target.Value(tx, ty)) << ", not "
                          << expected;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

namespace {

Bytes Header(std::uint16_t format, std::uint16_t w, std::uint16_t h, std::uint16_t planes, std::uint16_t bits,
             std::uint16_t grouping, std::uint16_t source) {
  Bytes b(16);
  WritePictureHeader(PictureHeader{format, w, h, planes, bits, grouping, source, 0x8000}, b.data());
  return b;
}

}  // namespace

TEST_F(PictureTest, DamagedHeadersAreRefusedWithNothingDrawn) {
  struct Case {
    const char* name;
    ModeAt mode;
    Bytes header;
  } cases[] = {
      {"format 3", {pc::Adapter::Vga, 0x12}, Header(3, 8, 8, 4, 1, 3, 0x0103)},
      {"width 0", {pc::Adapter::Vga, 0x12}, Header(2, 0, 8, 4, 1, 3, 0x0103)},
      {"negative height", {pc::Adapter::Vga, 0x12}, Header(2, 8, 0xFFF0, 4, 1, 3, 0x0103)},
      {"a row above the buffer", {pc::Adapter::Cga, 0x06}, Header(2, 9000, 4, 1, 1, 2, 0)},
      {"a wide four-plane row", {pc::Adapter::Vga, 0x12}, Header(2, 2100, 4, 4, 1, 3, 0x0103)},
      {"five planes", {pc::Adapter::Vga, 0x12}, Header(2, 8, 8, 5, 1, 3, 0x0103)},
      {"3 bits per pixel", {pc::Adapter::Cga, 0x04}, Header(2, 8, 8, 1, 3, 2, 0)},
      {"grouping 7", {pc::Adapter::Vga, 0x12}, Header(2, 8, 8, 4, 1, 7, 0x0103)},
      {"height code 9", {pc::Adapter::Vga, 0x12}, Header(2, 8, 8, 4, 1, 3, 0x0109)},
      {"four planes on CGA", {pc::Adapter::Cga, 0x04}, Header(2, 8, 8, 4, 1, 3, 0x0103)},
      {"two planes on four", {pc::Adapter::Vga, 0x12}, Header(2, 8, 8, 2, 1, 3, 0x0103)},
      {"a 4-bit picture on CGA", {pc::Adapter::Cga, 0x06}, Header(2, 8, 8, 1, 4, 2, 0x0400)},
      {"a planar family's 2-bit picture on EGA", {pc::Adapter::Ega, 0x10}, Header(2, 8, 8, 1, 2, 2, 0x0101)},
      {"text mode", {pc::Adapter::Vga, 0x03}, Header(2, 8, 8, 1, 2, 2, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = c.header;
    bytes.insert(bytes.end(), {0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F});
    std::int16_t x = 0, y = 0, w = 0, h = 0, state = 0;
    pc::Picture before;
    {
      PowerOn(c.mode.adapter);
      SetVideoMode(c.mode.mode);
      before = pc::RenderScreen(M());
    }
    pc::Picture after = Decode(c.mode, bytes, bytes.size(), x, y, w, h, state);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(after.values, before.values);
    // And no later piece is taken.
    std::uint16_t count = 4;
    state = 1;
    DecodePicture(bytes.data() + 16, x, y, w, h, count, state);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(pc::RenderScreen(M()).values, before.values);
  }
  // Fewer than 16 header bytes.
  Bytes shortHeader = Header(2, 8, 8, 4, 1, 3, 0x0103);
  std::int16_t x = 0, y = 0, w = 0, h = 0, state = -1;
  std::uint16_t count = 15;
  DecodePicture(shortHeader.data(), x, y, w, h, count, state);
  EXPECT_EQ(state, 0);
}

TEST_F(PictureTest, ACutPictureShowsTheRowsItHasAndWaitsForMore) {
  pc::Picture source;
  Bytes bytes = EncodeFromScreen({pc::Adapter::Vga, 0x12}, 0, 0, 40, 30, source);
  // Each four-plane row is a group of its own: cut the stream in the middle.
  Bytes cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2));
  std::int16_t x = 0, y = 0, w = 0, h = 0, state = 0;
  pc::Picture target = Decode({pc::Adapter::Vga, 0x12}, cut, 5, x, y, w, h, state);
  EXPECT_EQ(state, 1);
  int complete = 0;
  for (int row = 0; row < 30; ++row) {
    bool same = true;
    for (int col = 0; col < 40; ++col) same = same && target.Value(col, row) == source.Value(col, row);
    if (!same) break;
    ++complete;
  }
  EXPECT_GT(complete, 5);
  EXPECT_LT(complete, 30);
  for (int row = complete + 1; row < 30; ++row)
    for (int col = 0; col < 40; ++col) ASSERT_EQ(target.Value(col, row), 0) << col << "," << row;
}

TEST_F(PictureTest, GarbageAfterAGoodHeaderStaysInsideTheBuffers) {
  std::mt19937 random(3);
  const std::pair<ModeAt, Bytes> headers[] = {
      {{pc::Adapter::Vga, 0x12}, Header(2, 640, 480, 4, 1, 3, 0x0103)},
      {{pc::Adapter::Vga, 0x12}, Header(2, 1024, 350, 4, 1, 2, 0x0101)},
      {{pc::Adapter::Ega, 0x10}, Header(2, 4000, 100, 1, 2, 2, 0)},
      {{pc::Adapter::Cga, 0x06}, Header(2, 8191, 300, 1, 1, 2, 0)},
      {{pc::Adapter::Cga, 0x04}, Header(2, 4095, 300, 1, 2, 2, 0)},
  };
  for (const auto& [mode, header] : headers) {
    Bytes bytes = header;
    for (int i = 0; i < 20000; ++i) bytes.push_back(std::uint8_t(random()));
    std::int16_t x = 600, y = 400, w = 0, h = 0, state = 0;
    Decode(mode, bytes, 333, x, y, w, h, state);
    EXPECT_TRUE(state == 0 || state == 1);
  }
}

TEST_F(PictureTest, ImageSlotsHoldPicturesForTheEffects) {
  // A captured CGA picture unpacks into slot 1 and draws from memory in a write mode.
  PowerOn(pc::Adapter::Cga);
  SetVideoMode(0x04);
  for (int i = 0; i < 30; ++i) {
    SetForeground(std::uint16_t(i % 4));
    FillRectangle(10 + i, 20, 1, 9);
  }
  Bytes image;
  std::uint32_t length = CaptureImage(image, 10, 20, 30, 9);
  EXPECT_EQ(length, image.size() - 4);
  pc::Picture drawn = pc::RenderScreen(M());
  std::int16_t flag = 0;
  LoadImageSlot(image.data(), std::uint32_t(image.size()), flag);
  EXPECT_EQ(flag, 4);  // 2 bits per pixel, used as it is
  SlotImage slot = SlotOneImage();
  ASSERT_NE(slot.bits, nullptr);
  EXPECT_EQ(slot.width, 30);
  EXPECT_EQ(slot.height, 9);
  std::uint8_t* block = nullptr;
  std::uint32_t size = 0;
  GetImageSlot(1, block, size);
  EXPECT_EQ(size, 8u * 9u);
  ClearScreen(0);
  SetForeground(3);
  FillRectangle(10, 20, 30, 9);
  PutMemoryImage(image.data(), std::uint32_t(image.size()), 3, 10, 20, flag);  // XOR
  EXPECT_EQ(GetWriteMode(), 0);
  pc::Picture xored = pc::RenderScreen(M());
  for (int col = 0; col < 30; ++col)
    EXPECT_EQ(xored.Value(10 + col, 24), 3 ^ drawn.Value(10 + col, 24)) << col;
  // On the two-colour screen the 2-bit picture is doubled.
  SetVideoMode(0x06);
  LoadImageSlot(image.data(), std::uint32_t(image.size()), flag);
  EXPECT_EQ(flag, 1);
  // An empty image, a cut length and a several-plane picture.
  Bytes empty(4, 0);
  LoadImageSlot(empty.data(), 4, flag);
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(SlotOneImage().bits, nullptr);
  LoadImageSlot(image.data(), 10, flag);
  EXPECT_EQ(flag, -1);
  PowerOn(pc::Adapter::Vga);
  SetVideoMode(0x12);
  SetForeground(9);
  FillRectangle(0, 0, 16, 4);
  Bytes planar(4);
  std::int16_t state = -1;
  Bytes buffer(4096);
  std::uint32_t space = 4096;
  std::uint32_t n = EncodePicture(buffer.data(), 0, 0, 16, 4, space, state);
  planar.insert(planar.end(), buffer.begin(), buffer.begin() + n);
  planar[0] = std::uint8_t(n), planar[1] = std::uint8_t(n >> 8);
  LoadImageSlot(planar.data(), std::uint32_t(planar.size()), flag);
  EXPECT_EQ(flag, 0);
  size = 0;
  GetImageSlot(1, block, size);
  EXPECT_EQ(size, 2u * 4u * 4u);  // every plane's rows
  EXPECT_EQ(SlotOneImage().planes, 4);
  // A several-plane capture holds the header only.
  EXPECT_EQ(CaptureImage(image, 0, 0, 16, 4), 16u);
  // Slots: an empty slot with a size gets a zeroed block, a filled one its block.
  block = nullptr;
  size = 100;
  GetImageSlot(5, block, size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0] | block[1] | block[2] | block[3], 0);
  std::uint8_t* again = nullptr;
  std::uint32_t asked = 0;
  GetImageSlot(5, again, asked);
  EXPECT_EQ(again, block);
  EXPECT_EQ(asked, 100u);
  ProtectImageSlots();
  FreeImageSlot(5);
  asked = 0;
  GetImageSlot(5, again, asked);
  EXPECT_EQ(asked, 100u);
  UnprotectImageSlots();
  FreeImageSlot(5);
  asked = 0;
  GetImageSlot(5, again, asked);
  EXPECT_EQ(again, nullptr);
}
