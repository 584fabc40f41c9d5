// Small operations that many parts of the training shell share: the clock,
// the lesson's random numbers, bits of flag bytes, colour attributes, the
// current window style, free disk space and the console's text output.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "text80.h"
#include "toolkit/window_style.h"

namespace shell {

// A time of day as TimeStamp takes it (8 bytes; kept in the saved-state
// record): no date, no hundredths.
struct TimeStampRecord {
  std::int32_t minutes = 0;  // hour x 60 + minute
  std::int32_t seconds = 0;  // 0 to 59
};
static_assert(sizeof(TimeStampRecord) == 8);

// The current time of day (DOS function 2Ch).
void TimeStamp(TimeStampRecord& stamp);
// Whole seconds since the stamp. The stamp holds no date, so a reading
// earlier in the day than the stamp is taken as the next day: an interval
// over midnight counts across it and is never negative.
void ElapsedSeconds(const TimeStampRecord& stamp, std::int32_t& seconds);
// The same from the stamp to a time of day `now` already read.
std::int32_t SecondsBetween(const TimeStampRecord& stamp, const TimeStampRecord& now);
// Positions 1 to 8 := DD/MM/YY of today; positions 9 on are kept.
void DateText(Text80& text);
// Positions 1 to 8 := HH:MM:SS of now; positions 9 on are kept.
void TimeText(Text80& text);
// HH:MM:SS of a count of seconds from 0 to 32767 (a negative count shows
// as 00:00:00).
void SecondsToClock(std::int16_t seconds, std::array<char, 8>& text);

// Advances the seed and gives a number from 1 to n (n at least 1).
std::int16_t Random(std::uint16_t& seed, std::int16_t n);

// Bit n (0 to 6) of a flag byte.
bool TestBit(std::uint8_t value, int n);
void SetBit(std::uint8_t& value, int n);
void ClearBit(std::uint8_t& value, int n);
void FlipBit(std::uint8_t& value, int n);
std::uint16_t Power2(int n);

// A colour attribute byte: background in the high nibble, foreground in the low one.
void SplitAttribute(std::uint8_t attribute, std::uint8_t& background, std::uint8_t& foreground);
std::uint8_t MakeAttribute(std::uint8_t background, std::uint8_t foreground);

// A copy of the current window style with its screen fields up to date.
void GetWindowStyle(toolkit::WindowStyle& style);
// Installs the style as the current one and brings its screen fields up to date.
void SetWindowStyle(const toolkit::WindowStyle& style);

// Free bytes on the drive of the path (CP866): a single letter before a
// ':' or a blank names the drive, otherwise the current drive is meant.
// More than 7FFFFFFFh free bytes give 7FFFFFFFh; a drive that DOS does not
// know gives 0.
void DiskFreeBytes(std::string_view path, std::int32_t& bytes);
// The free bytes of DOS's free-space answer, kept to 7FFFFFFFh.
std::int32_t FreeBytesOf(std::uint16_t sectorsPerCluster, std::uint16_t availableClusters,
                         std::uint16_t bytesPerSector);

// The console's text output (DOS character output): CP866 bytes as they are.
void WriteOutput(std::string_view bytes);
void WriteOutputLine(std::string_view bytes);

}  // namespace shell
