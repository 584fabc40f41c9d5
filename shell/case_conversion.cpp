#include "case_conversion.h"

#include <array>
#include <cstddef>

namespace shell {

// Keys without a Latin letter are named by the lower-case letters
// x, y, g, e, w, b, u, r (positions 10, 11, 21, 22, 23, 31, 32, 33).
constexpr KeyRow LatinKeyRow = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 'x', 'y',
                                'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 'g', 'e', 'w',
                                'Z', 'X', 'C', 'V', 'B', 'N', 'M', 'b', 'u', 'r', 0};

// Й Ц У К Е Н Г Ш Щ З Х Ъ / Ф Ы В А П Р О Л Д Ж Э w / Я Ч С М И Т Ь Б Ю r
constexpr KeyRow StandardCyrillicRow = {0x89, 0x96, 0x93, 0x8A, 0x85, 0x8D, 0x83, 0x98, 0x99,
                                        0x87, 0x95, 0x9A, 0x94, 0x9B, 0x82, 0x80, 0x8F, 0x90,
                                        0x8E, 0x8B, 0x84, 0x86, 0x9D, 0x77, 0x9F, 0x97, 0x91,
                                        0x8C, 0x88, 0x92, 0x9C, 0x81, 0x9E, 0x72, 0};

// Я В Е Р Т У Ю И О П Ъ Ю / А С Д Ф Г Ш Й К Л Ж Ы Ч / З Х С Э Б Н М Ь Щ Ц
constexpr KeyRow PhoneticCyrillicRow = {0x9F, 0x82, 0x85, 0x90, 0x92, 0x93, 0x9E, 0x88, 0x8E,
                                        0x8F, 0x9A, 0x9E, 0x80, 0x91, 0x84, 0x94, 0x83, 0x98,
                                        0x89, 0x8A, 0x8B, 0x86, 0x9B, 0x97, 0x87, 0x95, 0x91,
                                        0x9D, 0x81, 0x8D, 0x8C, 0x9C, 0x99, 0x96, 0};

namespace {

constexpr void CaseRangeStep(char mode, std::int16_t& value, int low, int high, int distance) {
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

constexpr std::uint8_t CaseChanged(char mode, std::uint8_t character) {
  std::int16_t value = character;
  CaseRangeStep(mode, value, 0x41, 0x5A, 0x20);  // A..Z / a..z
  CaseRangeStep(mode, value, 0x80, 0x8F, 0x20);  // А..П / а..п
  CaseRangeStep(mode, value, 0x90, 0x9F, 0x50);  // Р..Я / р..я
  return std::uint8_t(value);
}

constexpr std::uint8_t MappedToLatinKey(const KeyRow& cyrillicRow, std::uint8_t character) {
  if (character == ' ') return character;
  for (std::size_t position = 0; cyrillicRow[position] != 0; ++position) {
    if (cyrillicRow[position] == character) character = LatinKeyRow[position];
  }
  return character;
}

// What the steps above make of every byte, worked out when the program is
// built: the markup translates each character of every word it looks up,
// and answers are upper-cased character by character.
using ByteTable = std::array<std::uint8_t, 256>;

constexpr ByteTable CaseTable(char mode) {
  ByteTable table{};
  for (int c = 0; c < 256; ++c) table[std::size_t(c)] = CaseChanged(mode, std::uint8_t(c));
  return table;
}

constexpr ByteTable kUpperCase = CaseTable('U');
constexpr ByteTable kLowerCase = CaseTable('L');
constexpr ByteTable kOtherCase = CaseTable('E');

constexpr ByteTable LayoutTable(const KeyRow& cyrillicRow) {
  ByteTable table{};
  for (int c = 0; c < 256; ++c)
    table[std::size_t(c)] = MappedToLatinKey(cyrillicRow, kUpperCase[std::size_t(c)]);
  return table;
}

constexpr ByteTable kStandardLayout = LayoutTable(StandardCyrillicRow);
constexpr ByteTable kPhoneticLayout = LayoutTable(PhoneticCyrillicRow);

}  // namespace

void ConvertCaseRange(char mode, std::int16_t& value, int low, int high, int distance) {
  CaseRangeStep(mode, value, low, high, distance);
}

void ChangeCase(char mode, std::uint8_t& character) {
  switch (mode) {
    case 'U':
      character = kUpperCase[character];
      break;
    case 'L':
      character = kLowerCase[character];
      break;
    case 'E':
      character = kOtherCase[character];
      break;
    default:
      break;
  }
}

void ChangeCase(char mode, char& character) {
  std::uint8_t byte = std::uint8_t(character);
  ChangeCase(mode, byte);
  character = char(byte);
}

void MapToLatinKey(const KeyRow& cyrillicRow, std::uint8_t& character) {
  character = MappedToLatinKey(cyrillicRow, character);
}

void TranslateLayout(char layout, std::uint8_t& character) {
  if (layout == 'L')
    character = kStandardLayout[character];
  else if (layout == 'V')
    character = kPhoneticLayout[character];
  else
    character = kUpperCase[character];
}

void TranslateLayout(char layout, char& character) {
  std::uint8_t byte = std::uint8_t(character);
  TranslateLayout(layout, byte);
  character = char(byte);
}

}  // namespace shell
