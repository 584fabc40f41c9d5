// Frame pictures and video modes.
//
// CGA (adapter class 0) keeps a frame's packed picture in image slot 0
// from load until the next frame is loaded and draws it at the reveal.
// EGA/VGA (class 1) decodes the picture while the frame loads: in modes
// 0Eh and 10h onto the hidden picture page, copied to page 0 at the reveal;
// in modes 11h and 12h, whose second page begins inside the first, into
// image slot 1, drawn with the slot forms of the effects. A damaged or cut
// picture shows what could be decoded and never stops the lesson.
#include "frame_pictures.h"

#include <algorithm>
#include <vector>

#include "toolkit/console.h"
#include "toolkit/drawing.h"
#include "toolkit/kernel.h"
#include "toolkit/pictures.h"
#include "toolkit/registers.h"
#include "toolkit/reveal.h"

namespace shell {

namespace {

constexpr std::uint32_t kPictureSlotBytes = 16384;
constexpr std::uint8_t kNoPictureMode = 0xFF;

enum AdapterClass : std::uint16_t { kCgaClass = 0, kEgaVgaClass = 1 };

// The graphics mode of the slot's picture mode.
std::uint8_t PictureVideoMode(const CourseSlot& slot) {
  switch (slot.pictureMode) {
    case 0:
      return 0x0E;
    case 1:
      return 0x10;
    case 2:
      return 0x12;
    default:
      return kNoPictureMode;
  }
}

// Modes whose hidden page does not overlap page 0 take the picture there.
bool HasPicturePage(std::uint8_t mode) { return mode == 0x0E || mode == 0x10; }
std::uint8_t PicturePage(std::uint8_t mode) { return mode == 0x0E ? 2 : 1; }

// Write-mode code of the header -> the kernel's write mode.
std::uint16_t FrameWriteMode(const FrameHeader& header) {
  constexpr std::uint16_t kModes[4] = {0, 2, 1, 3};
  return kModes[header.effect() & 3];
}

void SetPictureWord(FrameHeader& header, int k, std::int16_t value) {
  header.bytes[std::size_t(12 + 2 * k)] = std::uint8_t(std::uint16_t(value));
  header.bytes[std::size_t(13 + 2 * k)] = std::uint8_t(std::uint16_t(value) >> 8);
}

std::int16_t PictureWord(const FrameHeader& header, int k) { return std::int16_t(header.pictureWord(k)); }

bool PictureHasArea(const FrameHeader& header) {
  return PictureWord(header, 2) > 0 && PictureWord(header, 3) > 0;
}

// The picture's bytes up to the end of the frame's chain, at most `limit`.
// A broken chain ends them too.
std::uint32_t ReadPictureBytes(CourseSlot& slot, RecordBuffer& stream, std::uint8_t* into,
                               std::uint32_t limit) {
  std::uint32_t count = 0;
  while (count < limit) {
    std::uint8_t byte = 0;
    if (ReadStreamByte(slot.container, byte, stream) != kStreamDone) break;
    into[count++] = byte;
  }
  return count;
}

// Effect 1 to 30: the number of its group's first effect, and the index of the group.
int EffectGroup(int effect, int& type) {
  constexpr int kFirst[7] = {1, 9, 15, 19, 23, 27, 31};
  for (int g = 0; g < 6; ++g)
    if (effect >= kFirst[g] && effect < kFirst[g + 1]) {
      type = effect - kFirst[g];
      return g;
    }
  return -1;
}

void PageEffect(int group, int x, int y, int w, int h, std::uint8_t page, int type) {
  using Form = void (*)(int, int, int, int, std::uint8_t, int);
  constexpr Form kForms[6] = {toolkit::DissolveCellsFromPage, toolkit::DissolveStripsFromPage,
                              toolkit::SnakeColumnsFromPage,  toolkit::SnakeRowsFromPage,
                              toolkit::SweepColumnsFromPage,  toolkit::SweepLinesFromPage};
  kForms[group](x, y, w, h, page, type);
}

void SlotEffect(int group, int x, int y, int w, int h, int type, int bits) {
  using Form = int (*)(int, int, int, int, int, std::uint8_t, int);
  constexpr Form kForms[6] = {toolkit::DissolveCellsFromSlot, toolkit::DissolveStripsFromSlot,
                              toolkit::SnakeColumnsFromSlot,  toolkit::SnakeRowsFromSlot,
                              toolkit::SweepColumnsFromSlot,  toolkit::SweepLinesFromSlot};
  kForms[group](x, y, w, h, type, 0, bits);
}

// Feeds the stream to the decoder in pieces of the staging buffer until
// it has the whole picture or the chain ends.
void DecodeFromStream(CourseSlot& slot, RecordBuffer& stream, FrameHeader& header, bool toSlot) {
  std::vector<std::uint8_t> staging(kPictureSlotBytes);
  std::int16_t x = PictureWord(header, 0), y = PictureWord(header, 1);
  std::int16_t w = PictureWord(header, 2), h = PictureWord(header, 3);
  std::int16_t state = -1;
  bool started = false;
  for (;;) {
    std::uint32_t count = ReadPictureBytes(slot, stream, staging.data(), kPictureSlotBytes);
    if (count == 0) break;
    std::uint16_t left = std::uint16_t(count);
    started = true;
    if (toSlot) {
      toolkit::DecodePictureToSlot(staging.data(), x, y, w, h, left, state);
    } else {
      toolkit::DecodePicture(staging.data(), x, y, w, h, left, state);
    }
    if (state != 1 || count < kPictureSlotBytes) break;
  }
  if (!started) w = h = 0;  // no bytes: nothing to show
  SetPictureWord(header, 0, x);
  SetPictureWord(header, 1, y);
  SetPictureWord(header, 2, w);
  SetPictureWord(header, 3, h);
}

void ShowCgaPicture(FrameHeader& header, RecordBuffer& stream, CourseSlot& slot) {
  toolkit::FreeImageSlot(0);
  std::uint8_t* block = nullptr;
  std::uint32_t size = kPictureSlotBytes;
  toolkit::GetImageSlot(0, block, size);
  // Bytes past the slot's end are dropped: the picture is cut there.
  std::uint32_t count = ReadPictureBytes(slot, stream, block + 4, kPictureSlotBytes - 4);
  block[0] = std::uint8_t(count);
  block[1] = std::uint8_t(count >> 8);
  block[2] = block[3] = 0;
  // Draw and reveal with the picture's own size.
  if (count >= std::uint32_t(toolkit::kPictureHeaderBytes)) {
    toolkit::PictureHeader picture = toolkit::ReadPictureHeader(block + 4);
    SetPictureWord(header, 2, std::int16_t(picture.width));
    SetPictureWord(header, 3, std::int16_t(picture.height));
  } else {
    SetPictureWord(header, 2, 0);
  }
}

void ShowEgaVgaPicture(FrameHeader& header, RecordBuffer& stream, CourseSlot& slot) {
  std::uint8_t target = PictureVideoMode(slot);
  if (target == kNoPictureMode) return;
  std::uint8_t remembered = 0;
  toolkit::ReadVideoMode(remembered);
  bool textMode = remembered == 3;
  if (textMode) toolkit::EnableVideoPlanes();
  toolkit::AdoptVideoMode(target);
  if (HasPicturePage(target)) {
    toolkit::SetDrawPage(PicturePage(target));
    toolkit::ClearScreen(0);
    toolkit::SetWriteMode(0);
    DecodeFromStream(slot, stream, header, false);
    toolkit::SetDrawPage(0);
  } else {
    DecodeFromStream(slot, stream, header, true);
  }
  if (textMode) toolkit::RestoreTextAddressing();
  toolkit::SetDrawPage(0);
  toolkit::AdoptVideoMode(remembered);
}

void RevealCgaPicture(const FrameHeader& header, std::uint16_t writeMode, int effect) {
  std::uint8_t* block = nullptr;
  std::uint32_t size = 0;
  toolkit::GetImageSlot(0, block, size);
  if (block == nullptr || size < 4) return;
  int x = PictureWord(header, 0), y = PictureWord(header, 1);
  int w = PictureWord(header, 2), h = PictureWord(header, 3);
  std::int16_t flag = 0;
  int type = 0, group = EffectGroup(effect, type);
  if (effect > 30) return;
  if (group >= 0) {
    toolkit::LoadImageSlot(block, size, flag);
    int bits = 0;
    if (flag == 1) x *= 2, w *= 2, bits = 1;
    if (flag == 2) x /= 2, w = (w + 1) / 2, bits = 2;
    if (flag >= 3) bits = flag - 2;
    if (bits > 0) {
      toolkit::SetWriteMode(writeMode);
      SlotEffect(group, x, y, w, h, type, bits);
      toolkit::FreeImageSlot(1);
      return;
    }
    toolkit::FreeImageSlot(1);
  }
  toolkit::PutMemoryImage(block, size, writeMode, x, y, flag);
}

void RevealEgaVgaPicture(const CourseSlot& slot, const FrameHeader& header, std::uint16_t writeMode,
                         int effect) {
  std::uint8_t mode = PictureVideoMode(slot);
  if (mode == kNoPictureMode || effect > 30) return;
  int x = PictureWord(header, 0), y = PictureWord(header, 1);
  int w = PictureWord(header, 2), h = PictureWord(header, 3);
  int type = 0, group = EffectGroup(effect, type);
  toolkit::SetWriteMode(writeMode);
  toolkit::SetDrawPage(0);
  if (HasPicturePage(mode)) {
    std::uint8_t page = PicturePage(mode);
    if (group >= 0) {
      PageEffect(group, x, y, w, h, page, type);
    } else if (writeMode == 2) {
      toolkit::CopyPage(0, page);
    } else {
      toolkit::RevealAtOnce(x, y, w, h, page);
    }
  } else if (group >= 0) {
    SlotEffect(group, x, y, w, h, type, 1);
  } else {
    toolkit::RevealSlotAtOnce(x, y, w, h);
  }
}

}  // namespace

void SetFrameVideoMode(CourseSlot& slot, const FrameHeader& header) {
  std::uint8_t current = 0;
  toolkit::ReadVideoMode(current);
  // The start-up set the text mode: a frame without a picture goes back
  // to it from a graphics mode only.
  const bool backToText = !header.hasPicture() && !toolkit::IsTextMode();
  if (slot.adapterClass == kCgaClass) {
    std::uint8_t target = std::uint8_t(slot.textMode);
    if (header.hasPicture()) target = header.hasTextPlane() ? 6 : 5;
    if (target != current && (header.hasPicture() || backToText)) toolkit::SetVideoMode(target);
    return;
  }
  if (slot.adapterClass != kEgaVgaClass) return;
  if (header.hasPicture()) {
    std::uint8_t target = PictureVideoMode(slot);
    if (target == kNoPictureMode || target == current) return;
    // Page 0 of the new mode is cleared before it is shown; the hidden
    // picture page keeps what the loader decoded there.
    toolkit::EnableVideoPlanes();
    toolkit::AdoptVideoMode(target);
    if (target == 0x0E) toolkit::SetDrawPage(0);
    toolkit::SetWriteMode(0);
    if (target != 0x0E) toolkit::SetDrawPage(0);
    toolkit::ClearScreen(0);
    toolkit::BlankScreen();
    toolkit::RestoreTextAddressing();
    toolkit::WaitRetrace();
    toolkit::SetVideoMode(std::uint8_t(target | 0x80));
    return;
  }
  std::uint8_t target = std::uint8_t(slot.textMode);
  if (target == current || !backToText) return;
  toolkit::BlankScreen();
  toolkit::SetVideoMode(target);
  toolkit::WaitRetrace();
  toolkit::ConsoleClearScreen();
}

void ShowPicture(FrameHeader& header, RecordBuffer& stream, CourseSlot& slot) {
  if (slot.adapterClass == kCgaClass) toolkit::FreeImageSlot(0);
  if (slot.adapterClass != kCgaClass && slot.adapterClass != kEgaVgaClass) return;
  if (!PictureHasArea(header)) {
    SetPictureWord(header, 2, 0);
    SetPictureWord(header, 3, 0);
    return;
  }
  if (slot.adapterClass == kCgaClass) {
    ShowCgaPicture(header, stream, slot);
  } else {
    ShowEgaVgaPicture(header, stream, slot);
  }
}

void RevealPicture(CourseSlot& slot, const FrameHeader& header) {
  if (!header.hasPicture() || !PictureHasArea(header)) return;
  std::uint16_t writeMode = FrameWriteMode(header);
  int effect = header.effect() >> 2;
  if (slot.adapterClass == kCgaClass) {
    RevealCgaPicture(header, writeMode, effect);
  } else if (slot.adapterClass == kEgaVgaClass) {
    RevealEgaVgaPicture(slot, header, writeMode, effect);
  }
  toolkit::SetWriteMode(0);
}

}  // namespace shell
