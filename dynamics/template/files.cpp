#include "files.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "calclib.h"
#include "console.h"
#include "cp866.h"
#include "dospath.h"
#include "screen.h"

namespace dynamics {
namespace {

// The longest file name the student may type.
constexpr std::int32_t kFileNameLimit = 13;

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// Shows what went wrong with a file on rows 22 and 23 in the error colour,
// repeats it on the error stream and ends the program with status 1.
[[noreturn]] void FileFailure(std::string_view what, const std::string& dosName,
                              const std::string& detail) {
  calclib::SETCOL(3);
  calclib::PLI(Cp(what), 22, 2, dosName, "");
  calclib::PLI(cp866::FromUtf8(detail), 23, 2, "", "");
  calclib::SETCOL(0);
  std::fprintf(stderr, "%s%s: %s\n", std::string(what).c_str(), cp866::ToUtf8(dosName).c_str(),
               detail.c_str());
  calclib::CurrentConsole().End(1);
  std::exit(1);
}

}  // namespace

std::string AskFileName(std::int32_t row, std::int32_t col) {
  std::array<char, 81> line{};
  while (true) {
    // RLINE leaves the length alone after a '$' line (the authors' screen).
    const std::int32_t noLine = -1;
    std::int32_t length = noLine;
    calclib::RLINE("", line, length, ' ', row, col, kFileNameLimit + 1);
    if (length == noLine) continue;
    std::string name = Trimmed(std::string_view(line.data(), static_cast<std::size_t>(length)));
    if (!name.empty()) return name;
    // An empty line names no file: say so and ask again.
    calclib::ERROR(0);
    calclib::CLRSTR(row, col, length);
  }
}

std::string HostPathOf(const std::string& dosName) { return pc::HostPath(dosName); }

bool SameFile(const std::string& dosName1, const std::string& dosName2) {
  std::error_code error;
  const auto path1 = std::filesystem::weakly_canonical(HostPathOf(dosName1), error);
  if (error) return HostPathOf(dosName1) == HostPathOf(dosName2);
  const auto path2 = std::filesystem::weakly_canonical(HostPathOf(dosName2), error);
  if (error) return HostPathOf(dosName1) == HostPathOf(dosName2);
  return path1 == path2;
}

OutputFiles::~OutputFiles() {
  if (report_ != nullptr) std::fclose(report_);
}

void OutputFiles::CloseForNewNames() {
  if (report_ != nullptr) {
    std::fclose(report_);
    report_ = nullptr;
  }
  if (handOver_.IsOpen() && !handOver_.CloseWithEndMark()) {
    FileFailure("Ошибка записи файла ", handOverName_, handOver_.Error());
  }
}

void OutputFiles::CreateReport(const std::string& dosName) {
  if (report_ != nullptr) std::fclose(report_);
  reportName_ = dosName;
  const std::string host = HostPathOf(dosName);
  errno = 0;
  report_ = std::fopen(host.c_str(), "wb");
  if (report_ == nullptr) {
    FileFailure("Не удается создать файл ", dosName, host + ": " + std::strerror(errno));
  }
}

void OutputFiles::CreateHandOver(const std::string& dosName) {
  handOverName_ = dosName;
  if (!handOver_.Create(HostPathOf(dosName))) {
    FileFailure("Не удается создать файл ", dosName, handOver_.Error());
  }
}

void OutputFiles::WriteReport(const std::vector<std::string>& lines) {
  if (report_ == nullptr) return;
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), report_) != bytes.size() ||
      std::fflush(report_) != 0) {
    FileFailure("Ошибка записи файла ", reportName_, std::strerror(errno));
  }
}

void OutputFiles::WriteHandOver(int mechanism, const handover::HandOverHeader& header,
                                const handover::HandOverPosition* positions) {
  if (!handOver_.IsOpen()) return;
  if (!handOver_.WriteCalculation(mechanism, header, positions)) {
    FileFailure("Ошибка записи файла ", handOverName_, handOver_.Error());
  }
}

}  // namespace dynamics
