// Frame pictures from PNG files.
#include "frame_images.h"

#include <png.h>

#include <array>
#include <stdexcept>
#include <string>

#include "pc/machine.h"
#include "toolkit/drawing.h"
#include "toolkit/kernel.h"
#include "toolkit/pictures.h"
#include "toolkit/toolkit_state.h"

namespace coursebuild {

namespace {

struct Rgb {
  int r, g, b;
};

// The default palettes of the modes: the sixteen EGA colours, the CGA
// four-colour palette 1 and black and white.
constexpr std::array<Rgb, 16> kEgaColours{{{0, 0, 0},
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
// The position in each palette is the colour number that is drawn with, so the order of the
// entries matters.
constexpr std::array<Rgb, 4> kCgaColours{{{0, 0, 0}, {85, 255, 255}, {255, 85, 255}, {255, 255, 255}}};
constexpr std::array<Rgb, 2> kMonoColours{{{0, 0, 0}, {255, 255, 255}}};

// Compares squared distances in RGB, which needs no root to find the smallest. -1 means that
// nothing has been compared yet, and on a tie the lower index stays. (200, 100, 0) is 1125 away
// from entry 6 of the EGA colours and gives 6.
template <std::size_t N>
int Nearest(const std::array<Rgb, N>& palette, int r, int g, int b) {
  int best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < N; ++i) {
    long dr = r - palette[i].r, dg = g - palette[i].g, db = b - palette[i].b;
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) best = int(i), bestDistance = d;
  }
  return best;
}

// Any mode not named here gets the sixteen colours, so the caller has to rule out unknown modes
// with KnownMode first.
int Quantise(int mode, int r, int g, int b) {
  if (mode == 0x04 || mode == 0x05) return Nearest(kCgaColours, r, g, b);
  if (mode == 0x06) return Nearest(kMonoColours, r, g, b);
  return Nearest(kEgaColours, r, g, b);
}

bool KnownMode(int mode) {
  return mode == 0x04 || mode == 0x05 || mode == 0x06 || mode == 0x0E || mode == 0x10 || mode == 0x12;
}

}  // namespace

// Draws the PNG point by point on the emulated screen and lets the toolkit encode that area. It
// restarts the shared machine and replaces the shared toolkit state, so whatever they held before
// the call is lost.
std::vector<std::uint8_t> EncodePngPicture(const std::filesystem::path& file, int mode, int x, int y,
                                           int& width, int& height) {
  if (!KnownMode(mode))
    throw std::runtime_error("image " + file.string() + ": mode must be 4, 5, 6, 0x0E, 0x10 or 0x12");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str()))
    throw std::runtime_error("image " + file.string() + ": cannot be read as PNG (" + image.message + ")");
  // Makes libpng deliver three bytes per pixel whatever the file's own format, which is what the
  // offset in the drawing loop relies on.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    // Copied before the image is freed, so the text does not depend on the structure afterwards.
    std::string message = image.message;
    png_image_free(&image);
    throw std::runtime_error("image " + file.string() + ": " + message);
  }
  width = int(image.width);
  height = int(image.height);

  // The order matters: the adapter is chosen for the mode, the machine starts with it, the toolkit
  // state is cleared, and only then is the mode set. Each picture thus starts from the same state.
  pc::Settings settings;
  settings.adapter = mode <= 0x06 ? pc::Adapter::Cga : pc::Adapter::Vga;
  pc::TheMachine().PowerOn(settings);
  toolkit::TheToolkit() = toolkit::ToolkitState{};
  toolkit::SetVideoMode(std::uint8_t(mode));
  toolkit::VideoInfo info{};
  toolkit::GetVideoInfo(info);
  // Can only be tested once the mode is set, because the screen size is asked from the toolkit.
  if (x < 0 || y < 0 || x + width > info.width || y + height > info.height)
    throw std::runtime_error("image " + file.string() + ": " + std::to_string(width) + "x" +
                             std::to_string(height) + " at " + std::to_string(x) + "," + std::to_string(y) +
                             " does not fit the screen");
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) {
      // Rows follow each other without gaps: in a picture 10 wide, the pixel at column 2 of row 1
      // starts at byte (10 + 2) * 3 = 36.
      const std::uint8_t* p = &pixels[(std::size_t(py) * std::size_t(width) + std::size_t(px)) * 3];
      toolkit::SetForeground(std::uint16_t(Quantise(mode, p[0], p[1], p[2])));
      toolkit::DrawPoint(x + px, y + py);
    }
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> buffer(4096);
  // The encoder is called repeatedly with the same state variable, starting at -1, and each call's
  // n bytes are appended. The loop goes on as long as the state comes back as 1, so the picture
  // may be larger than the buffer.
  std::int16_t state = -1;
  do {
    std::uint32_t space = std::uint32_t(buffer.size());
    std::uint32_t n = toolkit::EncodePicture(buffer.data(), x, y, width, height, space, state);
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
  } while (state == 1);
  return bytes;
}

// Must run between ParseDescription, which collects the image entries, and BuildCourse, which
// writes frame.picture. Each image replaces the picture and the words set before it, so with
// several in one frame the last one counts.
void EncodeFrameImages(Course& course, const std::filesystem::path& folder) {
  for (Section& section : course.sections)
    for (Frame& frame : section.frames)
      for (const Frame::Image& image : frame.images) {
        int width = 0, height = 0;
        frame.picture = EncodePngPicture(folder / image.file, image.mode, image.x, image.y, width, height);
        // FrameStream adds the picture only when this byte is 1.
        frame.header[5] = 1;
        const int words[4] = {image.x, image.y, width, height};
        for (int k = 0; k < 4; ++k) {
          // Low byte first, so a width of 320 is stored as 64 and 1. These words override any
          // given with "picparams".
          frame.header[12 + 2 * k] = std::uint8_t(words[k]);
          frame.header[13 + 2 * k] = std::uint8_t(words[k] >> 8);
          frame.header_set[12 + 2 * k] = frame.header_set[13 + 2 * k] = true;
        }
      }
}

}  // namespace coursebuild
