// The data sections that the report file and the console display share,
// and the report file itself (CP866 lines ended by CR LF).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "force_frame.h"

namespace forces {

// The report's lines from the title to the heading of the reaction tables.
void AppendReportData(const MechanismTexts& texts, const ForceData& data, Lines& report);

// The two pages of the data read from the hand-over file, as console lines
// (the first character of each line is its line-advance control).
Lines DataPage1(const MechanismTexts& texts, const ForceData& data);
Lines DataPage2(const ForceData& data);

// The start of a reaction-table row: n blanks, position number I2, FI F8.2.
std::string TableRowStart(int blanks, const ForceData& data, int i);
// What a singular position shows in place of its values.
std::string SingularRowText();

// A report file, created (replacing an existing one) under a DOS name.
class ReportFile {
 public:
  ReportFile() = default;
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;
  ~ReportFile();

  // Creates the file; false when it cannot be created.
  bool Create(std::string_view cp866Name);
  // Writes the lines with CR LF and closes; false on a write error.
  bool WriteAndClose(const Lines& lines);
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
};

// The host path of a DOS file name typed by the student (CP866).
std::string HostPathOf(std::string_view cp866Name);

// True when two typed names name the same file.
bool SameFile(std::string_view cp866A, std::string_view cp866B);

}  // namespace forces
