#include "video_memory.h"

#include <bit>
#include <cstring>
#include <new>

namespace pc {

void VideoMemory::Reset(Adapter kind) {
  if (storage_) {
    std::memset(storage_.get(), 0, 4 * kPlaneSize);
  } else {
    storage_.reset(static_cast<std::uint8_t*>(std::calloc(4, kPlaneSize)));
    if (!storage_) throw std::bad_alloc();
    for (int p = 0; p < 4; ++p) planes_[p] = storage_.get() + p * kPlaneSize;
  }
  latches_ = {};
  last_fill_ = {};
  odd_bytes_zero_ = 0x0F;
  planar_ = kind == Adapter::Vga || kind == Adapter::Ega;
  switch (kind) {
    case Adapter::Cga:
      flat_start_ = 0xB8000, flat_size_ = 0x8000, flat_mask_ = 0x3FFF;
      break;
    case Adapter::Mono:
      flat_start_ = 0xB0000, flat_size_ = 0x8000, flat_mask_ = 0x0FFF;
      break;
    case Adapter::Hercules:
      flat_start_ = 0xB0000, flat_size_ = 0x10000, flat_mask_ = 0xFFFF;
      break;
    default:
      flat_start_ = flat_size_ = flat_mask_ = 0;
      break;
  }
}

namespace {

// Where a CPU address lands in the planes: the offset inside every plane,
// and the planes it may reach (odd/even and chain-4 pick one by address).
struct PlaneAddress {
  bool decoded;
  std::uint32_t offset;
  std::uint8_t planes;  // bit per plane
};

PlaneAddress Decode(std::uint32_t linear, const Sequencer& seq, const GraphicsController& gc) {
  GraphicsController::MemoryMap map = gc.memoryMap();
  if (linear < map.start || linear >= map.start + map.size) return {false, 0, 0};
  std::uint32_t a = linear - map.start;
  if (seq.chain4()) return {true, (a & ~3u) & 0xFFFF, std::uint8_t(1 << (a & 3))};
  if (seq.oddEven()) return {true, (a & ~1u) & 0xFFFF, std::uint8_t(a & 1 ? 0x0A : 0x05)};
  return {true, a & 0xFFFF, 0x0F};
}

}  // namespace

std::uint8_t VideoMemory::CpuRead(std::uint32_t linear, const Sequencer& seq, const GraphicsController& gc) {
  if (!planar_) {
    if (linear < flat_start_ || linear >= flat_start_ + flat_size_) return 0xFF;
    return planes_[0][(linear - flat_start_) & flat_mask_];
  }
  PlaneAddress at = Decode(linear, seq, gc);
  if (!at.decoded) return 0xFF;
  for (int p = 0; p < 4; ++p) latches_[p] = planes_[p][at.offset];
  if (seq.oddEven() || seq.chain4()) {
    // Text and CGA addressing read the plane the address picks.
    int plane =
        seq.chain4() ? int(linear & 3) : int((gc.Get(GraphicsController::kReadMapSelect) & 2) | (linear & 1));
    return latches_[plane];
  }
  return gc.ReadData(latches_);
}

void VideoMemory::CpuWrite(std::uint32_t linear, std::uint8_t value, const Sequencer& seq,
                           const GraphicsController& gc) {
  last_fill_.valid = false;
  if (!planar_) {
    if (linear >= flat_start_ && linear < flat_start_ + flat_size_)
      planes_[0][(linear - flat_start_) & flat_mask_] = value;
    return;
  }
  PlaneAddress at = Decode(linear, seq, gc);
  if (!at.decoded) return;
  std::uint8_t enabled = std::uint8_t(at.planes & seq.mapMask());
  if (at.offset & 1) odd_bytes_zero_ &= std::uint8_t(~enabled);
  if (gc.PassesCpuByte(enabled)) {
    for (int p = 0; p < 4; ++p)
      if (enabled & (1 << p)) planes_[p][at.offset] = value;
    return;
  }
  PlaneBytes data = gc.WriteData(value, latches_);
  for (int p = 0; p < 4; ++p)
    if (enabled & (1 << p)) planes_[p][at.offset] = data[p];
}

void VideoMemory::CpuWriteRun(std::uint32_t linear, const std::uint8_t* bytes, std::uint32_t count,
                              const Sequencer& seq, const GraphicsController& gc) {
  last_fill_.valid = false;
  // The text screens' case in one pass: odd/even addressing, the run inside
  // the memory map, and every byte reaching its planes unchanged.
  GraphicsController::MemoryMap map = gc.memoryMap();
  std::uint8_t mask = seq.mapMask();
  bool plain = planar_ && seq.oddEven() && !seq.chain4() && linear >= map.start &&
               linear + count <= map.start + map.size && gc.PassesCpuByte(0x0F & mask);
  if (!plain) {
    for (std::uint32_t i = 0; i < count; ++i) CpuWrite(linear + i, bytes[i], seq, gc);
    return;
  }
  if (mask == 0x03) {
    // Characters to plane 0, attributes to plane 1, as the text modes set it.
    std::uint8_t* characters = planes_[0];
    std::uint8_t* attributes = planes_[1];
    // Even addresses are characters, odd ones attributes: every other byte to each.
    const std::uint32_t first = linear - map.start;
    if (first + count <= kPlaneSize) {
      // Nothing wraps: a character and its attribute a pair at a time.
      std::uint32_t i = 0;
      if (first & 1) {
        attributes[first - 1] = bytes[0];
        i = 1;
      }
      std::uint8_t* __restrict to0 = characters + first;
      std::uint8_t* __restrict to1 = attributes + first;
      const std::uint8_t* __restrict from = bytes;
      // Four pairs at a time: the characters are the run's even bytes, which
      // go to the even bytes of plane 0, the attributes its odd bytes, which
      // go to those of plane 1; the planes' odd bytes stay.
      constexpr std::uint8_t kEvenBytes[8] = {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
      std::uint64_t even;
      std::memcpy(&even, kEvenBytes, 8);
      if ((odd_bytes_zero_ & 0x03) == 0x03) {
        // The planes' odd bytes are zero: they are stored over without being read.
        for (; i + 8 <= count; i += 8) {
          std::uint64_t run;
          std::memcpy(&run, from + i, 8);
          const std::uint64_t odd = std::endian::native == std::endian::little ? run >> 8 : run << 8;
          const std::uint64_t plane0 = run & even, plane1 = odd & even;
          std::memcpy(to0 + i, &plane0, 8);
          std::memcpy(to1 + i, &plane1, 8);
        }
      }
      for (; i + 8 <= count; i += 8) {
        std::uint64_t run, plane0, plane1;
        std::memcpy(&run, from + i, 8);
        std::memcpy(&plane0, to0 + i, 8);
        std::memcpy(&plane1, to1 + i, 8);
        // The odd bytes moved one byte down in memory order.
        const std::uint64_t odd = std::endian::native == std::endian::little ? run >> 8 : run << 8;
        plane0 = (plane0 & ~even) | (run & even);
        plane1 = (plane1 & ~even) | (odd & even);
        std::memcpy(to0 + i, &plane0, 8);
        std::memcpy(to1 + i, &plane1, 8);
      }
      for (; i + 1 < count; i += 2) {
        to0[i] = from[i];
        to1[i] = from[i + 1];
      }
      if (i < count) characters[first + i] = bytes[i];
      return;
    }
    for (std::uint32_t i = first & 1; i < count; i += 2) characters[(first + i) & 0xFFFF] = bytes[i];
    for (std::uint32_t i = 1 - (first & 1); i < count; i += 2)
      attributes[(first + i - 1) & 0xFFFF] = bytes[i];
    return;
  }
  const std::uint8_t enabled[2] = {std::uint8_t(0x05 & mask), std::uint8_t(0x0A & mask)};
  std::uint8_t* plane[4] = {planes_[0], planes_[1], planes_[2], planes_[3]};
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t a = linear + i - map.start;
    std::uint32_t offset = (a & ~1u) & 0xFFFF;
    std::uint8_t planes = enabled[a & 1];
    for (int p = 0; p < 4; ++p)
      if (planes & (1 << p)) plane[p][offset] = bytes[i];
  }
}

namespace {

// Puts `value` into the even bytes of plane[from, to) (`from` even) and
// leaves the odd ones, eight bytes at a time; where the odd ones are known
// to be zero they are stored over without being read.
void FillEvenBytes(std::uint8_t* plane, std::uint32_t from, std::uint32_t to, std::uint8_t value,
                   bool oddBytesZero) {
  constexpr std::uint8_t kEvenBytes[8] = {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
  std::uint64_t even;
  std::memcpy(&even, kEvenBytes, 8);
  const std::uint64_t pattern = even & (0x0101010101010101ull * value);
  std::uint8_t* at = plane + from;
  const std::size_t chunks = (to - from) / 8;
  if (oddBytesZero) {
    // Stores only: the pattern eight times over, then eight bytes at a time.
    std::uint64_t block[8];
    for (std::uint64_t& part : block) part = pattern;
    std::size_t k = 0;
    for (; k + 8 <= chunks; k += 8) std::memcpy(at + 8 * k, block, sizeof block);
    for (; k < chunks; ++k) std::memcpy(at + 8 * k, &pattern, 8);
  }
  for (std::size_t k = 0; k < chunks && !oddBytesZero; ++k) {
    std::uint64_t chunk;
    std::memcpy(&chunk, at + 8 * k, 8);
    chunk = (chunk & ~even) | pattern;
    std::memcpy(at + 8 * k, &chunk, 8);
  }
  for (std::uint32_t o = from + std::uint32_t(8 * chunks); o < to; o += 2) plane[o] = value;
}

}  // namespace

void VideoMemory::CpuFillWords(std::uint32_t linear, std::uint16_t word, std::uint32_t count,
                               const Sequencer& seq, const GraphicsController& gc) {
  const std::uint8_t low = std::uint8_t(word), high = std::uint8_t(word >> 8);
  GraphicsController::MemoryMap map = gc.memoryMap();
  std::uint8_t mask = seq.mapMask();
  const std::uint32_t first = linear - map.start;
  // Inside the memory map and one pass through the planes, every byte
  // reaching its planes unchanged.
  bool plain = planar_ && !seq.chain4() && linear >= map.start && linear + count <= map.start + map.size &&
               first + count <= kPlaneSize && gc.PassesCpuByte(0x0F & mask);
  // The same fill again over its own result, nothing written since, stores
  // what the planes hold already (a screen cleared twice by two mode sets).
  const Fill fill{true, linear - map.start, count, word, mask, seq.oddEven()};
  if (plain && fill == last_fill_) return;
  last_fill_.valid = false;
  if (plain && seq.oddEven() && first % 2 == 0) {
    // Even addresses to planes 0 and 2, odd ones to 1 and 3, both at the even offset.
    for (int p = 0; p < 4; ++p) {
      if (!(mask & (1 << p))) continue;
      const bool oddBytesZero = (odd_bytes_zero_ >> p) & 1;
      if (p % 2 == 0)
        FillEvenBytes(planes_[p], first, first + count, low, oddBytesZero);
      else
        FillEvenBytes(planes_[p], first, first + (count & ~1u), high, oddBytesZero);
    }
    last_fill_ = fill;
    return;
  }
  if (plain && !seq.oddEven() && low == high) {
    if (low != 0) odd_bytes_zero_ &= std::uint8_t(~mask);
    for (int p = 0; p < 4; ++p)
      if (mask & (1 << p)) std::memset(planes_[p] + first, low, count);
    last_fill_ = fill;
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i) CpuWrite(linear + i, i % 2 ? high : low, seq, gc);
}

std::uint8_t VideoMemory::InterleavedByte(std::uint32_t offset) const {
  if (!planar_) return planes_[0][offset & flat_mask_];
  return planes_[offset & 1][(offset & ~1u) & 0xFFFF];
}

}  // namespace pc
