// The BIOS character fonts, read from PSF console fonts into the emulated
// ROM: 8x8, 8x14 and 8x16 glyphs of code page 866.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine.h"

namespace pc {

// Where the fonts lie in the emulated ROM.
constexpr FarPtr kFont8x8{0xC000, 0x0100};       // 256 glyphs
constexpr FarPtr kFont8x8Upper{0xC000, 0x0500};  // glyphs 80h..FFh (interrupt 1Fh)
constexpr FarPtr kFont8x14{0xC000, 0x0900};
constexpr FarPtr kFont8x16{0xC000, 0x1800};
constexpr FarPtr kRomFont8x8{0xF000, 0xFA6E};  // glyphs 00h..7Fh of the system ROM

// The first 256 glyphs of a PSF (version 1 or 2, plain or gzip-compressed)
// font whose glyphs are 8 pixels wide and `height` lines high; empty with
// `error` set when the file is missing or not such a font.
std::vector<std::uint8_t> LoadPsfFont(const std::string& path, int height, std::string& error);

}  // namespace pc
