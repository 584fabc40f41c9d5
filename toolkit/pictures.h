// Pictures and image slots: the incremental decoder that draws a frame's
// picture from the pieces of its bytes, the image slots that hold pictures
// in memory for the reveal effects, drawing a picture from memory, and the
// encoder that writes the same format from the screen.
//
// A picture is a 16-byte header of eight little-endian words (format 2,
// width, height, planes, bits per pixel, row grouping, source family * 256
// + height code, 8000h) and its rows packed in groups: with grouping 2,
// groups of 1024 / r rows (r the bytes of a row), else one row a group.
// Each group is run-length coded on its own: 00h is 127 zero bytes, 80h to
// FFh repeats the next byte (code - 80h) times, 01h to 7Fh copies that many
// bytes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace toolkit {

constexpr int kImageSlots = 16;
constexpr int kPictureHeaderBytes = 16;
constexpr int kPictureBufferBytes = 1024;
constexpr std::uint16_t kPictureFormat = 2;

// The header as eight words.
struct PictureHeader {
  std::uint16_t format = 0;
  std::uint16_t width = 0, height = 0;
  std::uint16_t planes = 0, bitsPerPixel = 0;
  std::uint16_t grouping = 0;
  std::uint16_t source = 0;  // family * 256 + height code
  std::uint16_t marker = 0x8000;
};
PictureHeader ReadPictureHeader(const std::uint8_t* bytes);
void WritePictureHeader(const PictureHeader& header, std::uint8_t* bytes);

// The run-length unpacker's state between calls: the code being worked
// off and what is left of it.
struct Unpacker {
  enum class Code : std::uint8_t { Idle, RunValue, Run, Literal };
  Code code = Code::Idle;
  std::uint8_t value = 0;
  std::uint16_t left = 0;
};

// The stepping of vertical rescaling.
struct Stepping {
  int error = 0, addKeep = 0, addDrop = 0;
};

// The decoder between calls.
struct DecoderState {
  bool active = false;
  bool rowMethod = false;
  bool scaling = false, enlarge = false;
  enum class Draw : std::uint8_t { Rows, Pattern, CgaPlanes } draw = Draw::Rows;
  int x = 0, y = 0;
  int drawWidth = 0;     // pixel width the rows are drawn at
  int pictureWidth = 0;  // pixel width of a stored row
  int rowBytes = 0;
  int rowsLeft = 0;    // source rows not yet unpacked
  int outputLeft = 0;  // screen rows still to draw
  int bufferRows = 0;  // rows the buffer holds when full
  int bufferFill = 0, bufferWant = 0;
  Stepping stepping;
  Unpacker unpacker;
  std::array<std::uint8_t, kPictureBufferBytes> buffer{};
  // Decoding into image slot 1: its first row's screen y, its planes and
  // the bytes of a plane row.
  bool toSlot = false;
  int slotTop = 0, slotPlanes = 0, slotPlaneRow = 0, slotRows = 0;
};

// The encoder between calls.
struct EncoderState {
  int x = 0, y = 0, width = 0, height = 0;
  int rowBytes = 0, groupRows = 0, nextRow = 0;
  bool headerWritten = false;
};

// What LoadImageSlot unpacked into slot 1.
struct SlotGeometry {
  int width = 0, height = 0, bitsPerPixel = 0, planes = 0;
};

struct PictureState {
  DecoderState decoder;
  EncoderState encoder;
  Unpacker unpacker;  // RleUnpack's own
  Stepping stepping;  // ScaleInit's own
  std::array<std::vector<std::uint8_t>, kImageSlots> slots{};
  std::array<bool, kImageSlots> filled{};
  SlotGeometry slotImage;
  bool protectedSlots = false;
};

// Draws a picture from consecutive pieces of its bytes. The caller sets
// state to -1 and passes the first piece (the 16 header bytes at least);
// the decoder gives back the rectangle the picture covers and state 1, and
// while state is 1 takes the next piece. State 0: the picture is finished,
// or its header is not one the decoder can draw in this mode (then width
// and height come back 0: it covers nothing). `byteCount`
// comes back as the bytes of the piece left unread.
void DecodePicture(const std::uint8_t* data, std::int16_t& x, std::int16_t& y, std::int16_t& width,
                   std::int16_t& height, std::uint16_t& byteCount, std::int16_t& state);

// The same into image slot 1 instead of the screen: the picture as the
// current mode's own rows (adapted and rescaled as it would be drawn), for
// the slot forms of the reveal effects at the rectangle given back.
void DecodePictureToSlot(const std::uint8_t* data, std::int16_t& x, std::int16_t& y, std::int16_t& width,
                         std::int16_t& height, std::uint16_t& byteCount, std::int16_t& state);

// Unpacks a whole picture kept in memory (a 32-bit length, the header and
// the packed rows) into image slot 1. `flag`: 1 width doubled, 2 width
// halved, bits per pixel + 2 for a one-plane picture used as it is, 0 for a
// several-plane picture, -1 for an empty or damaged image or no memory.
// `length` bounds what is read of the image.
void LoadImageSlot(const std::uint8_t* memoryImage, std::uint32_t length, std::int16_t& flag);

// Draws a one-plane picture from memory at (x, y) in the write mode (put
// back afterwards), `flag` as LoadImageSlot gives it; returns the write
// mode that was in force.
std::uint16_t PutMemoryImage(const std::uint8_t* memoryImage, std::uint32_t length, std::uint16_t writeMode,
                             int x, int y, std::int16_t& flag);

// The block of an image slot: an empty slot with `size` above 0 gets that
// many bytes, the first four zero; a filled slot gives its block and, when
// `size` is 0, its size.
void GetImageSlot(int slot, std::uint8_t*& pointer, std::uint32_t& size);
// Frees the block of the slot and empties it (slots 4 to 6 stay while
// they are protected).
void FreeImageSlot(int slot);
void ProtectImageSlots();
void UnprotectImageSlots();
void ForgetImageSlot(int slot);
void ShareImageSlot(int source, int target);
// The unpacked picture of slot 1 and its geometry, as LoadImageSlot left it.
struct SlotImage {
  const std::uint8_t* bits = nullptr;
  int width = 0, height = 0, bitsPerPixel = 0, planes = 0;
};
SlotImage SlotOneImage();

// The current video mode (GetVideoMode) into the caller's variable.
void ReadVideoMode(std::uint8_t& mode);

// Writes the picture of a screen rectangle (read page) into `buffer` of
// `space` bytes. State -1 starts (header and groups), 1 comes back when the
// buffer is full (call again with a fresh one; `space` must hold a packed
// group, 1040 bytes), 0 when done. Returns the bytes written this call.
std::uint32_t EncodePicture(std::uint8_t* buffer, int x, int y, int width, int height, std::uint32_t& space,
                            std::int16_t& state);
// Captures a one-plane screen rectangle into a memory image (32-bit length,
// header, groups); on a several-plane screen only the length and header.
// Returns the length.
std::uint32_t CaptureImage(std::vector<std::uint8_t>& image, int x, int y, int width, int height);

// Run-length coding.
std::uint32_t RlePack(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t count);
// 0 destination full, 1 source used up first, 2 both at once; `start`
// false resumes the code the last call stopped in.
int RleUnpack(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t sourceCount,
              std::uint32_t destinationCount, bool start);

// One CGA row of 2-bit pixels as four plane rows (highest plane first) at
// twice the width: 0 -> colour 0, 1 -> 3, 2 -> 4, 3 -> 15. Returns the
// bytes of a plane row.
int CgaRowToPlanes(int width, const std::uint8_t* row, std::uint8_t* planes);
void CgaRowToPlanesDraw(int x, int y, int width, int rows, const std::uint8_t* data);

// Rescaling: over max(source, target) steps ScaleStep answers keep (-1)
// min(source, target) times, drop (0) otherwise.
void ScaleInit(int source, int target);
int ScaleStep();
void ScaleSkip();

}  // namespace toolkit
