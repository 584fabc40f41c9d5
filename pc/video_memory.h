// The video memory path: the CPU's window A0000h..BFFFFh onto the adapter's
// memory. EGA/VGA memory is four 64 KB planes behind the latches, reached
// through the sequencer and the graphics controller; the CGA (16 KB), the
// monochrome adapter (4 KB) and the Hercules card (64 KB) hold plain bytes
// that repeat across their part of the window.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "settings.h"
#include "vga_graphics.h"
#include "vga_sequencer.h"

namespace pc {

class VideoMemory {
 public:
  static constexpr std::uint32_t kPlaneSize = 0x10000;

  void Reset(Adapter kind);

  // A CPU access at a linear address inside the window. A read loads the
  // latches (EGA/VGA); an address the adapter does not decode reads FFh and
  // takes no write.
  std::uint8_t CpuRead(std::uint32_t linear, const Sequencer& seq, const GraphicsController& gc);
  void CpuWrite(std::uint32_t linear, std::uint8_t value, const Sequencer& seq, const GraphicsController& gc);
  // `count` CPU writes of `bytes` at consecutive addresses from `linear`.
  void CpuWriteRun(std::uint32_t linear, const std::uint8_t* bytes, std::uint32_t count, const Sequencer& seq,
                   const GraphicsController& gc);

  // `count` CPU writes at consecutive addresses from `linear` of the bytes
  // of `word`, low byte first: low, high, low, ... (the BIOS's clearing of
  // a screen with blanks or zeros).
  void CpuFillWords(std::uint32_t linear, std::uint16_t word, std::uint32_t count, const Sequencer& seq,
                    const GraphicsController& gc);

  // What the display reads: a byte of a plane, and the byte at `offset` of
  // a text or CGA-layout screen (on EGA/VGA even offsets lie in plane 0 and
  // odd ones in plane 1; on the others the plain memory).
  std::uint8_t Plane(int plane, std::uint32_t offset) const {
    return planes_[plane & 3][offset & (kPlaneSize - 1)];
  }
  std::uint8_t InterleavedByte(std::uint32_t offset) const;
  const PlaneBytes& latches() const { return latches_; }

 private:
  bool planar_ = true;
  std::uint32_t flat_start_ = 0, flat_size_ = 0;  // the window part of a plain memory
  std::uint32_t flat_mask_ = 0;
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  // The four planes one after another, taken zeroed from the allocator at
  // the first reset (fresh pages, nothing to clear).
  std::unique_ptr<std::uint8_t[], Free> storage_;
  std::array<std::uint8_t*, 4> planes_{};
  PlaneBytes latches_{};
  // The last fill that stored its words straight into the planes, while no
  // write has changed them since: where in the planes, what, and the
  // sequencer state that placed it.
  struct Fill {
    bool valid = false;
    std::uint32_t offset = 0, count = 0;
    std::uint16_t word = 0;
    std::uint8_t mapMask = 0;
    bool oddEven = false;
    bool operator==(const Fill&) const = default;
  };
  Fill last_fill_;
  // A bit per plane: every byte of the plane at an odd offset is zero (reset,
  // and no write has reached an odd offset of the plane since; the text
  // modes' odd/even addressing writes even offsets only).
  std::uint8_t odd_bytes_zero_ = 0;
};

}  // namespace pc
