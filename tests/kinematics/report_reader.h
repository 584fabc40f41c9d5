// Reads a kinematics report back: CR LF lines of CP866 text, tables found by
// their headings, rows cut into their fixed-width fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report_text.h"

namespace kintest {

using calctest::ReportLines;
using calctest::SplitReport;

// The numbers of one row cut at the given field widths.
std::vector<double> Fields(const std::string& line, const std::vector<int>& widths);

// The index of the n-th line (from 0) equal to `utf8Text`.
std::optional<std::size_t> FindLine(const ReportLines& report, std::string_view utf8Text, int occurrence = 0);

// The `rows` lines after the n-th occurrence of `heading`, cut into fields.
std::vector<std::vector<double>> TableRows(const ReportLines& report, std::string_view heading, int rows,
                                           const std::vector<int>& widths, int occurrence = 0);

// Matches a report line against a pattern of CP866 text and "{w.d}" or
// "{w}" fields (a number right-justified in w characters with d decimals,
// or an integer); an empty string, or what differs.
std::string Mismatch(const std::string& pattern, const std::string& line);

}  // namespace kintest
