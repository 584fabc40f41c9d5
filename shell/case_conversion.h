// Letter case of code page 866 characters and the Latin key under a
// Cyrillic letter, for comparisons that ignore case and keyboard layout.
#pragma once

#include <array>
#include <cstdint>

namespace shell {

// A keyboard's three letter rows, position by position, ending in a NUL.
using KeyRow = std::array<std::uint8_t, 35>;

extern const KeyRow LatinKeyRow;          // the Latin key of each position
extern const KeyRow StandardCyrillicRow;  // standard Russian layout (mode 'L')
extern const KeyRow PhoneticCyrillicRow;  // phonetic layout (mode 'V')

// One step of ChangeCase on the range low..high, whose partners lie
// `distance` above it. Modes 'E' and 'L' lower an upper-case value;
// 'E' and 'U' raise a lower-case one.
void ConvertCaseRange(char mode, std::int16_t& value, int low, int high, int distance);

// Mode 'U' upper case, 'L' lower case, 'E' the other case; any other mode
// leaves the character as it is. Ё and ё never change.
void ChangeCase(char mode, std::uint8_t& character);
void ChangeCase(char mode, char& character);

// Replaces a character that stands in `cyrillicRow` by the Latin key of
// its first position there; a blank stays.
void MapToLatinKey(const KeyRow& cyrillicRow, std::uint8_t& character);

// Upper-cases the character, then for layout 'L' (standard) or 'V'
// (phonetic) turns a Cyrillic letter into the Latin key it stands on.
void TranslateLayout(char layout, std::uint8_t& character);
void TranslateLayout(char layout, char& character);

}  // namespace shell
