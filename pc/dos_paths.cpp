// DOS names and paths: names from memory, the current drive and directory,
// host errors as DOS error codes.
#include <sys/stat.h>

#include <cerrno>

#include "dos_calls.h"

namespace pc::dos {

namespace {

char UpperDrive(char c) { return (c >= 'a' && c <= 'z') ? char(c - 0x20) : c; }

}  // namespace

std::string ReadAsciiz(Machine& m, std::uint16_t seg, std::uint16_t off, std::size_t limit) {
  std::string s;
  // The offset wraps within the segment, and a name with no 0 in the first `limit` bytes is cut
  // there without an error.
  for (std::size_t i = 0; i < limit; ++i) {
    std::uint8_t b = m.ReadByte(seg, std::uint16_t(off + i));
    if (!b) break;
    s += char(b);
  }
  return s;
}

// With LESSONS current on C, "a.txt" gives "C:\LESSONS\a.txt". Case, "." and ".." are left as
// given. The drive letter is not checked, so callers test it with ValidDrive.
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
    // The range test keeps a name such as "1:X" from indexing outside currentDir.
    if (drive >= 'A' && drive <= 'Z' && !dos.currentDir[drive - 'A'].empty()) {
      path += dos.currentDir[drive - 'A'];
      path += '\\';
    }
  }
  path += name;
  return path;
}

std::uint16_t ErrorFromErrno(int e, const std::string& hostPath) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: {
      // The host error does not say whether the file or its folder is missing, but DOS has a code
      // for each, so the parent folder is looked up to decide.
      std::string parent = hostPath.substr(
          0, hostPath.find_last_of('/') == std::string::npos ? 0 : hostPath.find_last_of('/'));
      struct stat st {};
      if (parent.empty() || (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) return kFileNotFound;
      return kPathNotFound;
    }
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    default:
      return kAccessDenied;
  }
}

}  // namespace pc::dos
