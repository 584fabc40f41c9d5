// A file a calculation program writes (its report, its hand-over file):
// written under a temporary name in the folder of the file it replaces and
// renamed over that file only once it is complete and on the disk, so that a
// run that is interrupted (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT, a crash) or
// whose writing fails leaves the file that was there as it was.
//
// When the program ends in order (its console's End with status 0), every
// file still open is put in place; when it ends otherwise, every such file is
// removed and the old ones stay. A name that is not a regular file (a device
// such as /dev/full) is written directly.
#pragma once

#include <cstdio>
#include <string>

namespace calcprog {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // A file still open is put in place, as at an orderly end.
  ~OutputFile();

  // Opens the temporary file for `hostPath` (a file still open is put in
  // place first); false when it cannot be created, with Error() set.
  bool Create(const std::string& hostPath);
  bool IsOpen() const { return stream_ != nullptr; }
  // Where the bytes go; nullptr when no file is open.
  std::FILE* Stream() const { return stream_; }

  // Marks the file as failed with `error` (an errno value); it will not be
  // put in place.
  void MarkFailed(int error);
  bool Failed() const { return failed_; }
  // Pushes what was written to the host; false when a write failed.
  bool Flush();
  // Writes everything through to the disk, closes the file and puts it in
  // place; false (the old file staying) when any of that failed or a write
  // failed before.
  bool Commit();
  // Closes and removes the temporary file; the old file stays.
  void Discard();

  // The errno value of the first failure (0 when none).
  int Error() const { return error_; }
  // The path the file is put in place at.
  const std::string& Target() const { return target_; }

 private:
  void Fail(int error);

  std::FILE* stream_ = nullptr;
  std::string target_;
  std::string temporary_;  // empty when the target is written directly
  int error_ = 0;
  bool failed_ = false;
};

// The end of the program: with status 0 every open file is put in place,
// otherwise every open file is removed. Returns the status to end with: 1
// when a file could not be put in place (its name and the reason go to
// standard error). The consoles call it from End.
int EndOutputFiles(int status);

}  // namespace calcprog
