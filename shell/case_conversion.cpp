#include "case_conversion.h"

namespace shell {

// Keys without a Latin letter are named by the lower-case letters
// x, y, g, e, w, b, u, r (positions 10, 11, 21, 22, 23, 31, 32, 33).
const KeyRow LatinKeyRow = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 'x', 'y',
                            'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 'g', 'e', 'w',
                            'Z', 'X', 'C', 'V', 'B', 'N', 'M', 'b', 'u', 'r', 0};

// Й Ц У К Е Н Г Ш Щ З Х Ъ / Ф Ы В А П Р О Л Д Ж Э w / Я Ч С М И Т Ь Б Ю r
const KeyRow StandardCyrillicRow = {0x89, 0x96, 0x93, 0x8A, 0x85, 0x8D, 0x83, 0x98, 0x99, 0x87, 0x95, 0x9A,
                                    0x94, 0x9B, 0x82, 0x80, 0x8F, 0x90, 0x8E, 0x8B, 0x84, 0x86, 0x9D, 0x77,
                                    0x9F, 0x97, 0x91, 0x8C, 0x88, 0x92, 0x9C, 0x81, 0x9E, 0x72, 0};

// Я В Е Р Т У Ю И О П Ъ Ю / А С Д Ф Г Ш Й К Л Ж Ы Ч / З Х С Э Б Н М Ь Щ Ц
const KeyRow PhoneticCyrillicRow = {0x9F, 0x82, 0x85, 0x90, 0x92, 0x93, 0x9E, 0x88, 0x8E, 0x8F, 0x9A, 0x9E,
                                    0x80, 0x91, 0x84, 0x94, 0x83, 0x98, 0x89, 0x8A, 0x8B, 0x86, 0x9B, 0x97,
                                    0x87, 0x95, 0x91, 0x9D, 0x81, 0x8D, 0x8C, 0x9C, 0x99, 0x96, 0};

void ConvertCaseRange(char mode, std::int16_t& value, int low, int high, int distance) {
  if (mode == 'E' || mode == 'L') {
    if (low <= value && value <= high) {
      value = std::int16_t(value + distance);
      return;
    }
  }
  if (mode == 'E' || mode == 'U') {
    if (low + distance <= value && value <= high + distance) value = std::int16_t(value - distance);
  }
}

void ChangeCase(char mode, std::uint8_t& character) {
  std::int16_t value = character;
  ConvertCaseRange(mode, value, 0x41, 0x5A, 0x20);  // A..Z / a..z
  ConvertCaseRange(mode, value, 0x80, 0x8F, 0x20);  // А..П / а..п
  ConvertCaseRange(mode, value, 0x90, 0x9F, 0x50);  // Р..Я / р..я
  character = std::uint8_t(value);
}

void ChangeCase(char mode, char& character) {
  std::uint8_t byte = std::uint8_t(character);
  ChangeCase(mode, byte);
  character = char(byte);
}

void MapToLatinKey(const KeyRow& cyrillicRow, std::uint8_t& character) {
  if (character == ' ') return;
  for (std::size_t position = 0; cyrillicRow[position] != 0; ++position) {
    if (cyrillicRow[position] == character) character = LatinKeyRow[position];
  }
}

void TranslateLayout(char layout, std::uint8_t& character) {
  ChangeCase('U', character);
  if (layout == 'L') MapToLatinKey(StandardCyrillicRow, character);
  if (layout == 'V') MapToLatinKey(PhoneticCyrillicRow, character);
}

void TranslateLayout(char layout, char& character) {
  std::uint8_t byte = std::uint8_t(character);
  TranslateLayout(layout, byte);
  character = char(byte);
}

}  // namespace shell
