// Offsets in the BIOS data area (segment 0040h): the stand-in keeps them
// and the toolkit reads and writes them.
#pragma once

#include <cstdint>

namespace pc::bda {

constexpr std::uint16_t kEquipment = 0x10;    // word: equipment list (int 11h)
constexpr std::uint16_t kMemorySize = 0x13;   // word: KB of conventional memory
constexpr std::uint16_t kShiftFlags = 0x17;   // byte: shift flags
constexpr std::uint16_t kShiftFlags2 = 0x18;  // byte: extended shift flags
constexpr std::uint16_t kKeyHead = 0x1A;      // word: offset of the next key to take
constexpr std::uint16_t kKeyTail = 0x1C;      // word: offset of the next free slot
constexpr std::uint16_t kKeyBuffer = 0x1E;    // 16 key words
constexpr std::uint16_t kKeyBufferEnd = 0x3E;
constexpr std::uint16_t kVideoMode = 0x49;        // byte
constexpr std::uint16_t kColumns = 0x4A;          // word
constexpr std::uint16_t kPageLength = 0x4C;       // word: bytes per page
constexpr std::uint16_t kPageStart = 0x4E;        // word: offset of the active page
constexpr std::uint16_t kCursorTable = 0x50;      // 8 words: column, row of each page
constexpr std::uint16_t kCursorType = 0x60;       // word: end line, start line
constexpr std::uint16_t kActivePage = 0x62;       // byte
constexpr std::uint16_t kCrtcPort = 0x63;         // word: 3D4h or 3B4h
constexpr std::uint16_t kModeControl = 0x65;      // byte: CGA mode control value
constexpr std::uint16_t kPalette = 0x66;          // byte: CGA colour select value
constexpr std::uint16_t kTicks = 0x6C;            // dword: timer ticks since midnight
constexpr std::uint16_t kMidnight = 0x70;         // byte: the day has changed
constexpr std::uint16_t kKeyBufferStart = 0x80;   // word
constexpr std::uint16_t kKeyBufferLimit = 0x82;   // word
constexpr std::uint16_t kRows = 0x84;             // byte: text rows - 1 (EGA/VGA)
constexpr std::uint16_t kCharHeight = 0x85;       // word: scan lines per character
constexpr std::uint16_t kEgaInfo = 0x87;          // byte: bit 7 = memory kept at the last mode set
constexpr std::uint16_t kEgaSwitches = 0x88;      // byte
constexpr std::uint16_t kVgaFlags = 0x89;         // byte
constexpr std::uint16_t kKeyboardStatus3 = 0x96;  // byte: bit 4 = enhanced keyboard

}  // namespace pc::bda
