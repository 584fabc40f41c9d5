// Register and memory primitives.
#include "registers.h"

#include "bios.h"
#include "toolkit_state.h"

namespace toolkit {

namespace {

constexpr std::uint16_t kSequencer = 0x3C4;
constexpr std::uint16_t kGraphicsController = 0x3CE;
constexpr std::uint16_t kAttributeController = 0x3C0;
constexpr std::uint16_t kInputStatus = 0x3DA;

void WriteIndexed(std::uint16_t port, std::uint8_t index, std::uint8_t value) {
  Hardware().OutWord(port, std::uint16_t((value << 8) | index));
}

pc::FarPtr Advance(pc::FarPtr p, std::uint16_t by) { return {p.seg, std::uint16_t(p.off + by)}; }

}  // namespace

void EnableVideoPlanes() {
  WriteIndexed(kSequencer, 0x02, 0x0F);  // map mask: all planes
  WriteIndexed(kSequencer, 0x04, 0x07);  // memory mode
  WriteIndexed(kGraphicsController, 0x00, 0x00);  // set/reset
  WriteIndexed(kGraphicsController, 0x01, 0x00);  // enable set/reset
  WriteIndexed(kGraphicsController, 0x02, 0x00);  // colour compare
  WriteIndexed(kGraphicsController, 0x03, 0x00);  // data rotate
  WriteIndexed(kGraphicsController, 0x04, 0x00);  // read map select
  WriteIndexed(kGraphicsController, 0x08, 0xFF);  // bit mask
  WriteIndexed(kGraphicsController, 0x07, 0x00);  // colour don't care
  WriteIndexed(kGraphicsController, 0x06, 0x04);  // miscellaneous: A000h, 64 KB, text display kept
  WriteIndexed(kGraphicsController, 0x05, 0x00);  // mode
}

void RestoreTextAddressing() {
  WriteIndexed(kSequencer, 0x02, 0x03);
  WriteIndexed(kSequencer, 0x04, 0x03);
  for (std::uint8_t reg = 0; reg <= 4; ++reg) WriteIndexed(kGraphicsController, reg, 0x00);
  WriteIndexed(kGraphicsController, 0x08, 0xFF);
  WriteIndexed(kGraphicsController, 0x07, 0x00);
  WriteIndexed(kGraphicsController, 0x06, 0x0E);  // B800h, odd/even, alphanumeric
  WriteIndexed(kGraphicsController, 0x05, 0x10);  // odd/even
}

void WaitRetrace() {
  std::uint16_t status = std::uint16_t(BiosWord(bda::kCrtcPort) + 6);
  while (Hardware().In(status) & 0x08) {
  }
  while (!(Hardware().In(status) & 0x08)) {
  }
}

void SetAttributeRegister(std::uint8_t index, std::uint8_t value) {
  pc::Machine& m = Hardware();
  m.DisableInterrupts();
  m.In(kInputStatus);  // resets the attribute flip-flop
  m.Out(kAttributeController, index);
  m.Out(kAttributeController, value);
  m.Out(kAttributeController, 0x20);  // palette back to the display
  m.EnableInterrupts();
}

void BlankScreen() {
  WaitRetrace();
  SetAttributeRegister(0x12, 0x00);
}

void ShowScreen() {
  WaitRetrace();
  SetAttributeRegister(0x12, 0x0F);
}

void FarMove(pc::FarPtr destination, pc::FarPtr source, std::uint16_t count) {
  pc::Machine& m = Hardware();
  if (source.off < destination.off) {
    for (std::uint16_t i = count; i > 0; --i) m.WriteByte(Advance(destination, i - 1), m.ReadByte(Advance(source, i - 1)));
  } else {
    for (std::uint16_t i = 0; i < count; ++i) m.WriteByte(Advance(destination, i), m.ReadByte(Advance(source, i)));
  }
}

void FarFill(pc::FarPtr destination, std::uint16_t count, std::uint8_t byte) {
  for (std::uint16_t i = 0; i < count; ++i) Hardware().WriteByte(Advance(destination, i), byte);
}

std::uint16_t FarStrLen(pc::FarPtr text) {
  for (std::uint16_t i = 0; i < 255; ++i) {
    if (Hardware().ReadByte(Advance(text, i)) == 0) return i;
  }
  return 0;
}

std::uint16_t CopyCommandTail(char* buffer) {
  pc::Machine& m = Hardware();
  std::uint16_t length = m.ReadByte(pc::kPspSeg, 0x80);
  if (length > 127) length = 127;
  for (std::uint16_t i = 0; i < length; ++i) buffer[i] = char(m.ReadByte(pc::kPspSeg, std::uint16_t(0x81 + i)));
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
      if (b >= 0x80 && b <= 0xAF) b = std::uint8_t(b + 0x30);
      else if (b >= 0xB0 && b <= 0xDF) b = std::uint8_t(b - 0x30);
    } else if (mode == 2) {
      if (b >= 0xB0 && b <= 0xDF) b = std::uint8_t(b + 0x10);
      else if (b >= 0xE0 && b <= 0xEF) b = std::uint8_t(b - 0x30);
    }
  }
}

}  // namespace toolkit
