#include "host_paths.h"

#include <dirent.h>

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

}  // namespace

std::string HostPath(std::string_view dosPath) {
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
    if (c == '\\' || c == '/') flush();
    else cur += c;
  }
  flush();
  std::string path = root;
  for (const std::string& p : parts) {
    std::string host = FindEntry(path, p);
    if (path.empty() || path.back() != '/') path += '/';
    path += host;
  }
  return path;
}

}  // namespace pc
