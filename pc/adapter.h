// The display adapter: its devices behind the I/O ports (CRTC, and on
// EGA/VGA the sequencer, graphics controller, attribute controller and DAC;
// the CGA's and Hercules card's mode registers) and the video memory window
// A000h..BFFFh through the memory path.
#pragma once

#include <array>
#include <cstdint>

#include "settings.h"
#include "vga_attribute.h"
#include "vga_crtc.h"
#include "vga_graphics.h"
#include "vga_sequencer.h"
#include "video_memory.h"
#include "video_ports.h"

namespace pc {

// CGA mode control bits (port 3D8h).
constexpr std::uint8_t kCgaModeGraphics = 0x02;
constexpr std::uint8_t kCgaModeMonochrome = 0x04;
constexpr std::uint8_t kCgaModeHighResolution = 0x10;
// Hercules mode control bits (port 3B8h).
constexpr std::uint8_t kHerculesModeGraphics = 0x02;
constexpr std::uint8_t kHerculesModePage1 = 0x80;

class VideoAdapter {
 public:
  static constexpr std::uint32_t kWindowStart = 0xA0000;
  static constexpr std::uint32_t kWindowSize = 0x20000;

  void Reset(Adapter kind);
  Adapter kind() const { return kind_; }
  bool isEgaOrVga() const { return kind_ == Adapter::Vga || kind_ == Adapter::Ega; }
  bool isMonochrome() const { return kind_ == Adapter::Hercules || kind_ == Adapter::Mono; }

  // A CPU access to video memory, by linear address inside the window.
  std::uint8_t ReadMemory(std::uint32_t linear) { return memory_.CpuRead(linear, sequencer_, graphics_); }
  void WriteMemory(std::uint32_t linear, std::uint8_t value) {
    memory_.CpuWrite(linear, value, sequencer_, graphics_);
  }
  void WriteMemoryRun(std::uint32_t linear, const std::uint8_t* bytes, std::uint32_t count) {
    memory_.CpuWriteRun(linear, bytes, count, sequencer_, graphics_);
  }
  void FillMemoryWords(std::uint32_t linear, std::uint16_t word, std::uint32_t count) {
    memory_.CpuFillWords(linear, word, count, sequencer_, graphics_);
  }

  // Whether the adapter answers this port; In/Out do the access.
  bool HasPort(std::uint16_t port) const;
  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);

  // The devices, for the BIOS and the display side (renderer, front ends).
  Crtc& crtcDevice() { return crtc_; }
  const Crtc& crtcDevice() const { return crtc_; }
  Sequencer& sequencerDevice() { return sequencer_; }
  const Sequencer& sequencerDevice() const { return sequencer_; }
  GraphicsController& graphicsDevice() { return graphics_; }
  const GraphicsController& graphicsDevice() const { return graphics_; }
  AttributeController& attributeDevice() { return attribute_; }
  const AttributeController& attributeDevice() const { return attribute_; }
  Dac& dac() { return dac_; }
  const Dac& dac() const { return dac_; }
  const VideoMemory& memory() const { return memory_; }

  std::uint8_t crtc(std::uint8_t index) const { return crtc_.Get(index); }
  void SetCrtc(std::uint8_t index, std::uint8_t value) { crtc_.Set(index, value); }
  std::uint8_t sequencer(std::uint8_t index) const { return sequencer_.Get(index); }
  std::uint8_t graphics(std::uint8_t index) const { return graphics_.Get(index); }
  std::uint8_t attribute(std::uint8_t index) const { return attribute_.Get(index); }
  std::uint8_t cgaMode() const { return cga_mode_; }
  std::uint8_t cgaColour() const { return cga_colour_; }
  void SetCgaMode(std::uint8_t v) { cga_mode_ = v; }
  void SetCgaColour(std::uint8_t v) { cga_colour_ = v; }
  std::uint8_t herculesMode() const { return hercules_mode_; }
  std::uint8_t herculesConfig() const { return hercules_config_; }

  // The CRTC port pair the BIOS programs (3D4h colour, 3B4h monochrome).
  std::uint16_t crtcPort() const { return crtc_port_; }
  void SetCrtcPort(std::uint16_t port) { crtc_port_ = port; }

  // Display start and hardware cursor as the CRTC holds them (in words).
  std::uint16_t startAddress() const { return crtc_.startAddress(); }
  std::uint16_t cursorAddress() const { return crtc_.cursorAddress(); }

  // Whether the display scans out a graphics picture.
  bool ShowsGraphics() const;

 private:
  std::uint8_t ReadStatus();

  Adapter kind_ = Adapter::Vga;
  VideoMemory memory_;
  Crtc crtc_;
  Sequencer sequencer_;
  GraphicsController graphics_;
  AttributeController attribute_;
  Dac dac_;
  std::uint8_t misc_output_ = 0x67;
  std::uint8_t cga_mode_ = 0, cga_colour_ = 0;
  std::uint8_t hercules_mode_ = 0, hercules_config_ = 0;
  std::uint16_t crtc_port_ = port::kColourCrtcIndex;
  std::uint32_t status_reads_ = 0;
};

}  // namespace pc
