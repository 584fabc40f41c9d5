// DOS file handles: open, create, read, write, seek, close, delete, lock,
// commit and the device information of a handle. Files are host files found by HostPath.
//
// Each handle keeps its own file pointer and reads ahead of it in large
// blocks: a lesson reads its course file a record at a time, and would
// otherwise make a host seek and a host read for each record. The bytes
// read ahead are dropped at every call that writes, cuts, commits, locks,
// opens, closes or deletes a file (through any handle), and after a
// started program has run, so a read never sees bytes the file no longer
// holds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "dos_calls.h"
#include "host_paths.h"
#include "services.h"

namespace pc::dos {

namespace {

int FreeHandle(const DosState& dos) {
  for (int h = 0; h < DosState::kHandles; ++h)
    if (dos.handles[h].kind == DosHandle::Kind::Closed) return h;
  return -1;
}

DosHandle* HandleOf(DosState& dos, std::uint16_t h) {
  if (h >= DosState::kHandles || dos.handles[h].kind == DosHandle::Kind::Closed) return nullptr;
  return &dos.handles[h];
}

// The size of a read-ahead block and the boundary it starts on. A read of
// more than kReadAheadBytes - kReadAheadAlign bytes goes to the host directly.
constexpr std::size_t kReadAheadBytes = 32 * 1024;
constexpr std::int64_t kReadAheadAlign = 4096;

void ForgetReadAhead(DosState& dos) {
  for (DosHandle& h : dos.handles) h.ahead.valid = false;
}

// Whether the bytes read ahead answer a read of `count` bytes at `at`: they
// hold all of them, or the file ended inside or before them.
bool AheadHolds(const DosReadAhead& ahead, std::int64_t at, std::size_t count) {
  if (!ahead.valid || at < ahead.start) return false;
  return ahead.toEnd || at + std::int64_t(count) <= ahead.start + std::int64_t(ahead.length);
}

// Reads a block around `at` that holds `count` bytes from there (or the end
// of the file): forward reads get the block that starts at or just before
// them, a read before the block in hand the block that ends just after it.
// A host read that fails after some bytes leaves those bytes held, so that
// only a read that reaches the failing place meets the failure, as it
// always did. False, and nothing held, when the host fails before `at` is
// reached (the failing place need not lie on a block boundary): the read
// then goes to the host itself, which fails there or reads past it.
bool ReadAheadAt(DosHandle& f, std::int64_t at, std::size_t count) {
  DosReadAhead& ahead = f.ahead;
  std::int64_t from = at - at % kReadAheadAlign;
  if (ahead.valid && at < ahead.start) {
    const std::int64_t end =
        (at + std::int64_t(count) + kReadAheadAlign - 1) / kReadAheadAlign * kReadAheadAlign;
    from = std::max<std::int64_t>(0, end - std::int64_t(kReadAheadBytes));
  }
  ahead.valid = false;
  if (!ahead.bytes) ahead.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(kReadAheadBytes);
  std::size_t got = 0;
  bool toEnd = false;
  while (got < kReadAheadBytes) {
    const ssize_t n = pread(f.fd, ahead.bytes.get() + got, kReadAheadBytes - got, from + std::int64_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && from + std::int64_t(got) <= at) return false;
    if (n < 0) break;
    if (n == 0) {
      toEnd = true;
      break;
    }
    got += std::size_t(n);
  }
  ahead.start = from;
  ahead.length = got;
  ahead.toEnd = toEnd;
  ahead.valid = true;
  return true;
}

// The bytes a read of `count` bytes at the handle's position gives, from
// the bytes read ahead; nullptr when they cannot give them (the host read
// failed, or the read is too large), so that the read goes to the host as it is.
const std::uint8_t* ReadFromAhead(DosHandle& f, std::size_t count, std::size_t& got) {
  if (count == 0 || count > kReadAheadBytes - std::size_t(kReadAheadAlign)) return nullptr;
  const std::int64_t at = f.position;
  if (!AheadHolds(f.ahead, at, count) && !ReadAheadAt(f, at, count)) return nullptr;
  const std::int64_t end = f.ahead.start + std::int64_t(f.ahead.length);
  got = at >= end ? 0 : std::min<std::size_t>(count, std::size_t(end - at));
  return f.ahead.bytes.get() + (at - f.ahead.start);
}

}  // namespace

void OpenFile(Machine& m, Regs& r, bool create) {
  DosState& dos = m.dos();
  std::string dosPath = AbsolutePath(dos, ReadAsciiz(m, r.ds, r.dx));
  if (!ValidDrive(dosPath[0])) return Fail(r, kInvalidDrive);
  int flags = 0;
  if (create) {
    flags = O_RDWR | O_CREAT | O_TRUNC;
  } else {
    switch (r.al() & 7) {
      case 0:
        flags = O_RDONLY;
        break;
      case 1:
        flags = O_WRONLY;
        break;
      case 2:
        flags = O_RDWR;
        break;
      default:
        return Fail(r, kInvalidAccess);
    }
  }
  ForgetReadAhead(dos);
  int h = FreeHandle(dos);
  if (h < 0) return Fail(r, kTooManyFiles);
  std::string host = HostPath(dosPath);
  int fd = open(host.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(r, ErrorFromErrno(errno, host));
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return Fail(r, kAccessDenied);
  }
  DosHandle& opened = dos.handles[h];
  opened = DosHandle();
  opened.kind = DosHandle::Kind::File;
  opened.fd = fd;
  opened.drive = dosPath[0];
  opened.written = create;
  r.ax = std::uint16_t(h);
  Succeed(r);
}

void CloseHandle(Machine& m, Regs& r) {
  DosHandle* f = HandleOf(m.dos(), r.bx);
  if (!f) return Fail(r, kInvalidHandle);
  ForgetReadAhead(m.dos());
  // The handle is gone either way; a host that could not write back what
  // the file was given says so at the close.
  bool failed = f->kind == DosHandle::Kind::File && close(f->fd) != 0 && errno != EINTR;
  *f = DosHandle();
  if (failed) return Fail(r, kWriteFault);
  Succeed(r);
}

void ReadHandle(Machine& m, Regs& r) {
  DosHandle* f = HandleOf(m.dos(), r.bx);
  if (!f) return Fail(r, kInvalidHandle);
  if (f->kind != DosHandle::Kind::File) {
    m.Unemulated("reading from a DOS device handle");
    r.ax = 0;
    return Succeed(r);
  }
  std::size_t got = 0;
  if (const std::uint8_t* bytes = ReadFromAhead(*f, r.cx, got)) {
    m.WriteBytes(r.ds, r.dx, bytes, got);
  } else {
    std::vector<std::uint8_t> buf(r.cx);
    ssize_t n;
    do n = pread(f->fd, buf.data(), buf.size(), f->position);
    while (n < 0 && errno == EINTR);
    if (n < 0) return Fail(r, kReadFault);
    got = std::size_t(n);
    m.WriteBytes(r.ds, r.dx, buf.data(), got);
  }
  f->position += std::int64_t(got);
  r.ax = std::uint16_t(got);
  Succeed(r);
}

void WriteHandle(Machine& m, Regs& r) {
  DosHandle* f = HandleOf(m.dos(), r.bx);
  if (!f) return Fail(r, kInvalidHandle);
  switch (f->kind) {
    case DosHandle::Kind::Console:
      for (std::uint16_t i = 0; i < r.cx; ++i) TeletypeOutput(m, m.ReadByte(r.ds, std::uint16_t(r.dx + i)));
      r.ax = r.cx;
      return Succeed(r);
    case DosHandle::Kind::Aux:
    case DosHandle::Kind::Printer:
      m.Unemulated(f->kind == DosHandle::Kind::Printer ? "the printer" : "the serial port");
      r.ax = r.cx;
      return Succeed(r);
    default:
      break;
  }
  f->written = true;
  ForgetReadAhead(m.dos());
  if (r.cx == 0) {  // a write of nothing cuts the file at the current position
    if (ftruncate(f->fd, f->position) != 0) return Fail(r, kWriteFault);
    r.ax = 0;
    return Succeed(r);
  }
  std::vector<std::uint8_t> buf(r.cx);
  m.ReadBytes(r.ds, r.dx, buf.data(), buf.size());
  std::size_t done = 0;
  bool failed = false;
  while (done < buf.size()) {
    ssize_t n = pwrite(f->fd, buf.data() + done, buf.size() - done, f->position + std::int64_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == ENOSPC || errno == EFBIG)) break;  // no room: DOS reports the bytes written
    if (n < 0) {
      failed = true;
      break;
    }
    done += std::size_t(n);
  }
  f->position += std::int64_t(done);  // the bytes written before a failure stay written
  if (failed) return Fail(r, kWriteFault);
  r.ax = std::uint16_t(done);
  Succeed(r);
}

void SeekHandle(Machine& m, Regs& r) {
  DosHandle* f = HandleOf(m.dos(), r.bx);
  if (!f) return Fail(r, kInvalidHandle);
  if (f->kind != DosHandle::Kind::File) {
    r.ax = r.dx = 0;
    return Succeed(r);
  }
  if (r.al() > 2) return Fail(r, kInvalidFunction);
  std::int32_t offset = std::int32_t(std::uint32_t(r.cx) << 16 | r.dx);
  std::int64_t at = 0;
  if (r.al() == 2) {
    at = lseek(f->fd, offset, SEEK_END);  // the host knows the end
  } else {
    at = (r.al() == 0 ? 0 : f->position) + offset;
    // A place before the start, or beyond what a DOS offset reaches, is
    // the host's to judge, as a seek there always was.
    if (at < 0 || at > std::int64_t(0xFFFFFFFFu)) at = lseek(f->fd, at, SEEK_SET);
  }
  if (at < 0) return Fail(r, kSeekError);
  f->position = at;
  r.dx = std::uint16_t(std::uint32_t(at) >> 16);
  r.ax = std::uint16_t(at);
  Succeed(r);
}

// AL = 0 locks, 1 unlocks a region of the file: its offset in CX:DX, its
// length in SI:DI. The lock is a POSIX record lock (network file systems
// honour it); a region another process holds is a lock violation at once,
// as in DOS.
void LockRegion(Machine& m, Regs& r) {
  DosHandle* f = HandleOf(m.dos(), r.bx);
  if (!f) return Fail(r, kInvalidHandle);
  if (r.al() > 1) return Fail(r, kInvalidFunction);
  if (f->kind != DosHandle::Kind::File) return Succeed(r);
  // Another process may have written the file before it let the lock go.
  ForgetReadAhead(m.dos());
  struct flock lock {};
  lock.l_type = r.al() == 0 ? F_WRLCK : F_UNLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = off_t(std::uint32_t(r.cx) << 16 | r.dx);
  lock.l_len = off_t(std::uint32_t(r.si) << 16 | r.di);
  if (lock.l_len == 0) return Succeed(r);
  while (fcntl(f->fd, F_SETLK, &lock) != 0) {
    if (errno == EINTR) continue;
    return Fail(r, errno == EACCES || errno == EAGAIN ? kLockViolation : kInvalidFunction);
  }
  Succeed(r);
}

// Writes what the file was given through to the disk.
void CommitFile(Machine& m, Regs& r) {
  DosHandle* f = HandleOf(m.dos(), r.bx);
  if (!f) return Fail(r, kInvalidHandle);
  if (f->kind != DosHandle::Kind::File) return Succeed(r);
  ForgetReadAhead(m.dos());
  while (fsync(f->fd) != 0) {
    if (errno == EINTR) continue;
    if (errno == EINVAL || errno == EROFS) break;  // a file that cannot be synced has nothing to write back
    return Fail(r, kWriteFault);
  }
  Succeed(r);
}

void DeleteFile(Machine& m, Regs& r) {
  std::string dosPath = AbsolutePath(m.dos(), ReadAsciiz(m, r.ds, r.dx));
  if (!ValidDrive(dosPath[0])) return Fail(r, kInvalidDrive);
  std::string host = HostPath(dosPath);
  struct stat st {};
  if (stat(host.c_str(), &st) != 0) return Fail(r, ErrorFromErrno(errno, host));
  if (!S_ISREG(st.st_mode)) return Fail(r, kAccessDenied);
  ForgetReadAhead(m.dos());
  if (unlink(host.c_str()) != 0) return Fail(r, ErrorFromErrno(errno, host));
  Succeed(r);
}

void DeviceInformation(Machine& m, Regs& r) {
  if (r.al() != 0x00) {
    m.Unemulated("DOS IOCTL function 44" + std::to_string(r.al()));
    return Fail(r, kInvalidFunction);
  }
  DosHandle* f = HandleOf(m.dos(), r.bx);
  if (!f) return Fail(r, kInvalidHandle);
  switch (f->kind) {
    case DosHandle::Kind::Console:
      r.dx = 0x80D3;
      break;
    case DosHandle::Kind::Aux:
      r.dx = 0x80C0;
      break;
    case DosHandle::Kind::Printer:
      r.dx = 0xA0C0;
      break;
    default:
      r.dx = std::uint16_t((f->drive - 'A') | (f->written ? 0 : 0x40));
      break;
  }
  r.ax = r.dx;
  Succeed(r);
}

}  // namespace pc::dos

namespace pc {

void ForgetDosReadAhead(Machine& m) { dos::ForgetReadAhead(m.dos()); }

void CloseAllDosFiles(Machine& m) {
  for (DosHandle& h : m.dos().handles)
    if (h.kind == DosHandle::Kind::File) {
      close(h.fd);
      h = DosHandle();
    }
}

}  // namespace pc
