/*
 * Reads numbers out of fixed-width report lines and checks lines against patterns. Table reading
 * finds a heading by its whole text, then cuts the rows below it into columns, and throws when the
 * layout does not fit. Pattern matching instead returns a description of the first difference, so
 * that a caller can collect several.
 */
#include "report_reader.h"

#include <cctype>
#include <stdexcept>

#include "cp866.h"

namespace kintest {
namespace {

// True when `field` is a number right-justified in its width with exactly
// `decimals` digits after the point.
bool IsFixedField(const std::string& field, int decimals) {
  std::size_t pos = field.find_first_not_of(' ');
  if (pos == std::string::npos) return false;
  if (field[pos] == '-') ++pos;
  std::size_t point = field.find('.', pos);
  // Everything after the point is counted, blanks too, so a number not pushed to the right edge
  // fails. With two decimals "  0.05" passes and "0.05  " fails, having four characters there.
  if (point == std::string::npos || field.size() - point - 1 != static_cast<std::size_t>(decimals))
    return false;
  for (std::size_t i = pos; i < field.size(); ++i)
    if (i != point && !std::isdigit(static_cast<unsigned char>(field[i]))) return false;
  return true;
}

}  // namespace

std::vector<double> Fields(const std::string& line, const std::vector<int>& widths) {
  std::vector<double> values;
  std::size_t pos = 0;
  for (int width : widths) {
    // The widths must use up the line exactly: widths 7 and 8 accept only a line of 15 bytes.
    if (pos + width > line.size()) throw std::runtime_error("short row: [" + line + "]");
    std::string field = line.substr(pos, width);
    std::size_t used = 0;
    values.push_back(std::stod(field, &used));
    // stod skips leading blanks and stops at the first character it cannot use; only blanks may
    // remain. A wholly blank field makes stod itself throw.
    if (field.find_first_not_of(' ', used) != std::string::npos)
      throw std::runtime_error("bad field [" + field + "]");
    pos += width;
  }
  if (pos != line.size()) throw std::runtime_error("long row: [" + line + "]");
  return values;
}

std::optional<std::size_t> FindLine(const ReportLines& report, std::string_view utf8Text, int occurrence) {
  std::string text = cp866::Text(utf8Text);
  // The count drops only on a line that matches, because the text is compared first. Occurrence 0
  // is the first match, 1 the second.
  for (std::size_t i = 0; i < report.lines.size(); ++i)
    if (report.lines[i] == text && occurrence-- == 0) return i;
  return std::nullopt;
}

std::vector<std::vector<double>> TableRows(const ReportLines& report, std::string_view heading, int rows,
                                           const std::vector<int>& widths, int occurrence) {
  auto at = FindLine(report, heading, occurrence);
  if (!at) throw std::runtime_error("heading not found: " + std::string(heading));
  std::vector<std::vector<double>> table;
  for (int i = 1; i <= rows; ++i) {
    // Rows start on the line right after the heading, with nothing skipped between.
    if (*at + i >= report.lines.size()) throw std::runtime_error("table cut short");
    table.push_back(Fields(report.lines[*at + i], widths));
  }
  return table;
}

std::string Mismatch(const std::string& pattern, const std::string& line) {
  std::size_t p = 0, l = 0;
  while (p < pattern.size()) {
    // An opening brace starts a field and needs its closing brace, so a pattern cannot ask for a
    // literal one.
    if (pattern[p] == '{') {
      std::size_t close = pattern.find('}', p);
      std::string format = pattern.substr(p + 1, close - p - 1);
      // stoi stops at the point, so "7.3" gives width 7, and the part after the point gives 3
      // decimals. A format without a point, such as "4", asks for a whole number without sign that
      // ends at the right edge.
      int width = std::stoi(format);
      std::size_t dot = format.find('.');
      if (l + width > line.size()) return "line ends inside a field";
      std::string field = line.substr(l, width);
      bool ok = dot == std::string::npos
                    ? field.find_first_not_of(' ') != std::string::npos &&
                          field.find_first_not_of(" 0123456789") == std::string::npos && field.back() != ' '
                    : IsFixedField(field, std::stoi(format.substr(dot + 1)));
      if (!ok) return "field {" + format + "} holds [" + field + "]";
      l += width;
      p = close + 1;
    } else {
      if (l >= line.size() || line[l] != pattern[p]) return "text differs at byte " + std::to_string(l);
      ++p;
      ++l;
    }
  }
  // The pattern is used up here, so even one extra blank at the end of the line is a difference.
  if (l != line.size()) return "line is longer than expected";
  return "";
}

}  // namespace kintest
