// DOS services (interrupt 21h): the subset the programs use. Paths are DOS
// paths in CP866, mapped onto host folders by HostPath.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "cp866.h"
#include "dos_state.h"
#include "dospath.h"
#include "services.h"

namespace pc {

namespace {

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
};

void Succeed(Regs& r) { r.flags &= std::uint16_t(~Regs::kCarry); }
void Fail(Regs& r, std::uint16_t error) {
  r.ax = error;
  r.flags |= Regs::kCarry;
}

std::string ReadAsciiz(Machine& m, std::uint16_t seg, std::uint16_t off, std::size_t limit = 128) {
  std::string s;
  for (std::size_t i = 0; i < limit; ++i) {
    std::uint8_t b = m.ReadByte(seg, std::uint16_t(off + i));
    if (!b) break;
    s += char(b);
  }
  return s;
}

char UpperDrive(char c) { return (c >= 'a' && c <= 'z') ? char(c - 0x20) : c; }

// The full DOS path ("X:\DIR\NAME") of a name given relative to the current
// drive and directory.
std::string AbsolutePath(const DosState& dos, std::string_view name) {
  char drive = dos.currentDrive;
  if (name.size() >= 2 && name[1] == ':') {
    drive = UpperDrive(name[0]);
    name.remove_prefix(2);
  }
  std::string path;
  path += drive;
  path += ":\\";
  if (name.empty() || (name[0] != '\\' && name[0] != '/')) {
    if (drive >= 'A' && drive <= 'Z' && !dos.currentDir[drive - 'A'].empty()) {
      path += dos.currentDir[drive - 'A'];
      path += '\\';
    }
  }
  path += name;
  return path;
}

bool ValidDrive(char drive) { return drive >= 'A' && drive <= 'Z'; }

std::uint16_t ErrorFromErrno(int e, const std::string& hostPath) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: {
      std::string parent = hostPath.substr(0, hostPath.find_last_of('/') == std::string::npos ? 0 : hostPath.find_last_of('/'));
      struct stat st{};
      if (parent.empty() || (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) return kFileNotFound;
      return kPathNotFound;
    }
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    default: return kAccessDenied;
  }
}

int FreeHandle(const DosState& dos) {
  for (int h = 0; h < DosState::kHandles; ++h)
    if (dos.handles[h].kind == DosHandle::Kind::Closed) return h;
  return -1;
}

DosHandle* HandleOf(DosState& dos, std::uint16_t h) {
  if (h >= DosState::kHandles || dos.handles[h].kind == DosHandle::Kind::Closed) return nullptr;
  return &dos.handles[h];
}

void OpenFile(Machine& m, Regs& r, bool create) {
  DosState& dos = m.dos();
  std::string dosPath = AbsolutePath(dos, ReadAsciiz(m, r.ds, r.dx));
  if (!ValidDrive(dosPath[0])) return Fail(r, kInvalidDrive);
  int flags = 0;
  if (create) {
    flags = O_RDWR | O_CREAT | O_TRUNC;
  } else {
    switch (r.al() & 7) {
      case 0: flags = O_RDONLY; break;
      case 1: flags = O_WRONLY; break;
      case 2: flags = O_RDWR; break;
      default: return Fail(r, kInvalidAccess);
    }
  }
  int h = FreeHandle(dos);
  if (h < 0) return Fail(r, kTooManyFiles);
  std::string host = HostPath(dosPath);
  int fd = open(host.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(r, ErrorFromErrno(errno, host));
  struct stat st{};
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
  if (f->kind == DosHandle::Kind::File) close(f->fd);
  *f = DosHandle();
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
  for (ssize_t i = 0; i < n; ++i) m.WriteByte(r.ds, std::uint16_t(r.dx + i), buf[i]);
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
    default: break;
  }
  f->written = true;
  if (r.cx == 0) {  // a write of nothing cuts the file at the current position
    off_t at = lseek(f->fd, 0, SEEK_CUR);
    if (at < 0 || ftruncate(f->fd, at) != 0) return Fail(r, kWriteFault);
    r.ax = 0;
    return Succeed(r);
  }
  std::vector<std::uint8_t> buf(r.cx);
  for (std::uint16_t i = 0; i < r.cx; ++i) buf[i] = m.ReadByte(r.ds, std::uint16_t(r.dx + i));
  std::size_t done = 0;
  while (done < buf.size()) {
    ssize_t n = write(f->fd, buf.data() + done, buf.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == ENOSPC) break;  // a full disk: DOS reports the bytes written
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

void DeleteFile(Machine& m, Regs& r) {
  std::string dosPath = AbsolutePath(m.dos(), ReadAsciiz(m, r.ds, r.dx));
  if (!ValidDrive(dosPath[0])) return Fail(r, kInvalidDrive);
  std::string host = HostPath(dosPath);
  struct stat st{};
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
    case DosHandle::Kind::Console: r.dx = 0x80D3; break;
    case DosHandle::Kind::Aux: r.dx = 0x80C0; break;
    case DosHandle::Kind::Printer: r.dx = 0xA0C0; break;
    default: r.dx = std::uint16_t((f->drive - 'A') | (f->written ? 0 : 0x40)); break;
  }
  r.ax = r.dx;
  Succeed(r);
}

// Console input through DOS: an extended key comes as 00h, then its scan code.
bool ConsoleChar(Machine& m, bool wait, std::uint8_t& ch) {
  DosState& dos = m.dos();
  if (dos.pendingScan >= 0) {
    ch = std::uint8_t(dos.pendingScan);
    dos.pendingScan = -1;
    return true;
  }
  std::uint16_t word = 0;
  if (!wait && !LookForKey(m, word)) return false;
  word = TakeKey(m);
  ch = std::uint8_t(word);
  if (ch == 0 || ch == 0xE0) {
    if (ch == 0xE0 && (word >> 8) <= 0x35) return true;
    ch = 0;
    dos.pendingScan = word >> 8;
  }
  return true;
}

void DirectConsole(Machine& m, Regs& r) {
  if (r.dl() != 0xFF) {
    TeletypeOutput(m, r.dl());
    r.set_al(r.dl());
    return;
  }
  std::uint8_t ch = 0;
  if (ConsoleChar(m, false, ch)) {
    r.set_al(ch);
    r.flags &= std::uint16_t(~Regs::kZero);
  } else {
    r.set_al(0);
    r.flags |= Regs::kZero;
  }
}

std::uint16_t PackDate(const std::tm& t) {
  int year = t.tm_year + 1900 - 1980;
  if (year < 0) year = 0;
  return std::uint16_t(year << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
}
std::uint16_t PackTime(const std::tm& t) {
  return std::uint16_t(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
}

// The DOS spelling of a host name: CP866, upper case, 8.3; false when the
// name cannot be shown as one.
bool DosName(const std::string& host, std::string& name) {
  name = cp866::FromUtf8(host, '\0');
  if (name.find('\0') != std::string::npos) return false;
  if (name == "." || name == "..") return true;
  std::size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos) return false;
  for (char& c : name) {
    unsigned char b = (unsigned char)c;
    if (b <= ' ' || std::string_view("\"*+,/:;<=>?[\\]|").find(c) != std::string_view::npos) return false;
    c = char(DosUpper(b));
  }
  return true;
}

// An 11-character FCB-style form: blank-padded name and extension, '*'
// filling the rest of its part with '?'.
std::string Expand83(std::string_view s) {
  std::string out(11, ' ');
  if (s == "." || s == "..") {
    for (std::size_t i = 0; i < s.size(); ++i) out[i] = '.';
    return out;
  }
  std::size_t dot = s.find('.');
  auto fill = [&](std::string_view part, std::size_t at, std::size_t width) {
    for (std::size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        for (std::size_t j = i; j < width; ++j) out[at + j] = '?';
        return;
      }
      out[at + i] = char(DosUpper((unsigned char)part[i]));
    }
  };
  fill(s.substr(0, dot), 0, 8);
  if (dot != std::string_view::npos) fill(s.substr(dot + 1), 8, 3);
  return out;
}

bool MatchesPattern(const std::string& name, const std::string& pattern) {
  std::string n = Expand83(name), p = Expand83(pattern);
  for (int i = 0; i < 11; ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

void FillDta(Machine& m, const DosSearch& s, const DosFoundEntry& e) {
  FarPtr d = m.dos().dta;
  auto at = [&](int off) { return std::uint16_t(d.off + off); };
  m.WriteByte(d.seg, at(0), 0);
  for (int i = 0; i < 4; ++i) m.WriteByte(d.seg, at(1 + i), std::uint8_t(s.id >> (8 * i)));
  m.WriteByte(d.seg, at(0x15), e.attributes);
  m.WriteWord(d.seg, at(0x16), e.time);
  m.WriteWord(d.seg, at(0x18), e.date);
  m.WriteWord(d.seg, at(0x1A), std::uint16_t(e.size));
  m.WriteWord(d.seg, at(0x1C), std::uint16_t(e.size >> 16));
  for (int i = 0; i < 13; ++i)
    m.WriteByte(d.seg, at(0x1E + i), i < int(e.name.size()) ? std::uint8_t(e.name[i]) : 0);
}

void FindNextEntry(Machine& m, Regs& r, DosSearch& s) {
  if (s.next >= s.entries.size()) return Fail(r, kNoMoreFiles);
  FillDta(m, s, s.entries[s.next++]);
  r.ax = 0;
  Succeed(r);
}

void FindFirst(Machine& m, Regs& r) {
  DosState& dos = m.dos();
  std::string dosPath = AbsolutePath(dos, ReadAsciiz(m, r.ds, r.dx));
  if (!ValidDrive(dosPath[0])) return Fail(r, kInvalidDrive);
  std::size_t slash = dosPath.find_last_of('\\');
  std::string folder = dosPath.substr(0, slash + 1), pattern = dosPath.substr(slash + 1);
  if (pattern.empty()) pattern = "*.*";
  std::string host = HostPath(folder);
  DIR* dir = opendir(host.c_str());
  if (!dir) return Fail(r, kPathNotFound);
  bool atRoot = HostPath(folder + "..") == host;
  std::uint8_t wanted = r.cl();
  DosSearch s;
  s.id = dos.nextSearchId++;
  while (dirent* e = readdir(dir)) {
    std::string hostName = e->d_name, name;
    if (!DosName(hostName, name)) continue;
    if ((name == "." || name == "..") && atRoot) continue;
    struct stat st{};
    if (stat((host + "/" + hostName).c_str(), &st) != 0) continue;
    bool isDir = S_ISDIR(st.st_mode);
    if (!isDir && !S_ISREG(st.st_mode)) continue;
    if (isDir && !(wanted & 0x10)) continue;
    if (!MatchesPattern(name, pattern)) continue;
    DosFoundEntry f;
    f.name = name;
    f.attributes = std::uint8_t(isDir ? 0x10 : 0x20);
    if (!isDir && access((host + "/" + hostName).c_str(), W_OK) != 0) f.attributes |= 0x01;
    std::tm t{};
    std::time_t mt = st.st_mtime;
    localtime_r(&mt, &t);
    f.date = PackDate(t);
    f.time = PackTime(t);
    f.size = isDir ? 0 : std::uint32_t(st.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : st.st_size);
    s.entries.push_back(f);
  }
  closedir(dir);
  if (s.entries.empty()) return Fail(r, kNoMoreFiles);
  if (dos.searches.size() >= 16) dos.searches.erase(dos.searches.begin());
  dos.searches.push_back(std::move(s));
  FindNextEntry(m, r, dos.searches.back());
}

void FindNext(Machine& m, Regs& r) {
  DosState& dos = m.dos();
  FarPtr d = dos.dta;
  std::uint32_t id = 0;
  for (int i = 0; i < 4; ++i) id |= std::uint32_t(m.ReadByte(d.seg, std::uint16_t(d.off + 1 + i))) << (8 * i);
  for (DosSearch& s : dos.searches)
    if (s.id == id) return FindNextEntry(m, r, s);
  Fail(r, kNoMoreFiles);
}

// The directory part of a DOS path with '.' and '..' resolved, upper case,
// without drive and leading '\'.
std::string CanonicalFolder(const std::string& dosPath) {
  std::vector<std::string> parts;
  std::string cur;
  auto flush = [&] {
    if (cur == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!cur.empty() && cur != ".") {
      parts.push_back(cur);
    }
    cur.clear();
  };
  for (std::size_t i = 3; i < dosPath.size(); ++i) {
    char c = dosPath[i];
    if (c == '\\' || c == '/') flush();
    else cur += char(DosUpper((unsigned char)c));
  }
  flush();
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "\\") + p;
  return out;
}

void ChangeDirectory(Machine& m, Regs& r) {
  DosState& dos = m.dos();
  std::string dosPath = AbsolutePath(dos, ReadAsciiz(m, r.ds, r.dx));
  if (!ValidDrive(dosPath[0])) return Fail(r, kInvalidDrive);
  struct stat st{};
  if (stat(HostPath(dosPath).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Fail(r, kPathNotFound);
  dos.currentDir[dosPath[0] - 'A'] = CanonicalFolder(dosPath);
  Succeed(r);
}

void GetCurrentDirectory(Machine& m, Regs& r) {
  DosState& dos = m.dos();
  char drive = r.dl() == 0 ? dos.currentDrive : char('A' + r.dl() - 1);
  if (!ValidDrive(drive)) return Fail(r, kInvalidDrive);
  const std::string& dir = dos.currentDir[drive - 'A'];
  for (std::size_t i = 0; i <= dir.size() && i < 64; ++i)
    m.WriteByte(r.ds, std::uint16_t(r.si + i), i < dir.size() ? std::uint8_t(dir[i]) : 0);
  r.ax = 0x0100;
  Succeed(r);
}

void FreeDiskSpace(Machine& m, Regs& r) {
  char drive = r.dl() == 0 ? m.dos().currentDrive : char('A' + r.dl() - 1);
  struct statvfs vs{};
  if (!ValidDrive(drive) || statvfs(DriveFolder(drive).c_str(), &vs) != 0) {
    r.ax = 0xFFFF;
    return;
  }
  constexpr std::uint64_t kCluster = 64 * 512;
  auto clusters = [&](std::uint64_t blocks) {
    std::uint64_t n = blocks * vs.f_frsize / kCluster;
    return std::uint16_t(n > 0xFFFF ? 0xFFFF : n);
  };
  r.ax = 64;
  r.bx = clusters(vs.f_bavail);
  r.cx = 512;
  r.dx = clusters(vs.f_blocks);
}

}  // namespace

void CloseAllDosFiles(Machine& m) {
  for (DosHandle& h : m.dos().handles)
    if (h.kind == DosHandle::Kind::File) {
      close(h.fd);
      h = DosHandle();
    }
}

void DosService(Machine& m, Regs& r) {
  DosState& dos = m.dos();
  switch (r.ah()) {
    case 0x02:
      TeletypeOutput(m, r.dl());
      r.set_al(r.dl());
      break;
    case 0x06: DirectConsole(m, r); break;
    case 0x07:
    case 0x08: {
      std::uint8_t ch = 0;
      ConsoleChar(m, true, ch);
      r.set_al(ch);
      break;
    }
    case 0x0B: {
      std::uint16_t word;
      r.set_al(dos.pendingScan >= 0 || LookForKey(m, word) ? 0xFF : 0x00);
      break;
    }
    case 0x0E:
      if (ValidDrive(char('A' + r.dl()))) dos.currentDrive = char('A' + r.dl());
      r.set_al(26);
      break;
    case 0x19: r.set_al(std::uint8_t(dos.currentDrive - 'A')); break;
    case 0x1A: dos.dta = {r.ds, r.dx}; break;
    case 0x2F:
      r.es = dos.dta.seg;
      r.bx = dos.dta.off;
      break;
    case 0x2A: {
      CivilTime t = m.clock().Now();
      r.cx = std::uint16_t(t.year);
      r.set_dh(std::uint8_t(t.month));
      r.set_dl(std::uint8_t(t.day));
      r.set_al(std::uint8_t(t.weekday));
      break;
    }
    case 0x2C: {
      CivilTime t = m.clock().Now();
      r.set_ch(std::uint8_t(t.hour));
      r.set_cl(std::uint8_t(t.minute));
      r.set_dh(std::uint8_t(t.second));
      r.set_dl(std::uint8_t(t.hundredths));
      break;
    }
    case 0x36: FreeDiskSpace(m, r); break;
    case 0x3B: ChangeDirectory(m, r); break;
    case 0x3C: OpenFile(m, r, true); break;
    case 0x3D: OpenFile(m, r, false); break;
    case 0x3E: CloseHandle(m, r); break;
    case 0x3F: ReadHandle(m, r); break;
    case 0x40: WriteHandle(m, r); break;
    case 0x41: DeleteFile(m, r); break;
    case 0x42: SeekHandle(m, r); break;
    case 0x44: DeviceInformation(m, r); break;
    case 0x47: GetCurrentDirectory(m, r); break;
    case 0x4C: Exit(r.al());
    case 0x4E: FindFirst(m, r); break;
    case 0x4F: FindNext(m, r); break;
    default: {
      char what[48];
      std::snprintf(what, sizeof what, "DOS function %02Xh", r.ah());
      m.Unemulated(what);
      Fail(r, kInvalidFunction);
    }
  }
}

}  // namespace pc
