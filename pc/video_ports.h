// The I/O ports of the display adapters, named once for the stand-in and
// for the code that programs them.
#pragma once

#include <cstdint>

namespace pc::port {

// Monochrome adapter and Hercules.
constexpr std::uint16_t kMonoCrtcIndex = 0x3B4;
constexpr std::uint16_t kMonoCrtcData = 0x3B5;
constexpr std::uint16_t kHerculesModeControl = 0x3B8;
constexpr std::uint16_t kMonoStatus = 0x3BA;
constexpr std::uint16_t kHerculesConfiguration = 0x3BF;

// EGA/VGA.
constexpr std::uint16_t kAttributeController = 0x3C0;  // index and data, by turns
constexpr std::uint16_t kAttributeRead = 0x3C1;
constexpr std::uint16_t kMiscOutputWrite = 0x3C2;
constexpr std::uint16_t kSequencerIndex = 0x3C4;
constexpr std::uint16_t kSequencerData = 0x3C5;
constexpr std::uint16_t kDacReadIndex = 0x3C7;
constexpr std::uint16_t kDacWriteIndex = 0x3C8;
constexpr std::uint16_t kDacData = 0x3C9;
constexpr std::uint16_t kMiscOutputRead = 0x3CC;
constexpr std::uint16_t kGraphicsIndex = 0x3CE;
constexpr std::uint16_t kGraphicsData = 0x3CF;

// Colour adapters (CGA, and EGA/VGA with a colour display).
constexpr std::uint16_t kColourCrtcIndex = 0x3D4;
constexpr std::uint16_t kColourCrtcData = 0x3D5;
constexpr std::uint16_t kCgaModeControl = 0x3D8;
constexpr std::uint16_t kCgaColourSelect = 0x3D9;
constexpr std::uint16_t kColourStatus = 0x3DA;

// The status port of a CRTC (index port + 6).
constexpr std::uint16_t StatusOf(std::uint16_t crtcIndex) { return std::uint16_t(crtcIndex + 6); }

}  // namespace pc::port
