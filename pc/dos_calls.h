// What the DOS service units share: error codes, the result convention
// (carry clear, or carry set with the error in AX), names from memory and
// the full DOS path of a name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dos_state.h"
#include "machine.h"

namespace pc::dos {

enum DosError : std::uint16_t {
  kInvalidFunction = 0x01,
  kFileNotFound = 0x02,
  kPathNotFound = 0x03,
  kTooManyFiles = 0x04,
  kAccessDenied = 0x05,
  kInvalidHandle = 0x06,
  kInvalidAccess = 0x0C,
  kInvalidDrive = 0x0F,
  kNoMoreFiles = 0x12,
  kSeekError = 0x19,
  kWriteFault = 0x1D,
  kReadFault = 0x1E,
  kLockViolation = 0x21,
};

inline void Succeed(Regs& r) { r.flags &= std::uint16_t(~Regs::kCarry); }
inline void Fail(Regs& r, std::uint16_t error) {
  r.ax = error;
  r.flags |= Regs::kCarry;
}

// A zero-terminated name from memory (at most `limit` bytes).
std::string ReadAsciiz(Machine& m, std::uint16_t seg, std::uint16_t off, std::size_t limit = 128);
// The full DOS path ("X:\DIR\NAME") of a name given relative to the current
// drive and directory.
std::string AbsolutePath(const DosState& dos, std::string_view name);
inline bool ValidDrive(char drive) { return drive >= 'A' && drive <= 'Z'; }
// The DOS error for a failed host call on `hostPath`.
std::uint16_t ErrorFromErrno(int e, const std::string& hostPath);

// The services, by function number.
void OpenFile(Machine& m, Regs& r, bool create);  // 3Ch, 3Dh
void CloseHandle(Machine& m, Regs& r);            // 3Eh
void ReadHandle(Machine& m, Regs& r);             // 3Fh
void WriteHandle(Machine& m, Regs& r);            // 40h
void DeleteFile(Machine& m, Regs& r);             // 41h
void SeekHandle(Machine& m, Regs& r);             // 42h
void DeviceInformation(Machine& m, Regs& r);      // 4400h
void FindFirst(Machine& m, Regs& r);              // 4Eh
void FindNext(Machine& m, Regs& r);               // 4Fh
void ChangeDirectory(Machine& m, Regs& r);        // 3Bh
void GetCurrentDirectory(Machine& m, Regs& r);    // 47h
void FreeDiskSpace(Machine& m, Regs& r);          // 36h
void LockRegion(Machine& m, Regs& r);             // 5Ch
void CommitFile(Machine& m, Regs& r);             // 68h

}  // namespace pc::dos
