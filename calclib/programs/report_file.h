// The report file of a calculation program: CP866 text lines ended by
// CR LF, created under the DOS name the student typed (an existing file of
// that name is replaced once the report is complete, see output_file.h).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "output_file.h"

namespace calcprog {

class ReportFile {
 public:
  ReportFile() = default;
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  // Creates the file (closing one still open); false when it cannot be
  // created, and Error() says why.
  bool Create(std::string_view dosName);
  bool IsOpen() const { return file_.IsOpen(); }

  // Writes one line of CP866 bytes followed by CR LF; nothing when no file
  // is open.
  void Line(std::string_view bytes);
  void Lines(const std::vector<std::string>& lines);

  // Pushes what was written to the host; false when no file is open or a
  // write has failed since the file was created.
  bool Flush();
  // Writes the file through to the disk, closes it and puts it in place;
  // false (the file that was there before staying) when a write, the
  // closing or the renaming failed.
  bool Close();

  // The host path of the file last created.
  const std::string& HostPath() const { return hostPath_; }
  // Why the last creation or write failed.
  std::string Error() const;

 private:
  OutputFile file_;
  std::string hostPath_;
  bool closed_ = false;  // Close was called since the last Create
};

// The host path of a DOS file name typed by the student (CP866).
std::string HostPathOf(std::string_view dosName);

// True when two typed names lead to the same host file, whether or not it
// exists yet.
bool SameFile(std::string_view dosName1, std::string_view dosName2);

}  // namespace calcprog
