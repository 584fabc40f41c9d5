/*
 * Loads a whole font file into memory and cuts out the bytes of its first 256 glyphs. LoadPsfFont
 * gets the file from ReadWhole, then fills one set of layout values from whichever of two headers
 * the first bytes show, so that a single check and a single copy serve both.
 */
#include "fonts.h"

#include <zlib.h>

namespace pc {

namespace {

bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& out) {
  gzFile f = gzopen(path.c_str(), "rb");  // reads plain files as they are
  if (!f) return false;
  std::uint8_t buf[8192];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  // A negative count is a read error: the load then fails instead of passing off the bytes so far
  // as the whole file.
  bool ok = n == 0;
  gzclose(f);
  return ok;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8 | std::uint32_t(d[at + 2]) << 16 |
         std::uint32_t(d[at + 3]) << 24;
}

}  // namespace

std::vector<std::uint8_t> LoadPsfFont(const std::string& path, int height, std::string& error) {
  std::vector<std::uint8_t> data;
  if (!ReadWhole(path, data)) {
    error = path + ": cannot be read";
    return {};
  }
  std::size_t glyphsAt = 0, glyphBytes = 0, count = 0, width = 8, lines = 0;
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
    glyphsAt = 4;
    // One byte a line, since the width stays 8: data[3] = 16 needs 4 + 256 * 16 = 4100 bytes of
    // file.
    glyphBytes = lines = data[3];
    count = (data[2] & 1) ? 512 : 256;
  } else if (data.size() >= 32 && Le32(data, 0) == 0x864AB572) {
    glyphsAt = Le32(data, 8);
    count = Le32(data, 16);
    glyphBytes = Le32(data, 20);
    lines = Le32(data, 24);
    width = Le32(data, 28);
  } else {
    error = path + ": not a PSF font";
    return {};
  }
  if (width != 8 || int(lines) != height || glyphBytes != lines || count < 256 ||
      data.size() < glyphsAt + 256 * glyphBytes) {
    error = path + ": not an 8x" + std::to_string(height) + " font of 256 glyphs";
    return {};
  }
  return std::vector<std::uint8_t>(data.begin() + long(glyphsAt),
                                   data.begin() + long(glyphsAt + 256 * glyphBytes));
}

}  // namespace pc
