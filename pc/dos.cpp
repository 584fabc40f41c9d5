// The typed DOS helpers: arguments go into the scratch area of emulated
// memory, the call goes through interrupt 21h like any other.
#include "dos.h"

#include "machine.h"

namespace pc {

namespace {

constexpr std::size_t kMaxName = 127;
constexpr std::uint16_t kPathNotFound = 3;

bool PlaceName(Machine& m, std::string_view name) {
  if (name.size() > kMaxName) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    m.WriteByte(kScratchNameSeg, std::uint16_t(i), std::uint8_t(name[i]));
  m.WriteByte(kScratchNameSeg, std::uint16_t(name.size()), 0);
  return true;
}

int Result(const Regs& r) { return r.carry() ? r.ax : 0; }

Regs Call(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0,
          std::uint16_t ds = kScratchNameSeg) {
  Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  r.ds = ds;
  TheMachine().Interrupt(0x21, r);
  return r;
}

}  // namespace

int DosOpen(std::string_view name, DosOpenMode mode, std::uint16_t& handle) {
  if (!PlaceName(TheMachine(), name)) return kPathNotFound;
  Regs r = Call(std::uint16_t(0x3D00 | mode));
  if (!r.carry()) handle = r.ax;
  return Result(r);
}

int DosCreate(std::string_view name, std::uint16_t& handle) {
  if (!PlaceName(TheMachine(), name)) return kPathNotFound;
  Regs r = Call(0x3C00);
  if (!r.carry()) handle = r.ax;
  return Result(r);
}

int DosClose(std::uint16_t handle) { return Result(Call(0x3E00, handle)); }

int DosRead(std::uint16_t handle, void* buffer, std::uint16_t count, std::uint16_t& done) {
  Machine& m = TheMachine();
  done = 0;
  Regs r = Call(0x3F00, handle, count, 0, kScratchBufferSeg);
  if (r.carry()) return r.ax;
  done = r.ax;
  auto* out = static_cast<std::uint8_t*>(buffer);
  m.ReadBytes(kScratchBufferSeg, 0, out, done);
  return 0;
}

int DosWrite(std::uint16_t handle, const void* buffer, std::uint16_t count, std::uint16_t& done) {
  Machine& m = TheMachine();
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  m.WriteBytes(kScratchBufferSeg, 0, in, count);
  done = 0;
  Regs r = Call(0x4000, handle, count, 0, kScratchBufferSeg);
  if (r.carry()) return r.ax;
  done = r.ax;
  return done < count ? kDosDiskFull : 0;
}

int DosSeek(std::uint16_t handle, std::int32_t offset, DosSeekFrom from, std::uint32_t& position) {
  std::uint32_t o = std::uint32_t(offset);
  Regs r = Call(std::uint16_t(0x4200 | from), handle, std::uint16_t(o >> 16), std::uint16_t(o));
  if (!r.carry()) position = std::uint32_t(r.dx) << 16 | r.ax;
  return Result(r);
}

int DosLock(std::uint16_t handle, std::uint32_t offset, std::uint32_t length, bool lock) {
  Regs r;
  r.ax = lock ? 0x5C00 : 0x5C01;
  r.bx = handle;
  r.cx = std::uint16_t(offset >> 16);
  r.dx = std::uint16_t(offset);
  r.si = std::uint16_t(length >> 16);
  r.di = std::uint16_t(length);
  TheMachine().Interrupt(0x21, r);
  return Result(r);
}

int DosCommit(std::uint16_t handle) { return Result(Call(0x6800, handle)); }

int DosDelete(std::string_view name) {
  if (!PlaceName(TheMachine(), name)) return kPathNotFound;
  return Result(Call(0x4100));
}

DosDate DosGetDate() {
  Regs r = Call(0x2A00);
  return {r.cx, r.dh(), r.dl(), r.al()};
}

// What interrupt 21h function 2Ch gives, without the register record: the
// read of the time noted, the clock's time (programs that wait on the clock
// ask for it at every key poll). The tick count is left to be brought up to
// date where it is read (every read of its bytes does that first).
DosTime DosGetTime() {
  Machine& m = TheMachine();
  m.NoteTimeOfDayRead();
  return m.clock().TimeOfDayNow();
}

}  // namespace pc
