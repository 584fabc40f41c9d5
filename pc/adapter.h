// The display adapter: its registers behind the I/O ports and the video
// memory window A000h..BFFFh. Only the text path is built: the window holds
// plain bytes (B800h colour text, B000h monochrome text). The planar EGA/VGA
// memory and its data path will take over ReadMemory/WriteMemory for the
// graphics modes.
#pragma once

#include <array>
#include <cstdint>

#include "settings.h"

namespace pc {

// CRTC registers the BIOS and the front ends use.
enum CrtcRegister : std::uint8_t {
  kCrtcCursorStart = 0x0A,
  kCrtcCursorEnd = 0x0B,
  kCrtcStartHigh = 0x0C,
  kCrtcStartLow = 0x0D,
  kCrtcCursorHigh = 0x0E,
  kCrtcCursorLow = 0x0F,
};

class VideoAdapter {
 public:
  static constexpr std::uint32_t kWindowStart = 0xA0000;
  static constexpr std::uint32_t kWindowSize = 0x20000;

  void Reset(Adapter kind);
  Adapter kind() const { return kind_; }
  bool isEgaOrVga() const { return kind_ == Adapter::Vga || kind_ == Adapter::Ega; }
  bool isMonochrome() const { return kind_ == Adapter::Hercules || kind_ == Adapter::Mono; }

  // Video memory, by linear address inside the window.
  std::uint8_t ReadMemory(std::uint32_t linear) const;
  void WriteMemory(std::uint32_t linear, std::uint8_t value);

  // Whether the adapter answers this port; In/Out do the access.
  bool HasPort(std::uint16_t port) const;
  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);

  std::uint8_t crtc(std::uint8_t index) const { return crtc_[index % crtc_.size()]; }
  void SetCrtc(std::uint8_t index, std::uint8_t value) { crtc_[index % crtc_.size()] = value; }
  std::uint8_t sequencer(std::uint8_t index) const { return sequencer_[index % sequencer_.size()]; }
  std::uint8_t graphics(std::uint8_t index) const { return graphics_[index % graphics_.size()]; }
  std::uint8_t attribute(std::uint8_t index) const { return attribute_[index % attribute_.size()]; }
  std::uint8_t herculesMode() const { return hercules_mode_; }
  std::uint8_t herculesConfig() const { return hercules_config_; }

  // The CRTC port pair the BIOS programs (3D4h colour, 3B4h monochrome).
  std::uint16_t crtcPort() const { return crtc_port_; }
  void SetCrtcPort(std::uint16_t port) { crtc_port_ = port; }

  // Display start and hardware cursor as the CRTC holds them (in words).
  std::uint16_t startAddress() const { return std::uint16_t(crtc(kCrtcStartHigh) << 8 | crtc(kCrtcStartLow)); }
  std::uint16_t cursorAddress() const { return std::uint16_t(crtc(kCrtcCursorHigh) << 8 | crtc(kCrtcCursorLow)); }

 private:
  std::uint8_t ReadStatus();

  Adapter kind_ = Adapter::Vga;
  std::array<std::uint8_t, kWindowSize> window_{};
  std::array<std::uint8_t, 0x19> crtc_{};
  std::array<std::uint8_t, 0x05> sequencer_{};
  std::array<std::uint8_t, 0x09> graphics_{};
  std::array<std::uint8_t, 0x15> attribute_{};
  std::array<std::uint8_t, 768> dac_{};
  std::uint8_t crtc_index_ = 0, sequencer_index_ = 0, graphics_index_ = 0, attribute_index_ = 0;
  bool attribute_wants_data_ = false;
  std::uint8_t misc_output_ = 0x67;
  std::uint16_t dac_write_ = 0, dac_read_ = 0;
  std::uint8_t cga_mode_ = 0, cga_colour_ = 0;
  std::uint8_t hercules_mode_ = 0, hercules_config_ = 0;
  std::uint16_t crtc_port_ = 0x3D4;
  std::uint32_t status_reads_ = 0;
};

}  // namespace pc
