// Typed helpers over the DOS services of the stand-in (interrupt 21h):
// each puts its arguments where DOS expects them and makes the call.
// Names are CP866 bytes; results are 0 for success or the DOS error code.
#pragma once

#include <cstdint>
#include <string_view>

#include "clock.h"

namespace pc {

enum DosOpenMode : std::uint8_t { kDosRead = 0, kDosWrite = 1, kDosReadWrite = 2 };
enum DosSeekFrom : std::uint8_t { kDosFromStart = 0, kDosFromCurrent = 1, kDosFromEnd = 2 };

int DosOpen(std::string_view name, DosOpenMode mode, std::uint16_t& handle);                // 3Dh
int DosCreate(std::string_view name, std::uint16_t& handle);                                // 3Ch
int DosClose(std::uint16_t handle);                                                         // 3Eh
int DosRead(std::uint16_t handle, void* buffer, std::uint16_t count, std::uint16_t& done);  // 3Fh
// DOS itself reports a full disk only by writing fewer bytes than asked;
// DosWrite turns that into kDosDiskFull (with `done` the bytes written).
constexpr int kDosDiskFull = 0x27;
int DosWrite(std::uint16_t handle, const void* buffer, std::uint16_t count, std::uint16_t& done);   // 40h
int DosSeek(std::uint16_t handle, std::int32_t offset, DosSeekFrom from, std::uint32_t& position);  // 42h
int DosDelete(std::string_view name);                                                               // 41h
// Locks (or unlocks) `length` bytes of the file from `offset`; another
// process's lock on them gives kDosLockViolation at once.
constexpr int kDosLockViolation = 0x21;
int DosLock(std::uint16_t handle, std::uint32_t offset, std::uint32_t length, bool lock);  // 5Ch
int DosCommit(std::uint16_t handle);                                                       // 68h

struct DosDate {
  std::uint16_t year;
  std::uint8_t month, day, weekday;
};
using DosTime = TimeOfDay;  // hour, minute, second, hundredths
DosDate DosGetDate();  // 2Ah
DosTime DosGetTime();  // 2Ch

}  // namespace pc
