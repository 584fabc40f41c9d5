// Register and memory primitives: EGA/VGA register settings for drawing
// into graphics memory behind a text screen, far-memory operations on the
// machine's memory, the command tail and the text-file output filter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/machine.h"

namespace toolkit {

void EnableVideoPlanes();
void RestoreTextAddressing();
void WaitRetrace();
void SetAttributeRegister(std::uint8_t index, std::uint8_t value);
void BlankScreen();
void ShowScreen();

void FarMove(pc::FarPtr destination, pc::FarPtr source, std::uint16_t count);
void FarFill(pc::FarPtr destination, std::uint16_t count, std::uint8_t byte);
std::uint16_t FarStrLen(pc::FarPtr text);

// Copies the command tail of the program's prefix into `buffer` (at least
// 128 bytes), ends it with a 0 and returns its length.
std::uint16_t CopyCommandTail(char* buffer);

void SetTextFileCodePage(std::uint8_t mode);
// Converts bytes [0, fill) of a text file's output buffer in place.
void TextFileCodePageFilter(std::uint8_t* buffer, std::size_t fill);

}  // namespace toolkit
