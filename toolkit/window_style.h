// Window styles: the colours, border kind and screen facts that every
// window, menu and the file selector of the shell is drawn with.
#pragma once

#include <cstdint>

namespace toolkit {

struct ColourPair {
  std::uint8_t foreground;
  std::uint8_t background;
};

struct WindowStyle {
  ColourPair border;
  ColourPair text;
  ColourPair shadow;
  ColourPair selectedItem;
  ColourPair normalItem;
  ColourPair disabledItem;
  ColourPair selectedHotkey;
  ColourPair normalHotkey;
  std::uint8_t shadowCharacter;
  std::uint8_t fillCharacter;
  std::uint16_t cellWidth;
  std::uint16_t cellHeight;
  std::uint16_t textModeFlag;
  std::uint16_t styleFlags;
  std::uint16_t mousePresent;
  std::uint16_t textRows;
  std::uint16_t textColumns;
};

// Style flags.
constexpr std::uint16_t kStyleSingleBorder = 0x0001;
constexpr std::uint16_t kStyleDoubleBorder = 0x0002;
constexpr std::uint16_t kStyleOwnCharacters = 0x0004;
constexpr std::uint16_t kStyleShadow = 0x0100;
constexpr std::uint16_t kStyleBorder = 0x0200;
constexpr std::uint16_t kStyleFillInterior = 0x0400;
constexpr std::uint16_t kStyleRecolourShadow = 0x0800;

// The shell's default style, and the second default whose normal item
// foreground is 0.
constexpr WindowStyle kShellDefaultStyle = {
    {0, 7}, {0, 7}, {0, 0}, {7, 0}, {1, 7}, {1, 7}, {2, 0}, {4, 7}, ' ', ' ', 8, 8, 0, 0x0702, 0, 0, 0,
};
constexpr WindowStyle kShellSecondDefaultStyle = {
    {0, 7}, {0, 7}, {0, 0}, {7, 0}, {0, 7}, {1, 7}, {2, 0}, {4, 7}, ' ', ' ', 8, 8, 0, 0x0702, 0, 0, 0,
};

// Fills the screen fields: text-mode flag, cell size, text rows and
// columns, and whether a mouse answers.
void InitScreenInfo(WindowStyle& style);

}  // namespace toolkit
