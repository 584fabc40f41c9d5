// DOS file handles: open, create, read, write, seek, close, delete, lock,
// commit and the device information of a handle. Files are host files found by HostPath.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  dos.handles[h] = {DosHandle::Kind::File, fd, dosPath[0], create};
  r.ax = std::uint16_t(h);
  Succeed(r);
}

void CloseHandle(Machine& m, Regs& r) {
  DosHandle* f = HandleOf(m.dos(), r.bx);
  if (!f) return Fail(r, kInvalidHandle);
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
  std::vector<std::uint8_t> buf(r.cx);
  ssize_t n;
  do n = read(f->fd, buf.data(), buf.size());
  while (n < 0 && errno == EINTR);
  if (n < 0) return Fail(r, kReadFault);
  m.WriteBytes(r.ds, r.dx, buf.data(), std::size_t(n));
  r.ax = std::uint16_t(n);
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
  if (r.cx == 0) {  // a write of nothing cuts the file at the current position
    off_t at = lseek(f->fd, 0, SEEK_CUR);
    if (at < 0 || ftruncate(f->fd, at) != 0) return Fail(r, kWriteFault);
    r.ax = 0;
    return Succeed(r);
  }
  std::vector<std::uint8_t> buf(r.cx);
  m.ReadBytes(r.ds, r.dx, buf.data(), buf.size());
  std::size_t done = 0;
  while (done < buf.size()) {
    ssize_t n = write(f->fd, buf.data() + done, buf.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == ENOSPC || errno == EFBIG)) break;  // no room: DOS reports the bytes written
    if (n < 0) return Fail(r, kWriteFault);
    done += std::size_t(n);
  }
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
  int whence = r.al() == 0 ? SEEK_SET : r.al() == 1 ? SEEK_CUR : SEEK_END;
  off_t at = lseek(f->fd, offset, whence);
  if (at < 0) return Fail(r, kSeekError);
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

void CloseAllDosFiles(Machine& m) {
  for (DosHandle& h : m.dos().handles)
    if (h.kind == DosHandle::Kind::File) {
      close(h.fd);
      h = DosHandle();
    }
}

}  // namespace pc
