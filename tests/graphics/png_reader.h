// PNG files read back through libpng's reader, as RGB rows.
#pragma once

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pc/renderer.h"

namespace probe {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel
  pc::Rgb At(int x, int y) const {
    const std::uint8_t* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
    return {p[0], p[1], p[2]};
  }
};

inline bool ReadPng(const std::string& path, RgbImage& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// Whether the image shows exactly the picture, pixel for pixel.
inline ::testing::AssertionResult SameAsPicture(const RgbImage& image, const pc::Picture& picture) {
  if (image.width != picture.width || image.height != picture.height)
    return ::testing::AssertionFailure() << "size " << image.width << "x" << image.height << ", picture "
                                         << picture.width << "x" << picture.height;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (!(image.At(x, y) == picture.At(x, y)))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
  return ::testing::AssertionSuccess();
}

}  // namespace probe
