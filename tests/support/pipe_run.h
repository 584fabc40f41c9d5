// Runs a calculation program as a student would through a pipe: typed
// lines on standard input, the screen's bytes from standard output, the
// files it writes in the folder of its drive.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace calctest {

// A fresh, empty folder under the temporary directory; removed with its
// last copy.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix);
  const std::filesystem::path& Path() const { return *path_; }

 private:
  std::shared_ptr<const std::filesystem::path> path_;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Where and how a program runs.
struct PipeRun {
  // The working folder; it also receives stdin.txt, stdout.txt and
  // stderr.txt.
  std::filesystem::path folder;
  // The folder of drive B: (the working folder when empty).
  std::filesystem::path drive;
  // More variables, set after CALC_PAUSE=0 and PC_DRIVE_B.
  Environment environment;
  // Standard error goes into stdout.txt with the screen.
  bool errorsWithScreen = false;
};

struct PipeResult {
  int exitStatus = -1;  // 128 + the signal's number when a signal ended it
  std::string screen;   // standard output as written
  std::string errors;   // standard error (empty when it went with the screen)
};

// Runs `program` feeding `lines`, each ended by a line feed.
PipeResult RunThroughPipe(const std::string& program, const std::vector<std::string>& lines,
                          const PipeRun& how);

// A run in a fresh folder whose subfolder drive-b is drive B:.
struct ProgramRun {
  int exitStatus = -1;
  std::string screen;           // standard output, CP866 bytes
  std::filesystem::path drive;  // the folder of drive B:
  // Removes the run's folder when the last copy of the run goes.
  std::optional<TempFolder> folder;
};

// Runs `program` on a fresh drive with CALC_ENCODING=cp866 (the screen's
// bytes as the program writes them) and `environment`; `prepare` may put
// files into the drive's folder first.
ProgramRun RunOnFreshDrive(const std::string& program, const std::vector<std::string>& lines,
                           const Environment& environment = {},
                           const std::function<void(const std::filesystem::path&)>& prepare = {});

// The bytes of a file, or an empty string when it does not exist.
std::string ReadBytes(const std::filesystem::path& path);

}  // namespace calctest
