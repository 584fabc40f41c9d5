/*
 * Turns numbers into text fields of exactly the width asked for, so that joined fields keep their
 * columns, and writes finished lines to a file. Line returns no result, so Flush must be called to
 * learn of a failed write.
 */
#include "report_file.h"

#include <cmath>
#include <cstdio>

namespace kinframe {

std::string Fixed(float value, int width, int decimals) {
    if (!std::isfinite(value)) return std::string(width, '*');
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    std::string text = buffer;
    if (decimals == 0) text += '.';
    // Fixed(-0.25f, 4, 2) first gives "-0.25", five characters, so the zero goes and "-.25" is
    // returned.
    if (static_cast<int>(text.size()) > width) {
        if (text.rfind("0.", 0) == 0) text.erase(0, 1);
        else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    }
    if (static_cast<int>(text.size()) > width) return std::string(width, '*');
    return std::string(width - text.size(), ' ') + text;
}

std::string Integer(long value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) > width) return std::string(width, '*');
    return std::string(width - text.size(), ' ') + text;
}

std::string Blanks(int count) { return std::string(count > 0 ? count : 0, ' '); }

bool ReportFile::Create(const std::string& hostPath) {
    // Binary mode, because Line writes CR LF itself and a text stream on Windows would add another
    // CR.
    out_.open(hostPath, std::ios::binary | std::ios::out | std::ios::trunc);
    return out_.is_open();
}

void ReportFile::Line(std::string_view bytes) {
    if (!out_.is_open()) return;
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out_.write("\r\n", 2);
}

bool ReportFile::Flush() {
    if (!out_.is_open()) return false;
    out_.flush();
    return static_cast<bool>(out_);
}

}  // namespace kinframe
