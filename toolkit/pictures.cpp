// Pictures and image slots.
#include "toolkit/pictures.h"

#include <algorithm>
#include <cstring>

#include "toolkit/drawing.h"
#include "toolkit/kernel.h"
#include "toolkit/toolkit_state.h"

namespace toolkit {

namespace {

// Decodes run-length packed pictures to the screen or into image slot 1, captures screen areas in
// the same format and manages the image slots. A picture may arrive in pieces: Decode plans it
// from its header on the first call, then Feed unpacks into a row buffer and EmitBuffer draws each
// full buffer, with all progress kept in the shared DecoderState. EncodePicture works the same way
// in reverse, handing out one caller's buffer at a time. Both start with state -1, go on with 1
// and end with 0, and each has a single shared state, so one picture must end before the next
// begins.
PictureState& Pictures() { return TheToolkit().pictures; }

// Words are stored low byte first and built from single bytes, so p need not be aligned.
std::uint16_t Word(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
void PutWord(std::uint8_t* p, std::uint16_t w) {
  p[0] = std::uint8_t(w);
  p[1] = std::uint8_t(w >> 8);
}
std::uint32_t Long(const std::uint8_t* p) {
  return std::uint32_t(Word(p)) | std::uint32_t(Word(p + 2)) << 16;
}
void PutLong(std::uint8_t* p, std::uint32_t v) {
  PutWord(p, std::uint16_t(v));
  PutWord(p + 2, std::uint16_t(v >> 16));
}

// The largest unpacked image a slot takes: what the PC's memory could hold.
constexpr std::uint32_t kLargestSlotImage = 512u * 1024u;

// Source screen heights by the header's height code.
int SourceHeight(int code) {
  constexpr int kHeights[4] = {200, 350, 400, 480};
  return code >= 0 && code < 4 ? kHeights[code] : 0;
}

// The inverse of SourceHeight for its four heights; a height not listed gets code 0 and so reads
// back as 200.
int HeightCode(int height) {
  switch (height) {
    case 350:
      return 1;
    case 400:
      return 2;
    case 480:
      return 3;
    default:
      return 0;
  }
}

// Works off codes until the destination is full or the source used up.
void Unpack(Unpacker& u, std::uint8_t* destination, std::uint32_t destinationCount,
            const std::uint8_t* source, std::uint32_t sourceCount, std::uint32_t& written,
            std::uint32_t& read) {
  // What is left of a code stays in `u` between calls. Example: 83h 41h into two bytes writes 41h
  // 41h and keeps left = 1, so the next call begins with the third 41h.
  written = read = 0;
  while (written < destinationCount) {
    // RunValue means that a run code was read but its value byte was not, because the source ended
    // between them. The test on it keeps that value from being taken for a new code, even after
    // code 80h, whose count is 0.
    if (u.left == 0 && u.code != Unpacker::Code::RunValue) {
      if (read == sourceCount) return;
      std::uint8_t code = source[read++];
      // Code 0 is a short form for 127 zero bytes and has no value byte. Codes 01h to 7Fh announce
      // that many literal bytes, and 81h to FFh a run of 1 to 127.
      if (code == 0) {
        u.code = Unpacker::Code::Run;
        u.value = 0;
        u.left = 127;
      } else if (code & 0x80) {
        u.code = Unpacker::Code::RunValue;
        u.left = std::uint16_t(code - 0x80);
      } else {
        u.code = Unpacker::Code::Literal;
        u.left = code;
      }
    }
    if (u.code == Unpacker::Code::RunValue) {
      if (read == sourceCount) return;
      u.value = source[read++];
      u.code = Unpacker::Code::Run;
    }
    std::uint32_t n = std::min<std::uint32_t>(u.left, destinationCount - written);
    if (u.code == Unpacker::Code::Literal) {
      n = std::min(n, sourceCount - read);
      // Here left and the room in the destination are above 0, so n is 0 only when the source is
      // used up. The rest of the literal waits for the next piece.
      if (n == 0) return;
      std::memcpy(destination + written, source + read, n);
      read += n;
    } else {
      std::memset(destination + written, u.value, n);
    }
    written += n;
    u.left = std::uint16_t(u.left - n);
  }
}

bool Step(Stepping& s) {
  // A negative error drops this step and a keep pulls the error down again, which spreads the
  // keeps evenly over the steps.
  if (s.error < 0) {
    s.error += s.addDrop;
    return false;
  }
  s.error += s.addKeep;
  return true;
}

Stepping MakeStepping(int source, int target) {
  // Of every `big` steps `m` are keeps. Example: 200 to 350 starts with error 50, adds 400 on a
  // drop and -300 on a keep; the steps run keep, drop, keep, drop, keep, drop, keep and return to
  // 50, four keeps in seven. Equal sizes keep every step.
  int m = std::min(source, target), big = std::max(source, target);
  return Stepping{2 * m - big, 2 * m - 2 * big, 2 * m};
}

// Screen rows the picture's rows give under the stepping: enlarging draws
// a row, then a keep brings the next; shrinking draws the kept rows.
int ScaledRows(Stepping s, int rows, bool enlarge) {
  // The stepping comes by value, so this count leaves the decoder's own stepping at its start. At
  // 200 to 350 four rows give 1 + 2 + 2 + 2 = 7 rows; at 350 to 200 seven rows give 4.
  int out = 0;
  if (enlarge) {
    for (int row = 0; row < rows && out < 0x7FFF; ++row) {
      do ++out;
      while (!Step(s) && out < 0x7FFF);
    }
  } else {
    for (int row = 0; row < rows; ++row) out += Step(s) ? 1 : 0;
  }
  return out;
}

// Puts `rows` stored rows into image slot 1 as the screen's rows would hold them.
void StoreRowsInSlot(const DecoderState& d, int y, int rows, const std::uint8_t* data) {
  std::vector<std::uint8_t>& canvas = Pictures().slots[1];
  const int planes = d.slotPlanes, planeRow = d.slotPlaneRow;
  const std::size_t rowStride = std::size_t(planes) * std::size_t(planeRow);
  for (int r = 0; r < rows; ++r) {
    // The canvas begins at the picture's first drawn row, so screen rows are taken relative to
    // slotTop.
    int row = y + r - d.slotTop;
    if (row < 0 || row >= d.slotRows) continue;
    std::uint8_t* to = canvas.data() + std::size_t(row) * rowStride;
    const std::uint8_t* from = data + std::size_t(r) * std::size_t(d.rowBytes);
    switch (d.draw) {
      case DecoderState::Draw::Rows:
        // Several planes come a plane after the other for all the rows.
        for (int plane = 0; plane < planes; ++plane)
          std::memcpy(
              to + std::size_t(plane) * std::size_t(planeRow),
              data + (std::size_t(plane) * std::size_t(rows) + std::size_t(r)) * std::size_t(planeRow),
              std::size_t(planeRow));
        break;
      case DecoderState::Draw::Pattern:
        for (int plane = 0; plane < planes; ++plane)
          for (int i = 0; i < planeRow && i < d.rowBytes; ++i)
            to[std::size_t(plane * planeRow + i)] |= from[i];
        break;
      case DecoderState::Draw::CgaPlanes: {
        // CgaRowToPlanes writes four planes, the highest first. A canvas with fewer planes takes
        // the last ones: with two planes the copy starts at block 2 and takes planes 1 and 0.
        std::array<std::uint8_t, 4 * kPictureBufferBytes> converted{};
        int bytes =
            CgaRowToPlanes(d.pictureWidth, data + std::size_t(r) * std::size_t(d.rowBytes), converted.data());
        for (int plane = 0; plane < planes; ++plane)
          std::memcpy(to + std::size_t(plane) * std::size_t(planeRow),
                      converted.data() + std::size_t(4 - planes + plane) * std::size_t(bytes),
                      std::size_t(std::min(bytes, planeRow)));
        break;
      }
    }
  }
}

// Draws `rows` stored rows from the decoder's buffer at (x, y).
void DrawStoredRows(const DecoderState& d, int y, int rows, const std::uint8_t* data) {
  if (d.toSlot) {
    StoreRowsInSlot(d, y, rows, data);
    return;
  }
  switch (d.draw) {
    case DecoderState::Draw::Rows:
      PutImageRows(d.x, y, d.drawWidth, rows, data);
      break;
    case DecoderState::Draw::Pattern: {
      // The pattern is drawn in the foreground colour, so the caller's colour is put back
      // afterwards.
      std::uint16_t old = SetForeground(15);
      DrawPatternTransparent(d.x, y, d.drawWidth, rows, data);
      SetForeground(old);
      break;
    }
    case DecoderState::Draw::CgaPlanes:
      CgaRowToPlanesDraw(d.x, y, d.pictureWidth, rows, data);
      break;
  }
}

// Draws the full buffer and moves on; true when the picture is complete.
bool EmitBuffer(DecoderState& d) {
  // Without the row method the buffer holds a group of rows that is drawn in one go. With it the
  // buffer holds one row, which scaling may draw once, several times or not at all.
  if (!d.rowMethod) {
    DrawStoredRows(d, d.y, d.bufferRows, d.buffer.data());
    d.y += d.bufferRows;
    d.rowsLeft -= d.bufferRows;
    d.outputLeft -= d.bufferRows;
  } else {
    --d.rowsLeft;
    if (!d.scaling) {
      DrawStoredRows(d, d.y++, 1, d.buffer.data());
      --d.outputLeft;
    } else if (!d.enlarge) {
      // A dropped row still counts in rowsLeft but takes no screen row.
      if (Step(d.stepping)) {
        DrawStoredRows(d, d.y++, 1, d.buffer.data());
        --d.outputLeft;
      }
    } else {
      // An enlarged row is drawn at least once and repeated until a keep asks for the next.
      // outputLeft is tested first, so the repetition ends at the height that ScaledRows planned.
      do {
        DrawStoredRows(d, d.y++, 1, d.buffer.data());
        --d.outputLeft;
      } while (d.outputLeft > 0 && !Step(d.stepping));
    }
  }
  if (d.rowsLeft <= 0 || d.outputLeft <= 0) return true;
  // The last group may be shorter: with 5 rows a buffer and 3 rows left, only 3 rows are waited
  // for.
  d.bufferRows = std::min(d.bufferRows, d.rowsLeft);
  d.bufferFill = 0;
  d.bufferWant = d.bufferRows * d.rowBytes;
  return false;
}

// Unpacks and draws what the piece holds; true when the picture is complete.
bool Feed(DecoderState& d, const std::uint8_t*& data, std::uint32_t& count) {
  for (;;) {
    if (d.bufferFill < d.bufferWant) {
      std::uint32_t written = 0, read = 0;
      // Unpacking goes on behind the bytes already in the buffer, so a row may be split over
      // several pieces.
      Unpack(d.unpacker, d.buffer.data() + d.bufferFill, std::uint32_t(d.bufferWant - d.bufferFill), data,
             count, written, read);
      d.bufferFill += int(written);
      data += read;
      count -= read;
      // The piece is used up. The part-filled buffer and the unpacker wait in `d` for the next
      // call.
      if (d.bufferFill < d.bufferWant) return false;
    }
    if (EmitBuffer(d)) return true;
  }
}

// The plan of a picture in the current mode: how its rows are drawn, at
// which width, and the rectangle it covers. False: not drawable here.
bool PlanPicture(const PictureHeader& h, DecoderState& d, int& x, int& y, int& width, int& height) {
  if (h.format != kPictureFormat) return false;
  // The words are read as signed, so a width or height of 8000h or more turns negative and is
  // refused.
  int w = std::int16_t(h.width), rows = std::int16_t(h.height);
  if (w <= 0 || rows <= 0) return false;
  if (h.planes < 1 || h.planes > 4 || h.grouping < 2 || h.grouping > 3) return false;
  if (h.bitsPerPixel != 1 && h.bitsPerPixel != 2 && h.bitsPerPixel != 4 && h.bitsPerPixel != 8) return false;
  VideoInfo vi{};
  GetVideoInfo(vi);
  if (vi.driverFamily == kFamilyText) return false;
  // Each plane's row is rounded up to whole bytes by itself: 10 pixels at 1 bit in 4 planes take 2
  // * 4 = 8 bytes.
  int rowBytes = (w * h.bitsPerPixel + 7) / 8 * h.planes;
  if (rowBytes > kPictureBufferBytes) return false;
  bool cgaPicture = h.source == 0 && h.planes == 1;
  d = DecoderState{};
  d.draw = DecoderState::Draw::Rows;
  d.pictureWidth = w;
  d.drawWidth = w;
  if (vi.driverFamily == kFamilyPlanar) {
    if (cgaPicture && h.bitsPerPixel == 1) {
      d.draw = DecoderState::Draw::Pattern;
    } else if (cgaPicture && h.bitsPerPixel == 2) {
      // Each two-bit pixel becomes two pixels on the planar screen, so the width and the x
      // position are doubled.
      d.draw = DecoderState::Draw::CgaPlanes;
      d.drawWidth = 2 * w;
      x *= 2;
    } else if (h.planes != vi.planes || h.bitsPerPixel != 1) {
      return false;
    }
  } else if (h.planes != vi.planes) {
    return false;
  } else if (h.bitsPerPixel != vi.bitsPerPixel) {
    if (vi.driverFamily != kFamilyCga || !cgaPicture) return false;
    if (vi.bitsPerPixel == 1 && h.bitsPerPixel == 2) {
      // The bytes stay as they are and only the pixel count changes: 320 pixels of 2 bits and 640
      // of 1 bit both take 80 bytes. The x position follows the same factor.
      d.drawWidth = 2 * w;
      x *= 2;
    } else if (vi.bitsPerPixel == 2 && h.bitsPerPixel == 1) {
      d.drawWidth = (w + 1) / 2;
      x /= 2;
    } else {
      return false;
    }
    // The rows are read as the screen's own: the same bytes a row.
    if ((d.drawWidth * vi.bitsPerPixel + 7) / 8 != rowBytes) return false;
  }
  int outRows = rows;
  if (vi.driverFamily == kFamilyPlanar) {
    int source = SourceHeight(h.source & 0xFF);
    if (source == 0) return false;
    if (source != vi.height) {
      d.scaling = true;
      d.enlarge = source < vi.height;
      d.stepping = MakeStepping(source, vi.height);
      // The position is scaled with the height, so y = 100 from a 200-row screen becomes 175 on
      // one of 350 rows.
      y = int(std::int32_t(y) * std::int32_t(vi.height) / std::int32_t(source));
      outRows = ScaledRows(d.stepping, rows, d.enlarge);
    }
  }
  // Scaling decides about each row by itself, and an odd grouping stores the planes row by row;
  // both need a buffer of a single row.
  d.rowMethod = d.scaling || ((h.grouping & 1) && h.planes > 1);
  d.rowBytes = rowBytes;
  // As many whole rows as the buffer holds. EncodePicture forms its groups by the same division.
  d.bufferRows = d.rowMethod ? 1 : std::min(kPictureBufferBytes / rowBytes, rows);
  d.bufferWant = d.bufferRows * rowBytes;
  d.rowsLeft = rows;
  d.outputLeft = outRows;
  d.x = x;
  d.y = y;
  width = d.drawWidth;
  height = outRows;
  return true;
}

// Doubling can leave the 16-bit range: 40000 is reported as 32767, where a plain cast would give
// -25536.
std::int16_t Clamp16(int v) { return std::int16_t(std::clamp(v, -32768, 32767)); }

}  // namespace

PictureHeader ReadPictureHeader(const std::uint8_t* b) {
  return PictureHeader{Word(b),     Word(b + 2),  Word(b + 4),  Word(b + 6),
                       Word(b + 8), Word(b + 10), Word(b + 12), Word(b + 14)};
}

void WritePictureHeader(const PictureHeader& h, std::uint8_t* b) {
  // The order of the words must match ReadPictureHeader, which fills the fields by position.
  const std::uint16_t words[8] = {h.format,       h.width,    h.height, h.planes,
                                  h.bitsPerPixel, h.grouping, h.source, h.marker};
  for (int i = 0; i < 8; ++i) PutWord(b + 2 * i, words[i]);
}

namespace {

// Makes image slot 1 the decoder's canvas; false when it would be too large.
bool StartSlotCanvas(DecoderState& d, int height) {
  VideoInfo vi{};
  GetVideoInfo(vi);
  PictureState& p = Pictures();
  // Freed before the size is checked, so a refused picture leaves slot 1 empty. It must also come
  // before slotImage is set, because freeing slot 1 clears that.
  FreeImageSlot(1);
  d.toSlot = true;
  d.slotTop = d.y;
  d.slotPlanes = vi.planes;
  // The canvas takes the screen's format, not the picture's, since it holds the rows as the screen
  // would.
  d.slotPlaneRow = (d.drawWidth * vi.bitsPerPixel + 7) / 8;
  d.slotRows = height;
  // The product is formed in 64 bits so that it cannot wrap before it is compared with the limit.
  std::uint64_t size = std::uint64_t(d.slotPlaneRow) * std::uint64_t(vi.planes) * std::uint64_t(height);
  if (size == 0 || size > kLargestSlotImage) return false;
  // The zero fill matters for pattern rows, which are only ORed in.
  p.slots[1].assign(std::size_t(size), 0);
  p.filled[1] = true;
  p.slotImage = SlotGeometry{d.drawWidth, height, vi.bitsPerPixel, vi.planes};
  return true;
}

void Decode(const std::uint8_t* data, std::int16_t& x, std::int16_t& y, std::int16_t& width,
            std::int16_t& height, std::uint16_t& byteCount, std::int16_t& state, bool toSlot) {
  DecoderState& d = Pictures().decoder;
  std::uint32_t count = byteCount;
  if (state == -1) {
    // A new start abandons a picture that was still being decoded.
    d.active = false;
    if (data == nullptr || count < kPictureHeaderBytes) {
      width = height = 0;
      state = 0;
      return;
    }
    int px = x, py = y, pw = width, ph = height;
    if (!PlanPicture(ReadPictureHeader(data), d, px, py, pw, ph)) {
      d = DecoderState{};
      width = height = 0;  // it covers nothing
      // A refused picture still has its header counted as consumed, so byteCount tells how many
      // bytes follow it.
      byteCount = std::uint16_t(count - kPictureHeaderBytes);
      state = 0;
      return;
    }
    if (toSlot && !StartSlotCanvas(d, ph)) {
      d = DecoderState{};
      width = height = 0;
      byteCount = std::uint16_t(count - kPictureHeaderBytes);
      state = 0;
      return;
    }
    d.active = true;
    // The caller sees the adapted position and size, clamped to 16 bits, while the decoder draws
    // with its own unclamped copies.
    x = Clamp16(px);
    y = Clamp16(py);
    width = Clamp16(pw);
    height = Clamp16(ph);
    data += kPictureHeaderBytes;
    count -= kPictureHeaderBytes;
    state = 1;
  } else if (state != 1 || !d.active) {
    state = 0;
    return;
  }
  if (count > 0 && data == nullptr) count = 0;
  bool done = Feed(d, data, count);
  // Bytes behind the end of the picture are left over and counted here. An unfinished picture has
  // used up its piece and reports 0.
  byteCount = std::uint16_t(count);
  if (done) {
    d.active = false;
    state = 0;
  }
}

}  // namespace

void DecodePicture(const std::uint8_t* data, std::int16_t& x, std::int16_t& y, std::int16_t& width,
                   std::int16_t& height, std::uint16_t& byteCount, std::int16_t& state) {
  Decode(data, x, y, width, height, byteCount, state, false);
}

void DecodePictureToSlot(const std::uint8_t* data, std::int16_t& x, std::int16_t& y, std::int16_t& width,
                         std::int16_t& height, std::uint16_t& byteCount, std::int16_t& state) {
  Decode(data, x, y, width, height, byteCount, state, true);
}

namespace {

// The flag of LoadImageSlot for a header, in the current mode.
std::int16_t AdaptationFlag(const PictureHeader& h) {
  if (h.planes > 1) return 0;
  VideoInfo vi{};
  GetVideoInfo(vi);
  // One-plane rows are drawn as the screen's own only on a one-plane screen.
  if (vi.planes != 1 || vi.driverFamily == kFamilyText) return -1;
  if (vi.bitsPerPixel == 1 && h.bitsPerPixel == 2) return 1;
  if (vi.bitsPerPixel == 2 && h.bitsPerPixel == 1) return 2;
  if (vi.bitsPerPixel != h.bitsPerPixel) return -1;
  // The same depth on both sides gives the depth plus 2, so 1 bit gives 3 and 2 bits give 4. This
  // keeps clear of the values 1 and 2 used above.
  return std::int16_t(h.bitsPerPixel + 2);
}

// A memory image's header and packed bytes, or false for an empty or
// damaged one.
bool OpenMemoryImage(const std::uint8_t* image, std::uint32_t length, PictureHeader& h,
                     const std::uint8_t*& packed, std::uint32_t& packedCount) {
  if (image == nullptr || length < 4) return false;
  // The image begins with a four-byte length. The smaller of that and the bytes really there is
  // used, so a wrong length cannot lead past the end.
  std::uint32_t stored = std::min(Long(image), length - 4);
  if (stored < kPictureHeaderBytes) return false;
  h = ReadPictureHeader(image + 4);
  if (h.format != kPictureFormat || std::int16_t(h.width) <= 0 || std::int16_t(h.height) <= 0) return false;
  if (h.planes < 1 || h.planes > 4 ||
      (h.bitsPerPixel != 1 && h.bitsPerPixel != 2 && h.bitsPerPixel != 4 && h.bitsPerPixel != 8))
    return false;
  if ((h.width * h.bitsPerPixel + 7) / 8 * h.planes > kPictureBufferBytes) return false;
  packed = image + 4 + kPictureHeaderBytes;
  packedCount = stored - kPictureHeaderBytes;
  return true;
}

}  // namespace

void LoadImageSlot(const std::uint8_t* memoryImage, std::uint32_t length, std::int16_t& flag) {
  PictureState& p = Pictures();
  FreeImageSlot(1);
  p.slotImage = SlotGeometry{};
  PictureHeader h;
  const std::uint8_t* packed = nullptr;
  std::uint32_t packedCount = 0;
  if (!OpenMemoryImage(memoryImage, length, h, packed, packedCount)) {
    flag = -1;
    return;
  }
  std::uint32_t rowBytes = std::uint32_t(h.width * h.bitsPerPixel + 7) / 8 * h.planes;
  std::uint32_t size = rowBytes * h.height;
  if (size > kLargestSlotImage) {
    flag = -1;
    return;
  }
  p.slots[1].assign(size, 0);
  p.filled[1] = true;
  Unpacker u;
  std::uint32_t written = 0, read = 0;
  // If the packed bytes end early, the rest of the slot stays zero.
  Unpack(u, p.slots[1].data(), size, packed, packedCount, written, read);
  // Unlike a decoded canvas, the slot keeps the picture's own depth and planes, unadapted to the
  // screen.
  p.slotImage = SlotGeometry{h.width, h.height, h.bitsPerPixel, h.planes};
  flag = AdaptationFlag(h);
  // An image that does not suit the mode is dropped again. Flag 0, for several planes, keeps it.
  if (flag == -1) FreeImageSlot(1);
}

std::uint16_t PutMemoryImage(const std::uint8_t* memoryImage, std::uint32_t length, std::uint16_t writeMode,
                             int x, int y, std::int16_t& flag) {
  std::uint16_t old = SetWriteMode(writeMode);
  PictureHeader h;
  const std::uint8_t* packed = nullptr;
  std::uint32_t packedCount = 0;
  flag = -1;
  if (OpenMemoryImage(memoryImage, length, h, packed, packedCount)) flag = AdaptationFlag(h);
  // A positive flag means one plane, so the row size below needs no plane factor, and
  // OpenMemoryImage has made sure that at least one row fits the buffer.
  if (flag > 0) {
    int width = h.width;
    if (flag == 1) width *= 2, x *= 2;
    if (flag == 2) width = (width + 1) / 2, x /= 2;
    int rowBytes = (h.width * h.bitsPerPixel + 7) / 8;
    int groupRows = kPictureBufferBytes / rowBytes;
    std::array<std::uint8_t, kPictureBufferBytes> buffer{};
    Unpacker u;
    for (int row = 0; row < h.height;) {
      int rows = std::min(groupRows, h.height - row);
      std::uint32_t written = 0, read = 0;
      Unpack(u, buffer.data(), std::uint32_t(rows * rowBytes), packed, packedCount, written, read);
      packed += read;
      packedCount -= read;
      // Only whole rows are drawn: 100 bytes at 40 a row give 2 rows, and the last 20 bytes are
      // left out.
      int complete = int(written) / rowBytes;
      PutImageRows(x, y + row, width, complete, buffer.data());
      if (complete < rows) break;  // the picture's bytes end here
      row += rows;
    }
  }
  SetWriteMode(old);
  return old;
}

void GetImageSlot(int slot, std::uint8_t*& pointer, std::uint32_t& size) {
  pointer = nullptr;
  if (slot < 0 || slot >= kImageSlots) return;
  PictureState& p = Pictures();
  // An empty slot is created with `size` zero bytes. A filled one is never resized: size 0 asks
  // for its length, and another value is left as given. The pointer holds only until the slot is
  // freed or assigned anew.
  if (!p.filled[std::size_t(slot)]) {
    if (size == 0) return;
    p.slots[std::size_t(slot)].assign(size, 0);
    p.filled[std::size_t(slot)] = true;
  } else if (size == 0) {
    size = std::uint32_t(p.slots[std::size_t(slot)].size());
  }
  pointer = p.slots[std::size_t(slot)].data();
}

void FreeImageSlot(int slot) {
  if (slot < 0 || slot >= kImageSlots) return;
  PictureState& p = Pictures();
  // While protection is on, slots 4 to 6 keep their contents and the call does nothing.
  if (p.protectedSlots && slot >= 4 && slot <= 6) return;
  p.slots[std::size_t(slot)].clear();
  p.slots[std::size_t(slot)].shrink_to_fit();
  p.filled[std::size_t(slot)] = false;
  if (slot == 1) p.slotImage = SlotGeometry{};
}

void ProtectImageSlots() { Pictures().protectedSlots = true; }
void UnprotectImageSlots() { Pictures().protectedSlots = false; }

// Unlike FreeImageSlot, this empties a protected slot too.
void ForgetImageSlot(int slot) {
  if (slot < 0 || slot >= kImageSlots) return;
  PictureState& p = Pictures();
  p.slots[std::size_t(slot)] = {};
  p.filled[std::size_t(slot)] = false;
}

void ShareImageSlot(int source, int target) {
  if (source < 0 || source >= kImageSlots || target < 0 || target >= kImageSlots) return;
  PictureState& p = Pictures();
  // This is a copy, so later changes to one slot do not show in the other. An empty source empties
  // the target.
  p.slots[std::size_t(target)] = p.slots[std::size_t(source)];
  p.filled[std::size_t(target)] = p.filled[std::size_t(source)];
}

SlotImage SlotOneImage() {
  const PictureState& p = Pictures();
  // Width 0 means that the slot was filled without a picture, for example by GetImageSlot, so
  // there is no geometry to report.
  if (!p.filled[1] || p.slotImage.width == 0) return {};
  return SlotImage{p.slots[1].data(), p.slotImage.width, p.slotImage.height, p.slotImage.bitsPerPixel,
                   p.slotImage.planes};
}

void ReadVideoMode(std::uint8_t& mode) { mode = GetVideoMode(); }

std::uint32_t RlePack(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t count) {
  std::uint32_t out = 0, i = 0, literalStart = 0;
  // Writes the pending literal bytes in pieces of at most 127, the largest count a literal code
  // holds. The output can therefore grow by one byte for each 127 begun, and the destination needs
  // room for that.
  auto flushLiteral = [&](std::uint32_t end) {
    while (literalStart < end) {
      std::uint32_t n = std::min<std::uint32_t>(127, end - literalStart);
      destination[out++] = std::uint8_t(n);
      std::memcpy(destination + out, source + literalStart, n);
      out += n;
      literalStart += n;
    }
  };
  while (i < count) {
    std::uint32_t run = 1;
    while (i + run < count && run < 127 && source[i + run] == source[i]) ++run;
    // Shorter repeats stay in the literal, since a pair would take two bytes as a run as well.
    // Example: AAh AAh AAh 01h 02h packs to 83h AAh 02h 01h 02h.
    if (run >= 3) {
      // The bytes before the run must go out first to keep the order.
      flushLiteral(i);
      destination[out++] = std::uint8_t(0x80 + run);
      destination[out++] = source[i];
      i += run;
      literalStart = i;
    } else {
      i += run;
    }
  }
  flushLiteral(count);
  return out;
}

int RleUnpack(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t sourceCount,
              std::uint32_t destinationCount, bool start) {
  Unpacker& u = Pictures().unpacker;
  // With `start` false, a code cut off by the end of either buffer in the previous call is carried
  // on.
  if (start) u = Unpacker{};
  std::uint32_t written = 0, read = 0;
  Unpack(u, destination, destinationCount, source, sourceCount, written, read);
  bool full = written == destinationCount, empty = read == sourceCount;
  if (full && empty) return 2;
  return full ? 0 : 1;
}

int CgaRowToPlanes(int width, const std::uint8_t* row, std::uint8_t* planes) {
  constexpr std::uint8_t kColours[4] = {0, 3, 4, 15};
  int planeBytes = (2 * width + 7) / 8;
  std::memset(planes, 0, std::size_t(planeBytes) * 4);
  for (int px = 0; px < width; ++px) {
    // The leftmost pixel sits in the top two bits, so px = 3 needs no shift and sets bits 02h and
    // 01h of the first output byte.
    int value = (row[px / 4] >> (6 - 2 * (px % 4))) & 3;
    std::uint8_t colour = kColours[value];
    for (int half = 0; half < 2; ++half) {
      int out = 2 * px + half;
      for (int plane = 0; plane < 4; ++plane) {
        if (!((colour >> plane) & 1)) continue;
        // The highest plane comes first. Value 2 becomes colour 4, which has only plane 2 set and
        // lands in the second block.
        std::uint8_t* planeRow = planes + std::size_t(3 - plane) * std::size_t(planeBytes);
        planeRow[out / 8] = std::uint8_t(planeRow[out / 8] | (0x80 >> (out % 8)));
      }
    }
  }
  return planeBytes;
}

void CgaRowToPlanesDraw(int x, int y, int width, int rows, const std::uint8_t* data) {
  // One size serves both sides: `width` pixels of 2 bits take as many bytes as 2 * width pixels of
  // 1 bit. `x` must already be doubled, as PlanPicture does.
  int rowBytes = (2 * width + 7) / 8;
  std::array<std::uint8_t, 4 * kPictureBufferBytes> planeRows{};
  if (4 * rowBytes > int(planeRows.size())) return;
  for (int r = 0; r < rows; ++r) {
    CgaRowToPlanes(width, data + std::size_t(r) * std::size_t(rowBytes), planeRows.data());
    PutImageRows(x, y + r, 2 * width, 1, planeRows.data());
  }
}

// This stepping is separate from the decoder's, so callers can scale by themselves while a picture
// is being decoded.
void ScaleInit(int source, int target) { Pictures().stepping = MakeStepping(source, target); }
int ScaleStep() { return Step(Pictures().stepping) ? -1 : 0; }
// Moves the stepping on by one and ignores whether the step was a keep.
void ScaleSkip() { Step(Pictures().stepping); }

std::uint32_t EncodePicture(std::uint8_t* buffer, int x, int y, int width, int height, std::uint32_t& space,
                            std::int16_t& state) {
  EncoderState& e = Pictures().encoder;
  std::uint32_t out = 0;
  if (state == -1) {
    VideoInfo vi{};
    GetVideoInfo(vi);
    int rowBytes = int(ImageSize(width, 1)) - 4;
    if (vi.driverFamily == kFamilyText || width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF ||
        rowBytes > kPictureBufferBytes || space < kPictureHeaderBytes) {
      state = 0;
      space = 0;
      return 0;
    }
    PictureHeader h;
    h.format = kPictureFormat;
    h.width = std::uint16_t(width);
    h.height = std::uint16_t(height);
    h.planes = vi.planes;
    h.bitsPerPixel = vi.bitsPerPixel;
    h.grouping = vi.planes == 1 ? 2 : 3;
    // The high byte holds the driver family and the low byte the height code, which PlanPicture
    // reads to scale the picture.
    h.source = std::uint16_t(vi.driverFamily << 8 | HeightCode(vi.height));
    WritePictureHeader(h, buffer);
    out = kPictureHeaderBytes;
    // One-plane pictures are read in groups that fill the buffer, others row by row, in step with
    // the grouping word just written.
    e = EncoderState{x, y,   width, height, rowBytes, h.grouping == 2 ? kPictureBufferBytes / rowBytes : 1,
                     0, true};
    state = 1;
  } else if (state != 1 || !e.headerWritten) {
    state = 0;
    space = 0;
    return 0;
  }
  std::array<std::uint8_t, kPictureBufferBytes> rows{};
  std::array<std::uint8_t, kPictureBufferBytes + kPictureBufferBytes / 127 + 8> packed{};
  while (e.nextRow < e.height) {
    int count = std::min(e.groupRows, e.height - e.nextRow);
    GetImageRows(e.x, e.y + e.nextRow, e.width, count, rows.data());
    std::uint32_t n = RlePack(packed.data(), rows.data(), std::uint32_t(count * e.rowBytes));
    // The group is not counted as done, so the next call reads and packs it again; the screen area
    // must not change in between. The buffer must hold at least one packed group, or no call gets
    // further.
    if (out + n > space) {
      space -= out;
      return out;  // state stays 1: the next buffer takes this group
    }
    std::memcpy(buffer + out, packed.data(), n);
    out += n;
    e.nextRow += count;
  }
  // headerWritten marks a picture in progress; clearing it makes a further call with state 1 end
  // at once.
  e.headerWritten = false;
  space -= out;
  state = 0;
  return out;
}

std::uint32_t CaptureImage(std::vector<std::uint8_t>& image, int x, int y, int width, int height) {
  VideoInfo vi{};
  GetVideoInfo(vi);
  // Four bytes are kept free for the length, which is known only at the end.
  image.assign(4, 0);
  std::vector<std::uint8_t> piece(4096);
  std::int16_t state = -1;
  bool header = true;
  while (state != 0) {
    std::uint32_t space = std::uint32_t(piece.size());
    std::uint32_t n = EncodePicture(piece.data(), x, y, width, height, space, state);
    // With several planes only the header is kept and the loop ends. AdaptationFlag gives such an
    // image 0, so PutMemoryImage does not draw it.
    if (header && vi.planes > 1) n = std::min<std::uint32_t>(n, kPictureHeaderBytes), state = 0;
    header = false;
    image.insert(image.end(), piece.begin(), piece.begin() + n);
  }
  // The length leaves out its own four bytes, as OpenMemoryImage expects. A failed capture gives
  // length 0, which is refused there.
  std::uint32_t length = std::uint32_t(image.size() - 4);
  PutLong(image.data(), length);
  return length;
}

}  // namespace toolkit
