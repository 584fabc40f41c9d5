// DOS drives and directories: find first and next with the disk transfer
// area, the current directory, free disk space. Host names are listed as
// DOS would show them: 8.3, upper case, CP866.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <ctime>

#include "cp866.h"
#include "dos_calls.h"
#include "host_paths.h"

namespace pc::dos {

namespace {

constexpr std::size_t kMaxCurrentDirectory = 63;

// The DOS date word: years since 1980 from bit 9 up, the month (1 to 12) in bits 5 to 8, the day
// below. 15 March 2024 gives 44 << 9 | 3 << 5 | 15 = 586Fh. A year before 1980 becomes 1980, as
// the field cannot go below zero.
std::uint16_t PackDate(const std::tm& t) {
  int year = t.tm_year + 1900 - 1980;
  if (year < 0) year = 0;
  return std::uint16_t(year << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
}
// Seconds are kept in steps of two, so odd ones round down: 13:45:31 gives 13 << 11 | 45 << 5 | 15
// = 6DAFh.
std::uint16_t PackTime(const std::tm& t) {
  return std::uint16_t(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
}

// The DOS spelling of a host name: CP866, upper case, 8.3; false when the
// name cannot be shown as one.
bool DosName(const std::string& host, std::string& name) {
  // A host name cannot hold a zero byte, so '\0' as the substitute marks without doubt a character
  // that CP866 lacks.
  name = cp866::FromUtf8(host, '\0');
  if (name.find('\0') != std::string::npos) return false;
  if (name == "." || name == "..") return true;
  std::size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  // The name splits at the first dot, so ".profile" fails for its empty base and "a.b.c" for the
  // dot left in its extension.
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
  // Splitting these two at the dot would leave an empty base, so their dots are put straight into
  // the name columns.
  if (s == "." || s == "..") {
    for (std::size_t i = 0; i < s.size(); ++i) out[i] = '.';
    return out;
  }
  // Without a dot the extension stays blank, so "*" matches just names that have no extension;
  // this is why FindFirst replaces an empty pattern by "*.*".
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
  // A '?' also matches the blank padding: "A?.TXT" finds A.TXT as well as AB.TXT.
  for (int i = 0; i < 11; ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

// The search id in bytes 1 to 4, low byte first, is the link between calls: FindNext reads it back
// from there, so a program has to leave those bytes alone while it goes on searching.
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
  // DosName lets through at most 8 + 1 + 3 = 12 characters, so the thirteenth byte is the closing
  // 0.
  for (int i = 0; i < 13; ++i)
    m.WriteByte(d.seg, at(0x1E + i), i < int(e.name.size()) ? std::uint8_t(e.name[i]) : 0);
}

// The last step of both FindFirst and FindNext. Once the entries are used up, `next` stays at the
// end and further calls keep failing.
void FindNextEntry(Machine& m, Regs& r, DosSearch& s) {
  if (s.next >= s.entries.size()) return Fail(r, kNoMoreFiles);
  FillDta(m, s, s.entries[s.next++]);
  r.ax = 0;
  Succeed(r);
}

// The directory part of a DOS path with '.' and '..' resolved, upper case,
// without drive and leading '\'.
std::string CanonicalFolder(const std::string& dosPath) {
  // The parts work as a stack: "C:\A\..\b" pushes A, drops it at "..", and gives "B". A ".." with
  // nothing left to drop is ignored, and empty parts from doubled separators vanish.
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
    if (c == '\\' || c == '/')
      flush();
    else
      cur += char(DosUpper((unsigned char)c));
  }
  flush();
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "\\") + p;
  return out;
}

}  // namespace

// The whole folder is read and filtered here, and FindNext just hands out the stored entries.
// Files created or deleted meanwhile therefore neither disturb a running search nor show up in it.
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
  // At the root, going up leads to the same host folder. DOS root directories have no "." and ".."
  // entries, so the loop leaves them out there.
  bool atRoot = HostPath(folder + "..") == host;
  std::uint8_t wanted = r.cl();
  DosSearch s;
  s.id = dos.nextSearchId++;
  while (dirent* e = readdir(dir)) {
    std::string hostName = e->d_name, name;
    if (!DosName(hostName, name)) continue;
    if ((name == "." || name == "..") && atRoot) continue;
    struct stat st {};
    // stat follows links: a link is listed with its target's type, size and time, and one whose
    // target is missing is skipped.
    if (stat((host + "/" + hostName).c_str(), &st) != 0) continue;
    bool isDir = S_ISDIR(st.st_mode);
    if (!isDir && !S_ISREG(st.st_mode)) continue;
    // Directories are listed just when the caller asks for them with bit 10h in CL. The other bits
    // have no effect, so read-only files are found without asking.
    if (isDir && !(wanted & 0x10)) continue;
    if (!MatchesPattern(name, pattern)) continue;
    // A link that leads out of the drive's folder is not part of the drive.
    if (name != "." && name != ".." && HostPath(folder + name).empty()) continue;
    DosFoundEntry f;
    f.name = name;
    f.attributes = std::uint8_t(isDir ? 0x10 : 0x20);
    if (!isDir && access((host + "/" + hostName).c_str(), W_OK) != 0) f.attributes |= 0x01;
    std::tm t{};
    std::time_t mt = st.st_mtime;
    localtime_r(&mt, &t);
    f.date = PackDate(t);
    f.time = PackTime(t);
    // The disk transfer area has 32 bits for the size, so a larger file shows as FFFFFFFFh rather
    // than as its size modulo 4 GB.
    f.size = isDir ? 0 : std::uint32_t(st.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : st.st_size);
    s.entries.push_back(f);
  }
  closedir(dir);
  if (s.entries.empty()) return Fail(r, kNoMoreFiles);
  // A program does not announce that it gives up a search, so the oldest is dropped to keep at
  // most 16. A FindNext on a dropped one reports no more files.
  if (dos.searches.size() >= 16) dos.searches.erase(dos.searches.begin());
  dos.searches.push_back(std::move(s));
  FindNextEntry(m, r, dos.searches.back());
}

// Looking the search up by the id in the current transfer area lets a program run several at once,
// by switching areas between calls. Ids start at 1, so a zeroed area matches none.
void FindNext(Machine& m, Regs& r) {
  DosState& dos = m.dos();
  FarPtr d = dos.dta;
  std::uint32_t id = 0;
  for (int i = 0; i < 4; ++i) id |= std::uint32_t(m.ReadByte(d.seg, std::uint16_t(d.off + 1 + i))) << (8 * i);
  for (DosSearch& s : dos.searches)
    if (s.id == id) return FindNextEntry(m, r, s);
  Fail(r, kNoMoreFiles);
}

void ChangeDirectory(Machine& m, Regs& r) {
  DosState& dos = m.dos();
  std::string dosPath = AbsolutePath(dos, ReadAsciiz(m, r.ds, r.dx));
  if (!ValidDrive(dosPath[0])) return Fail(r, kInvalidDrive);
  struct stat st {};
  // HostPath gives an empty string for a path it does not accept; stat fails on that too, so both
  // cases end as path not found.
  if (stat(HostPath(dosPath).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Fail(r, kPathNotFound);
  std::string folder = CanonicalFolder(dosPath);
  if (folder.size() > kMaxCurrentDirectory) return Fail(r, kPathNotFound);  // DOS keeps 64 bytes with the 0
  // This changes the directory of the drive named in the path, while the current drive stays as it
  // is. The root is stored as an empty string.
  dos.currentDir[dosPath[0] - 'A'] = folder;
  Succeed(r);
}

void GetCurrentDirectory(Machine& m, Regs& r) {
  DosState& dos = m.dos();
  // DL counts from 1 for A, with 0 for the current drive, so 3 is C. Large values wrap in the char
  // but stay outside A to Z, and ValidDrive refuses them.
  char drive = r.dl() == 0 ? dos.currentDrive : char('A' + r.dl() - 1);
  if (!ValidDrive(drive)) return Fail(r, kInvalidDrive);
  const std::string& dir = dos.currentDir[drive - 'A'];
  for (std::size_t i = 0; i <= dir.size(); ++i)
    m.WriteByte(r.ds, std::uint16_t(r.si + i), i < dir.size() ? std::uint8_t(dir[i]) : 0);
  r.ax = 0x0100;
  Succeed(r);
}

// Failure is told by FFFFh in AX alone; the carry flag is left as it was.
void FreeDiskSpace(Machine& m, Regs& r) {
  char drive = r.dl() == 0 ? m.dos().currentDrive : char('A' + r.dl() - 1);
  struct statvfs vs {};
  if (!ValidDrive(drive) || statvfs(DriveFolder(drive).c_str(), &vs) != 0) {
    r.ax = 0xFFFF;
    return;
  }
  // The disk is described as clusters of 64 sectors of 512 bytes, whatever the host uses. 1 GB
  // free is 32768 clusters; the cap of 65535 shows bigger disks as just under 2 GB.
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

}  // namespace pc::dos
