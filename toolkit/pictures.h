// Pictures and image slots: the incremental decoder that draws a frame's
// picture from the pieces of its bytes, the image slots that hold pictures
// in memory for the reveal effects, and drawing a picture from memory.
#pragma once

#include <cstdint>

namespace toolkit {

constexpr int kImageSlots = 16;

// Draws a picture from consecutive pieces of its bytes. The caller sets
// state to -1 and passes the first piece (the 16 header bytes at least);
// the decoder gives back the rectangle the picture covers and state 1, and
// while state is 1 takes the next piece. State 0: the picture is finished
// (or its header is not one the decoder knows).
void DecodePicture(const std::uint8_t* data, std::int16_t& x, std::int16_t& y, std::int16_t& width,
                   std::int16_t& height, std::uint16_t& byteCount, std::int16_t& state);

// Unpacks a whole picture kept in memory (a 32-bit length, the header and
// the packed rows) into image slot 1. `flag`: 1 width doubled, 2 width
// halved, bits per pixel + 2 for a one-plane picture used as it is, 0 for a
// several-plane picture, -1 for an empty image or no memory.
void LoadImageSlot(const std::uint8_t* memoryImage, std::int16_t& flag);

// Draws a one-plane picture from memory at (x, y) in the write mode (put
// back afterwards), `flag` as LoadImageSlot gives it; returns the write
// mode that was in force.
std::uint16_t PutMemoryImage(const std::uint8_t* memoryImage, std::uint16_t writeMode, int x, int y,
                             std::int16_t& flag);

// The block of an image slot: an empty slot with `size` above 0 gets that
// many bytes (null when there is no memory); a filled slot gives its block
// and its size.
void GetImageSlot(int slot, std::uint8_t*& pointer, std::uint32_t& size);
// Frees the block of the slot and empties it.
void FreeImageSlot(int slot);

// The current video mode (GetVideoMode) into the caller's variable.
void ReadVideoMode(std::uint8_t& mode);

}  // namespace toolkit
