// Symbolic links in a drive's folder, for the tests of programs that write
// there: links out of the folder (to a file and to a folder) must be refused
// as files that cannot be opened or created, a link inside keeps working.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace drive_links {

namespace fs = std::filesystem;

inline constexpr char kOldContent[] = "the file as it was\r\n";

// In `drive`: out.dat -> OUTSIDE/target.dat, od -> OUTSIDE (a folder
// beside the drive's), in.dat -> inner.dat (both in the drive). The two
// target files hold kOldContent. Returns the outside folder.
inline fs::path MakeLinks(const fs::path& drive) {
  const fs::path outside = drive.parent_path() / (drive.filename().string() + "-outside");
  fs::create_directories(outside);
  std::ofstream(outside / "target.dat", std::ios::binary) << kOldContent;
  std::ofstream(drive / "inner.dat", std::ios::binary) << kOldContent;
  fs::create_symlink(outside / "target.dat", drive / "out.dat");
  fs::create_directory_symlink(outside, drive / "od");
  fs::create_symlink("inner.dat", drive / "in.dat");
  return outside;
}

inline std::string Content(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the links' targets hold after a run.
struct Outcome {
  bool outsideUnchanged = false;     // OUTSIDE/target.dat as it was
  bool outsideHasNoNewFile = false;  // OUTSIDE holds target.dat only
  bool innerWritten = false;         // inner.dat written through in.dat, which is still a link
};

inline Outcome Look(const fs::path& drive) {
  const fs::path outside = drive.parent_path() / (drive.filename().string() + "-outside");
  Outcome o;
  o.outsideUnchanged = Content(outside / "target.dat") == kOldContent;
  o.outsideHasNoNewFile = std::distance(fs::directory_iterator(outside), fs::directory_iterator()) == 1;
  o.innerWritten = fs::is_symlink(drive / "in.dat") && Content(drive / "inner.dat") != kOldContent;
  return o;
}

}  // namespace drive_links
