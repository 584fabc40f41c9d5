// The picture decoder and the image slots on any bytes. Input: a byte that
// picks the adapter and mode, a byte that sets the size of the pieces the
// decoder is fed, then the picture's bytes (header and packed rows); the
// same bytes are also unpacked into image slot 1 and drawn from memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/machine.h"
#include "toolkit/kernel.h"
#include "toolkit/pictures.h"
#include "toolkit/toolkit_state.h"

namespace {

struct ModeAt {
  pc::Adapter adapter;
  std::uint8_t mode;
};

constexpr ModeAt kModes[] = {
    {pc::Adapter::Vga, 0x12}, {pc::Adapter::Vga, 0x10},      {pc::Adapter::Ega, 0x0E},
    {pc::Adapter::Vga, 0x11}, {pc::Adapter::Cga, 0x04},      {pc::Adapter::Cga, 0x06},
    {pc::Adapter::Vga, 0x0D}, {pc::Adapter::Hercules, 0x0B},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const ModeAt& at = kModes[data[0] % std::size(kModes)];
  std::size_t piece = std::size_t(data[1]) * 7 + 1;
  data += 2;
  size -= 2;
  pc::Settings settings;
  settings.adapter = at.adapter;
  pc::TheMachine().PowerOn(settings);
  toolkit::TheToolkit() = toolkit::ToolkitState{};
  toolkit::SetVideoMode(at.mode);

  std::int16_t x = std::int16_t(size % 700) - 30, y = std::int16_t(size % 500) - 10, w = 0, h = 0, state = -1;
  std::size_t first = std::min(size, std::max<std::size_t>(piece, 16));
  std::uint16_t count = std::uint16_t(first);
  toolkit::DecodePicture(data, x, y, w, h, count, state);
  std::size_t at0 = first - count;
  while (state == 1 && at0 < size) {
    std::size_t n = std::min(piece, size - at0);
    std::uint16_t c = std::uint16_t(n);
    toolkit::DecodePicture(data + at0, x, y, w, h, c, state);
    if (c == n) break;
    at0 += n - c;
  }

  std::vector<std::uint8_t> image(4 + size);
  image[0] = std::uint8_t(size), image[1] = std::uint8_t(size >> 8);
  std::copy(data, data + size, image.begin() + 4);
  std::int16_t flag = 0;
  toolkit::LoadImageSlot(image.data(), std::uint32_t(image.size()), flag);
  toolkit::PutMemoryImage(image.data(), std::uint32_t(image.size()), std::uint16_t(size & 3), x, y, flag);
  return 0;
}
