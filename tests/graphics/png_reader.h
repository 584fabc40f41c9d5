// PNG files read back through libpng's reader, as RGB rows.
#pragma once

#include <png.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/renderer.h"

namespace probe {

// Reads a PNG file into packed RGB bytes and compares it with a rendered picture, so tests can
// hold picture files against the renderer. ReadPng fills an RgbImage, and SameAsPicture then goes
// through it with At and stops at the first pixel that differs. EgaIndex stands apart from that
// path and turns a colour back into its place in kEga by exact match. At checks no bounds, so
// callers keep x and y inside width and height.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel
  pc::Rgb At(int x, int y) const {
    // In an image 640 wide, pixel (5, 2) starts at byte (2 * 640 + 5) * 3 = 3855.
    const std::uint8_t* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
    return {p[0], p[1], p[2]};
  }
};

inline bool ReadPng(const std::string& path, RgbImage& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set before PNG_IMAGE_SIZE, which works out the buffer size from the format; libpng converts
  // grey or palette files to it.
  image.format = PNG_FORMAT_RGB;
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 means rows without padding, which the offset in At relies on. When this
  // fails, out already has its new size, so its pixels count only if true is returned.
  bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// Whether the image shows exactly the picture, pixel for pixel.
inline ::testing::AssertionResult SameAsPicture(const RgbImage& image, const pc::Picture& picture) {
  // Equal sizes keep both At calls below in range.
  if (image.width != picture.width || image.height != picture.height)
    return ::testing::AssertionFailure() << "size " << image.width << "x" << image.height << ", picture "
                                         << picture.width << "x" << picture.height;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (!(image.At(x, y) == picture.At(x, y)))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
  return ::testing::AssertionSuccess();
}

// The sixteen colours of the EGA palette as the pictures show them.
inline constexpr std::array<std::array<int, 3>, 16> kEga{{{0, 0, 0},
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

// The EGA colour number of a pixel's colour; -1 for any other colour.
inline int EgaIndex(pc::Rgb c) {
  for (int i = 0; i < 16; ++i)
    if (kEga[std::size_t(i)][0] == c.r && kEga[std::size_t(i)][1] == c.g && kEga[std::size_t(i)][2] == c.b)
      return i;
  return -1;
}

}  // namespace probe
