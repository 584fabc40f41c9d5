// Pictures and image slots.
//
// Not built yet, but for ReadVideoMode: no picture is drawn, every image
// slot stays empty and no memory is handed out.
#include "toolkit/pictures.h"

#include "toolkit/kernel.h"

namespace toolkit {

void DecodePicture(const std::uint8_t* /*data*/, std::int16_t& /*x*/, std::int16_t& /*y*/,
                   std::int16_t& /*width*/, std::int16_t& /*height*/, std::uint16_t& /*byteCount*/,
                   std::int16_t& state) {
  state = 0;
}

void LoadImageSlot(const std::uint8_t* /*memoryImage*/, std::int16_t& flag) { flag = -1; }

std::uint16_t PutMemoryImage(const std::uint8_t* /*memoryImage*/, std::uint16_t writeMode, int /*x*/,
                             int /*y*/, std::int16_t& flag) {
  flag = -1;
  return writeMode;
}

void GetImageSlot(int /*slot*/, std::uint8_t*& pointer, std::uint32_t& size) {
  pointer = nullptr;
  size = 0;
}

void FreeImageSlot(int /*slot*/) {}

void ReadVideoMode(std::uint8_t& mode) { mode = GetVideoMode(); }

}  // namespace toolkit
