#include "report_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cp866.h"
#include "host_paths.h"

namespace calcprog {

bool ReportFile::Create(std::string_view dosName) {
  hostPath_ = HostPathOf(dosName);
  closed_ = false;
  return file_.Create(hostPath_);
}

void ReportFile::Line(std::string_view bytes) {
  std::FILE* stream = file_.Stream();
  if (stream == nullptr) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() ||
      std::fwrite("\r\n", 1, 2, stream) != 2)
    file_.MarkFailed(errno);
}

void ReportFile::Lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Line(line);
}

bool ReportFile::Flush() { return file_.Flush(); }

bool ReportFile::Close() {
  if (closed_ || (!file_.IsOpen() && !file_.Failed())) return false;
  closed_ = true;
  return file_.Commit();
}

std::string ReportFile::Error() const { return std::strerror(file_.Error()); }

std::string HostPathOf(std::string_view dosName) { return pc::HostPath(dosName); }

bool SameFile(std::string_view dosName1, std::string_view dosName2) {
  namespace fs = std::filesystem;
  const std::string path1 = HostPathOf(dosName1);
  const std::string path2 = HostPathOf(dosName2);
  // A name that cannot be mapped names no file, so it is no other's.
  if (path1.empty() || path2.empty()) return false;
  if (path1 == path2) return true;
  std::error_code error;
  // Two names of one existing file (a link, for example).
  if (fs::equivalent(path1, path2, error)) return true;
  // A file not there yet: compare the paths with links and dots resolved.
  const fs::path canonical1 = fs::weakly_canonical(path1, error);
  if (error) return false;
  const fs::path canonical2 = fs::weakly_canonical(path2, error);
  if (error) return false;
  if (canonical1 == canonical2) return true;
  // Names not on the disk yet are the same file when DOS would find one by
  // the other: without regard to case.
  const std::string dos1 = cp866::FromUtf8(canonical1.string()), dos2 = cp866::FromUtf8(canonical2.string());
  return std::equal(dos1.begin(), dos1.end(), dos2.begin(), dos2.end(), [](char a, char b) {
    return pc::DosUpper(static_cast<unsigned char>(a)) == pc::DosUpper(static_cast<unsigned char>(b));
  });
}

}  // namespace calcprog
