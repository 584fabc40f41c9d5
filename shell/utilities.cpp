// Shell utilities.
#include "utilities.h"

#include <algorithm>

#include "pc/dos.h"
#include "pc/machine.h"
#include "shell_state.h"

namespace shell {

namespace {

// Small services over DOS and the shell's state: clock and date text, elapsed time, random
// numbers, bit and colour attribute handling, the window style, free disk space and character
// output. Time flows from the DOS clock into a stamp, and a later stamp is subtracted from it. The
// text routines share one two-digit formatter, and the window style lives in the shell object, so
// a change there is seen by its other users.
constexpr std::int32_t kSecondsPerDay = 24 * 60 * 60;

// Two decimal digits of 0 to 99 at text[at] and text[at + 1].
template <std::size_t N>
void PutTwoDigits(std::array<char, N>& text, std::size_t at, int value) {
  // The second % 10 drops hundreds, so 123 gives "23" and the tens place stays a digit.
  text[at] = char('0' + value / 10 % 10);
  text[at + 1] = char('0' + value % 10);
}

// "aa?bb?cc" with the separator at positions 3 and 6.
template <std::size_t N>
void PutTriple(std::array<char, N>& text, int a, int b, int c, char separator) {
  PutTwoDigits(text, 0, a);
  text[2] = separator;
  PutTwoDigits(text, 3, b);
  text[5] = separator;
  PutTwoDigits(text, 6, c);
}

bool IsLatinLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The DOS drive number of a path: 1 for A, 0 for the current drive.
std::uint8_t DriveOfPath(std::string_view path) {
  // A space is accepted in place of the colon, so "c:" and "C " both give 3.
  if (path.size() >= 2 && IsLatinLetter(path[0]) && (path[1] == ':' || path[1] == ' ')) {
    char letter = path[0] >= 'a' ? char(path[0] - 'a' + 'A') : path[0];
    return std::uint8_t(letter - 'A' + 1);
  }
  return 0;
}

}  // namespace

void TimeStamp(TimeStampRecord& stamp) {
  pc::DosTime now = pc::DosGetTime();
  // Minutes count from midnight and no date is kept.
  stamp.minutes = now.hour * 60 + now.minute;
  stamp.seconds = now.second;
}

void ElapsedSeconds(const TimeStampRecord& stamp, std::int32_t& seconds) {
  TimeStampRecord now;
  TimeStamp(now);
  seconds = SecondsBetween(stamp, now);
}

std::int32_t SecondsBetween(const TimeStampRecord& stamp, const TimeStampRecord& now) {
  std::int32_t seconds = (now.minutes - stamp.minutes) * 60 + (now.seconds - stamp.seconds);
  // A negative difference means midnight passed: 23:59:50 to 00:00:10 gives -86380, then 20. Whole
  // days between the stamps are lost.
  if (seconds < 0) seconds += kSecondsPerDay;
  return seconds;
}

void DateText(Text80& text) {
  pc::DosDate today = pc::DosGetDate();
  // Only the first eight characters are written; the rest of the text keeps its content.
  PutTriple(text, today.day, today.month, today.year % 100, '/');
}

void TimeText(Text80& text) {
  pc::DosTime now = pc::DosGetTime();
  PutTriple(text, now.hour, now.minute, now.second, ':');
}

void SecondsToClock(std::int16_t seconds, std::array<char, 8>& text) {
  // Negative input shows as 00:00:00; the largest, 32767, as 09:06:07.
  int s = std::max<int>(seconds, 0);
  PutTriple(text, s / 3600, s / 60 % 60, s % 60, ':');
}

std::int16_t Random(std::uint16_t& seed, std::int16_t n) {
  seed = std::uint16_t(seed * 25173u + 13849u);
  // The seed is read as signed, so the remainder can be negative and is lifted by n. Seed 1
  // becomes 39022, read as -26514; with n = 10 that gives -4, then 6, and 7 is returned. The
  // result lies in 1 to n for positive n.
  int result = std::int16_t(seed) % n;
  if (result < 0) result += n;
  return std::int16_t(result + 1);
}

bool TestBit(std::uint8_t value, int n) { return (value & Power2(n)) != 0; }
void SetBit(std::uint8_t& value, int n) { value = std::uint8_t(value | Power2(n)); }
void ClearBit(std::uint8_t& value, int n) { value = std::uint8_t(value & ~Power2(n)); }
void FlipBit(std::uint8_t& value, int n) { value = std::uint8_t(value ^ Power2(n)); }
// Bits count from 0, the lowest. For n from 8 to 15 the mask lies above a byte, so the byte
// helpers change nothing and the test is false.
std::uint16_t Power2(int n) { return std::uint16_t(1u << n); }

void SplitAttribute(std::uint8_t attribute, std::uint8_t& background, std::uint8_t& foreground) {
  foreground = attribute & 0x0F;
  background = attribute >> 4;
}

std::uint8_t MakeAttribute(std::uint8_t background, std::uint8_t foreground) {
  // A foreground above 15 would carry into the background's bits; 1 and 14 give 0x1E.
  return std::uint8_t(background * 16 + foreground);
}

void GetWindowStyle(toolkit::WindowStyle& style) {
  toolkit::WindowStyle& current = TheShell().windowStyle;
  toolkit::InitScreenInfo(current);
  // Copied after the call, so the caller gets the style as InitScreenInfo leaves it.
  style = current;
}

void SetWindowStyle(const toolkit::WindowStyle& style) {
  toolkit::WindowStyle& current = TheShell().windowStyle;
  current = style;
  toolkit::InitScreenInfo(current);
}

void DiskFreeBytes(std::string_view path, std::int32_t& bytes) {
  pc::Regs r;
  r.ax = 0x3600;
  r.dx = DriveOfPath(path);
  pc::TheMachine().Interrupt(0x21, r);
  // DOS function 36h reports an invalid drive as FFFF in AX, which becomes 0 free bytes.
  if (r.ax == 0xFFFF) {
    bytes = 0;
    return;
  }
  bytes = FreeBytesOf(r.ax, r.bx, r.cx);
}

std::int32_t FreeBytesOf(std::uint16_t sectorsPerCluster, std::uint16_t availableClusters,
                         std::uint16_t bytesPerSector) {
  // The product is formed in 64 bits, then capped at the largest signed 32-bit value instead of
  // turning negative.
  std::uint64_t free = std::uint64_t(sectorsPerCluster) * availableClusters * bytesPerSector;
  return std::int32_t(std::min<std::uint64_t>(free, 0x7FFFFFFF));
}

void WriteOutput(std::string_view bytes) {
  for (char c : bytes) {
    pc::Regs r;
    r.ax = 0x0200;
    // The cast keeps characters above 127 from sign-extending beyond DL.
    r.dx = std::uint8_t(c);
    pc::TheMachine().Interrupt(0x21, r);
  }
}

void WriteOutputLine(std::string_view bytes) {
  WriteOutput(bytes);
  WriteOutput("\r\n");
}

}  // namespace shell
