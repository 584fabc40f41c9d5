// The DOS path mapping: whatever the name, the host path stays inside the
// folder of its drive and holds no '..'; a name with a NUL or another
// control character is refused (an empty path).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "host_paths.h"
#include "fuzz_support.h"

namespace {

void SetUpDrives() {
  static const std::string folder = [] {
    std::filesystem::path drive = fuzz::WorkFolder() / "drive";
    std::filesystem::create_directories(drive / "SUB" / "Deeper");
    fuzz::WriteFile(drive / "SUB" / "File.Dat", "x");
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      std::string variable = std::string("PC_DRIVE_") + letter;
      ::setenv(variable.c_str(), letter == 'B' ? (drive / "SUB").c_str() : drive.c_str(), 1);
    }
    return drive.string();
  }();
  (void)folder;
}

bool Inside(const std::string& path, const std::string& folder) {
  return path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetUpDrives();
  std::string_view name(reinterpret_cast<const char*>(data), size);
  std::string host = pc::HostPath(name);
  bool control = false;
  for (char c : name) control = control || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  if (control && !host.empty()) fuzz::Broken("a name with a control character was mapped");
  if (host.empty()) return 0;  // refused
  const std::string root = pc::DriveFolder(name.size() >= 2 && name[1] == ':' ? name[0] : 'C');
  if (!Inside(host, root)) fuzz::Broken("a path left its drive's folder");
  std::string tail = host.substr(root.size());
  for (std::size_t at = 0; (at = tail.find("/..", at)) != std::string::npos; ++at) {
    if (at + 3 == tail.size() || tail[at + 3] == '/') fuzz::Broken("a '..' component reached the host path");
  }
  return 0;
}
