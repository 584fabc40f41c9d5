#include "host_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cp866.h"

namespace pc {

unsigned char DosUpper(unsigned char b) {
  if (b >= 'a' && b <= 'z') return b - 0x20;
  if (b >= 0xA0 && b <= 0xAF) return b - 0x20;  // а..п
  if (b >= 0xE0 && b <= 0xEF) return b - 0x50;  // р..я
  if (b == 0xF1 || b == 0xF3 || b == 0xF5 || b == 0xF7) return b - 1;
  return b;
}

int LogicalDriveCount() {
  int count = 3;
  for (char letter = 'D'; letter <= 'Z'; ++letter) {
    std::string var = "PC_DRIVE_";
    var += letter;
    if (const char* value = std::getenv(var.c_str()); value != nullptr && *value != 0)
      count = letter - 'A' + 1;
  }
  return count;
}

std::string DriveFolder(char letter) {
  char up = (letter >= 'a' && letter <= 'z') ? char(letter - 0x20) : letter;
  if (up >= 'A' && up <= 'Z') {
    std::string var = "PC_DRIVE_";
    var += up;
    if (const char* dir = std::getenv(var.c_str()); dir && *dir) return dir;
  }
  return ".";
}

namespace {

bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (DosUpper((unsigned char)a[i]) != DosUpper((unsigned char)b[i])) return false;
  return true;
}

// The host spelling of `name` (CP866) inside host folder `dir`.
std::string FindEntry(const std::string& dir, std::string_view name) {
  std::string wanted = cp866::ToUtf8(name);
  DIR* d = opendir(dir.c_str());
  if (!d) return wanted;
  std::string found;
  bool exact = false;
  while (dirent* e = readdir(d)) {
    std::string host = e->d_name;
    if (host == wanted) {
      exact = true;
      break;
    }
    if (found.empty() && SameDosName(cp866::FromUtf8(host), name)) found = host;
  }
  closedir(d);
  if (exact || found.empty()) return wanted;
  return found;
}

// NUL and the other control characters name no file: they would cut the
// name short on the host or reach a terminal when the name is shown.
bool HasControlCharacter(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// The folder's path with every link and dot resolved; empty when it does not exist.
std::string RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string result = real;
  std::free(real);
  return result;
}

bool Inside(const std::string& path, const std::string& folder) {
  if (folder == "/") return true;
  return path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

// Whether each symbolic link on the way from the drive's folder along
// `parts` leads to a place inside that folder (a link that leads nowhere
// does not: a file created through it would land wherever it points).
bool LinksStayInside(const std::string& root, const std::vector<std::string>& parts) {
  const std::string realRoot = RealPath(root);
  if (realRoot.empty()) return true;  // no folder: nothing below it to follow
  std::string path = root;
  for (const std::string& part : parts) {
    if (path.empty() || path.back() != '/') path += '/';
    path += part;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return true;  // from here on the names are new
    if (!S_ISLNK(info.st_mode)) continue;
    const std::string target = RealPath(path);
    if (target.empty() || !Inside(target, realRoot)) return false;
  }
  return true;
}

}  // namespace

std::string HostPath(std::string_view dosPath) {
  if (HasControlCharacter(dosPath)) return {};
  std::string_view rest = dosPath;
  std::string root;
  if (rest.size() >= 2 && rest[1] == ':') {
    root = DriveFolder(rest[0]);
    rest.remove_prefix(2);
  } else {
    root = DriveFolder('C');
  }
  std::vector<std::string> parts;
  std::string cur;
  auto flush = [&] {
    if (cur.empty() || cur == ".") {
    } else if (cur == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(cur);
    }
    cur.clear();
  };
  for (char c : rest) {
    if (c == '\\' || c == '/')
      flush();
    else
      cur += c;
  }
  flush();
  std::string path = root;
  std::vector<std::string> hostParts;
  for (const std::string& p : parts) {
    hostParts.push_back(FindEntry(path, p));
    if (path.empty() || path.back() != '/') path += '/';
    path += hostParts.back();
  }
  if (!LinksStayInside(root, hostParts)) return {};
  return path;
}

}  // namespace pc
