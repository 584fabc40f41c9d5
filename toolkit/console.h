// The text console: a cursor on the BIOS active page, characters written
// through the kernel in its current colours, scrolling of the 24-line
// frame area, cursor shapes and the beep.
#pragma once

#include <cstdint>

namespace toolkit {

void ConsolePutChar(std::uint8_t character);
// `count` characters, as that many ConsolePutChar calls write them.
void ConsoleWrite(const std::uint8_t* text, int count);
// `count` blanks, as that many ConsolePutChar calls write them.
void ConsoleBlanks(int count);
void ConsoleNewLine();
void ConsoleCursorRight();
void ConsoleCursorLeft();
void ConsoleClearScreen();
void ConsoleClearEol();
void ConsoleGotoRowCol(int row, int column);
void ConsoleNormalCursor();
void ConsoleHideCursor();
void ConsoleSetForeground(std::uint16_t colour);
void ConsoleSetBackground(std::uint16_t colour);
std::uint16_t ConsoleGetForeground();
std::uint16_t ConsoleGetBackground();
void Beep();
void RestoreTextMode();
void ConsoleSetCodePage(std::uint8_t mode);
void SetConsoleOptions(std::uint16_t word);
void AddConsoleOptions(std::uint16_t bits);
void ClearConsoleOptions(std::uint16_t bits);
std::uint16_t IsHandleOpen(std::uint16_t handle);
void ToggleGraphicsCursor();

}  // namespace toolkit
