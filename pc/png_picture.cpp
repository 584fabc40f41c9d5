/*
 * Encodes an indexed picture as an 8-bit palette PNG and puts it in place under the requested
 * name. WritePng owns the output file and the error text; WriteRows owns the libpng structures and
 * frees them on success and failure alike. A libpng failure jumps from OnPngError back into
 * WriteRows, leaving its message in the PngErrors that WritePng passed down.
 */
#include "png_picture.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace pc {

namespace {

// libpng reports errors by longjmp; the message is kept for the caller.
struct PngErrors {
  std::string message;
};

// libpng requires that an error handler does not return. The message is copied out first, because
// the jump abandons the stack frames it may live in.
void OnPngError(png_structp png, png_const_charp message) {
  static_cast<PngErrors*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

bool WriteRows(std::FILE* file, const Picture& picture, PngErrors& errors) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Must come before the libpng calls below, since a failure in them lands here. Neither png nor
  // info is assigned afterwards, so both still hold their values after the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  for (int i = 0; i < 256; ++i)
    palette[i] = {picture.palette[i].r, picture.palette[i].g, picture.palette[i].b};
  png_set_PLTE(png, info, palette, 256);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y)
    png_write_row(png, picture.pixels.data() + std::size_t(y) * std::size_t(picture.width));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const Picture& picture, const std::string& path, std::string& error) {
  // Beside the target, so the rename stays within one directory.
  std::string temporary = path + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  PngErrors errors;
  bool written = WriteRows(file, picture, errors);
  bool flushed = std::fflush(file) == 0;
  // Taken before fclose, which may overwrite errno.
  int flushErrno = errno;
  bool closed = std::fclose(file) == 0;
  if (!written || !flushed || !closed) {
    error = path + ": " +
            (!written ? (errors.message.empty() ? "cannot be encoded" : errors.message)
                      : std::string(std::strerror(flushErrno)));
    std::remove(temporary.c_str());
    return false;
  }
  // The finished picture replaces an older one only when it is whole.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace pc
