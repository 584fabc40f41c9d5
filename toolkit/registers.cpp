// Register and memory primitives.
#include "registers.h"

#include "bios.h"
#include "pc/vga_attribute.h"
#include "pc/vga_graphics.h"
#include "pc/vga_sequencer.h"
#include "pc/video_ports.h"
#include "toolkit_state.h"

namespace toolkit {

namespace {

using GC = pc::GraphicsController;
using Seq = pc::Sequencer;
constexpr std::uint16_t kSequencer = pc::port::kSequencerIndex;
constexpr std::uint16_t kGraphicsController = pc::port::kGraphicsIndex;
constexpr std::uint16_t kAttributeController = pc::port::kAttributeController;
constexpr std::uint16_t kInputStatus = pc::port::kColourStatus;

// The index travels in the low byte and the value in the high byte, so one word write fills the
// index port and the data port after it: index 02h with value 0Fh goes out as 0F02h.
void WriteIndexed(std::uint16_t port, std::uint8_t index, std::uint8_t value) {
  Hardware().OutWord(port, std::uint16_t((value << 8) | index));
}

// Only the offset moves, and it wraps within the segment: FFFFh plus 1 gives 0000h.
pc::FarPtr Advance(pc::FarPtr p, std::uint16_t by) { return {p.seg, std::uint16_t(p.off + by)}; }

}  // namespace

void EnableVideoPlanes() {
  WriteIndexed(kSequencer, Seq::kMapMask, 0x0F);  // all planes
  // Bit 2 turns odd/even addressing off, so an address reaches the same offset in every plane the
  // map mask enables.
  WriteIndexed(kSequencer, Seq::kMemoryMode, 0x07);
  WriteIndexed(kGraphicsController, GC::kSetReset, 0x00);
  WriteIndexed(kGraphicsController, GC::kEnableSetReset, 0x00);
  WriteIndexed(kGraphicsController, GC::kColourCompare, 0x00);
  WriteIndexed(kGraphicsController, GC::kDataRotate, 0x00);
  WriteIndexed(kGraphicsController, GC::kReadMapSelect, 0x00);
  WriteIndexed(kGraphicsController, GC::kBitMask, 0xFF);
  WriteIndexed(kGraphicsController, GC::kColourDontCare, 0x00);
  WriteIndexed(kGraphicsController, GC::kMiscellaneous, 0x04);  // A000h, 64 KB, text display kept
  WriteIndexed(kGraphicsController, GC::kMode, 0x00);
}

void RestoreTextAddressing() {
  // Text keeps characters in plane 0 and attributes in plane 1, so only these two stay writable.
  WriteIndexed(kSequencer, Seq::kMapMask, 0x03);
  WriteIndexed(kSequencer, Seq::kMemoryMode, 0x03);
  for (std::uint8_t reg = GC::kSetReset; reg <= GC::kReadMapSelect; ++reg)
    WriteIndexed(kGraphicsController, reg, 0x00);
  WriteIndexed(kGraphicsController, GC::kBitMask, 0xFF);
  WriteIndexed(kGraphicsController, GC::kColourDontCare, 0x00);
  WriteIndexed(kGraphicsController, GC::kMiscellaneous, 0x0E);  // B800h, odd/even, alphanumeric
  WriteIndexed(kGraphicsController, GC::kMode, 0x10);           // odd/even
}

// The status port lies 6 above the CRTC port (3D4h gives 3DAh). The first loop lets a retrace
// already running end, so the return falls at the start of a fresh one.
void WaitRetrace() {
  std::uint16_t status = std::uint16_t(BiosWord(bda::kCrtcPort) + 6);
  while (Hardware().In(status) & 0x08) {
  }
  while (!(Hardware().In(status) & 0x08)) {
  }
}

// Index and value go through one port and a flip-flop tells them apart, so interrupts stay off for
// the whole sequence. They are on at return, whatever they were before.
void SetAttributeRegister(std::uint8_t index, std::uint8_t value) {
  pc::Machine& m = Hardware();
  m.DisableInterrupts();
  m.In(kInputStatus);  // resets the attribute flip-flop
  m.Out(kAttributeController, index);
  m.Out(kAttributeController, value);
  // Until this write the palette is cut off from the display and the screen stays blank.
  m.Out(kAttributeController, pc::AttributeController::kIndexPaletteToDisplay);
  m.EnableInterrupts();
}

void BlankScreen() {
  WaitRetrace();
  SetAttributeRegister(pc::AttributeController::kColourPlaneEnable, 0x00);
}

void ShowScreen() {
  WaitRetrace();
  SetAttributeRegister(pc::AttributeController::kColourPlaneEnable, 0x0F);
}

// With the source at the lower offset the copy runs from the last byte down, so overlapping bytes
// are read before they are overwritten: 3 bytes from offset 0 to 1 go 2 to 3, 1 to 2, 0 to 1.
void FarMove(pc::FarPtr destination, pc::FarPtr source, std::uint16_t count) {
  pc::Machine& m = Hardware();
  if (source.off < destination.off) {
    for (std::uint16_t i = count; i > 0; --i)
      m.WriteByte(Advance(destination, i - 1), m.ReadByte(Advance(source, i - 1)));
  } else {
    for (std::uint16_t i = 0; i < count; ++i)
      m.WriteByte(Advance(destination, i), m.ReadByte(Advance(source, i)));
  }
}

void FarFill(pc::FarPtr destination, std::uint16_t count, std::uint8_t byte) {
  for (std::uint16_t i = 0; i < count; ++i) Hardware().WriteByte(Advance(destination, i), byte);
}

// A result of 0 means an empty text or no 0 byte among the first 255; the longest length reported
// is 254.
std::uint16_t FarStrLen(pc::FarPtr text) {
  for (std::uint16_t i = 0; i < 255; ++i) {
    if (Hardware().ReadByte(Advance(text, i)) == 0) return i;
  }
  return 0;
}

std::uint16_t CopyCommandTail(char* buffer) {
  pc::Machine& m = Hardware();
  // The limit keeps the last read at FFh, the end of the prefix, and leaves room for the closing 0
  // in 128 bytes.
  std::uint16_t length = m.ReadByte(pc::kPspSeg, 0x80);
  if (length > 127) length = 127;
  for (std::uint16_t i = 0; i < length; ++i)
    buffer[i] = char(m.ReadByte(pc::kPspSeg, std::uint16_t(0x81 + i)));
  buffer[length] = 0;
  return length;
}

void SetTextFileCodePage(std::uint8_t mode) { TheToolkit().textFileCodePage = mode; }

void TextFileCodePageFilter(std::uint8_t* buffer, std::size_t fill) {
  std::uint8_t mode = TheToolkit().textFileCodePage;
  if (mode == 0) return;
  for (std::size_t i = 0; i < fill; ++i) {
    std::uint8_t& b = buffer[i];
    if (mode == 1) {
      // The two ranges change places, 80h with B0h. The else matters: a byte just raised to B0h
      // would otherwise be lowered again.
      if (b >= 0x80 && b <= 0xAF)
        b = std::uint8_t(b + 0x30);
      else if (b >= 0xB0 && b <= 0xDF)
        b = std::uint8_t(b - 0x30);
    } else if (mode == 2) {
      // Here the ranges rotate: B0h becomes C0h and E0h becomes B0h, so a second pass does not
      // undo the first.
      if (b >= 0xB0 && b <= 0xDF)
        b = std::uint8_t(b + 0x10);
      else if (b >= 0xE0 && b <= 0xEF)
        b = std::uint8_t(b - 0x30);
    }
  }
}

}  // namespace toolkit
