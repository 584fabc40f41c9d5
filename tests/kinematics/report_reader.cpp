#include "report_reader.h"

#include <stdexcept>

#include "cp866.h"

namespace kintest {

std::vector<double> Fields(const std::string& line, const std::vector<int>& widths) {
    std::vector<double> values;
    std::size_t pos = 0;
    for (int width : widths) {
        if (pos + width > line.size()) throw std::runtime_error("short row: [" + line + "]");
        std::string field = line.substr(pos, width);
        std::size_t used = 0;
        values.push_back(std::stod(field, &used));
        if (field.find_first_not_of(' ', used) != std::string::npos)
            throw std::runtime_error("bad field [" + field + "]");
        pos += width;
    }
    if (pos != line.size()) throw std::runtime_error("long row: [" + line + "]");
    return values;
}

std::optional<std::size_t> FindLine(const ReportLines& report, std::string_view utf8Text,
                                    int occurrence) {
    std::string text = cp866::Text(utf8Text);
    for (std::size_t i = 0; i < report.lines.size(); ++i)
        if (report.lines[i] == text && occurrence-- == 0) return i;
    return std::nullopt;
}

std::vector<std::vector<double>> TableRows(const ReportLines& report, std::string_view heading,
                                           int rows, const std::vector<int>& widths,
                                           int occurrence) {
    auto at = FindLine(report, heading, occurrence);
    if (!at) throw std::runtime_error("heading not found: " + std::string(heading));
    std::vector<std::vector<double>> table;
    for (int i = 1; i <= rows; ++i) {
        if (*at + i >= report.lines.size()) throw std::runtime_error("table cut short");
        table.push_back(Fields(report.lines[*at + i], widths));
    }
    return table;
}

}  // namespace kintest
