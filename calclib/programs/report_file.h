// The report file of a calculation program: CP866 text lines ended by
// CR LF, created under the DOS name the student typed (an existing file of
// that name is replaced).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace calcprog {

class ReportFile {
 public:
  ReportFile() = default;
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;
  ~ReportFile();

  // Creates the file (closing one still open); false when it cannot be
  // created, and Error() says why.
  bool Create(std::string_view dosName);
  bool IsOpen() const { return file_ != nullptr; }

  // Writes one line of CP866 bytes followed by CR LF; nothing when no file
  // is open.
  void Line(std::string_view bytes);
  void Lines(const std::vector<std::string>& lines);

  // Pushes what was written to the disk; false when no file is open or a
  // write has failed since the file was created.
  bool Flush();
  // Closes the file; false when a write or the closing failed.
  bool Close();

  // The host path of the file last created.
  const std::string& HostPath() const { return hostPath_; }
  // Why the last creation or write failed.
  std::string Error() const;

 private:
  void Failed();

  std::FILE* file_ = nullptr;
  std::string hostPath_;
  int error_ = 0;
  bool failed_ = false;
};

// The host path of a DOS file name typed by the student (CP866).
std::string HostPathOf(std::string_view dosName);

// True when two typed names lead to the same host file, whether or not it
// exists yet.
bool SameFile(std::string_view dosName1, std::string_view dosName2);

}  // namespace calcprog
