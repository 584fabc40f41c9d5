/*
 * Holds the report and the hand-over file behind one object that creates, writes and closes them.
 * A file that is not open is skipped on writing and closing, so these calls may come before the
 * names are typed. A failure ends the program through FileFailure, so callers get no status to
 * test. The typed names are kept for the messages of later failures.
 */
#include "files.h"

#include <cstdio>

#include "calclib.h"
#include "cp866.h"
#include "screen.h"

namespace dynamics {
namespace {

// Shows what went wrong with a file on rows 22 and 23 and ends the program
// with status 1.
[[noreturn]] void FileFailure(std::string_view what, const std::string& dosName, const std::string& reason) {
  calcprog::EndOnFileFailure(22, 2, what, dosName, "", reason);
}

}  // namespace

void OutputFiles::CloseForNewNames() {
  if (report_.IsOpen() && !report_.Close()) FileFailure("Ошибка записи файла ", reportName_, report_.Error());
  if (handOver_.IsOpen() && !handOver_.CloseWithEndMark()) {
    FileFailure("Ошибка записи файла ", handOverName_, handOver_.Error());
  }
}

void OutputFiles::CloseAtEnd() {
  if (report_.IsOpen() && !report_.Close()) FileFailure("Ошибка записи файла ", reportName_, report_.Error());
  if (handOver_.IsOpen() && !handOver_.Close())
    FileFailure("Ошибка записи файла ", handOverName_, handOver_.Error());
}

void OutputFiles::CreateReport(const std::string& dosName) {
  reportName_ = dosName;
  if (!report_.Create(dosName)) {
    FileFailure("Не удается создать файл ", dosName, report_.Error());
  }
}

void OutputFiles::CreateHandOver(const std::string& dosName) {
  handOverName_ = dosName;
  // The hand-over writer gets a host path converted here, while the report file takes the DOS name
  // itself.
  if (!handOver_.Create(HostPathOf(dosName))) {
    FileFailure("Не удается создать файл ", dosName, handOver_.Error());
  }
}

void OutputFiles::WriteReport(const std::vector<std::string>& lines) {
  if (!report_.IsOpen()) return;
  report_.Lines(lines);
  // Flushing here brings a write failure out at once, not at the later close.
  if (!report_.Flush()) FileFailure("Ошибка записи файла ", reportName_, report_.Error());
}

void OutputFiles::WriteHandOver(int mechanism, const handover::HandOverHeader& header,
                                const handover::HandOverPosition* positions) {
  if (!handOver_.IsOpen()) return;
  if (!handOver_.WriteCalculation(mechanism, header, positions)) {
    FileFailure("Ошибка записи файла ", handOverName_, handOver_.Error());
  }
}

}  // namespace dynamics
