// The report file of a kinematics program: CP866 text lines ending in CR LF,
// composed from fixed-width fields the way the system lays out its tables.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace kinframe {

// A real right-justified in `width` characters with `decimals` digits after
// the point and no exponent. With no decimals the point still ends the
// number ("1."). A leading zero is dropped when that alone makes it fit;
// a value that does not fit (or is not a number) fills the field with '*'.
std::string Fixed(float value, int width, int decimals);

// An integer right-justified in `width` characters ('*' when it does not fit).
std::string Integer(long value, int width);

// `count` blanks.
std::string Blanks(int count);

class ReportFile {
public:
    // Creates (or empties) the file at the host path; false when it cannot.
    bool Create(const std::string& hostPath);

    // Writes one line of CP866 bytes followed by CR LF.
    void Line(std::string_view bytes);
    // Writes an empty line.
    void EmptyLine() { Line(""); }
    // Pushes what was written to the disk; false when a write failed.
    bool Flush();

private:
    std::ofstream out_;
};

}  // namespace kinframe
