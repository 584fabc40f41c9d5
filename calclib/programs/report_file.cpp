#include "report_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host_paths.h"

namespace calcprog {

ReportFile::~ReportFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool ReportFile::Create(std::string_view dosName) {
  if (file_ != nullptr) std::fclose(file_);
  hostPath_ = HostPathOf(dosName);
  failed_ = false;
  error_ = 0;
  errno = 0;
  file_ = std::fopen(hostPath_.c_str(), "wb");
  if (file_ == nullptr) Failed();
  return file_ != nullptr;
}

void ReportFile::Line(std::string_view bytes) {
  if (file_ == nullptr) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
      std::fwrite("\r\n", 1, 2, file_) != 2) {
    Failed();
  }
}

void ReportFile::Lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Line(line);
}

bool ReportFile::Flush() {
  if (file_ == nullptr) return false;
  errno = 0;
  if (std::fflush(file_) != 0) Failed();
  return !failed_;
}

bool ReportFile::Close() {
  if (file_ == nullptr) return false;
  errno = 0;
  if (std::fclose(file_) != 0) Failed();
  file_ = nullptr;
  return !failed_;
}

std::string ReportFile::Error() const { return std::strerror(error_); }

void ReportFile::Failed() {
  if (!failed_) error_ = errno != 0 ? errno : EIO;
  failed_ = true;
}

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
  return canonical1 == canonical2;
}

}  // namespace calcprog
