// The layout of the kinem14 reports, line by line and byte for byte (CP866,
// CR LF), written down from the report description: every line kind in one
// small case per linkage (S = 2, DFI = 360, extreme positions determined,
// one control calculation). Computed numbers stand as fields "{w.d}" whose
// width and decimals are checked; their values are the numbers tests' job.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cp866.h"
#include "linkage_cases.h"
#include "program_run.h"
#include "report_reader.h"

namespace kintest {
namespace {

std::string B(int n) { return std::string(n, ' '); }

// True when `field` is a number right-justified in its width with exactly
// `decimals` digits after the point.
bool IsFixedField(const std::string& field, int decimals) {
    std::size_t pos = field.find_first_not_of(' ');
    if (pos == std::string::npos) return false;
    if (field[pos] == '-') ++pos;
    std::size_t point = field.find('.', pos);
    if (point == std::string::npos || field.size() - point - 1 != static_cast<std::size_t>(decimals))
        return false;
    for (std::size_t i = pos; i < field.size(); ++i)
        if (i != point && !std::isdigit(static_cast<unsigned char>(field[i]))) return false;
    return true;
}

// Matches a report line against a pattern of CP866 text and "{w.d}" or
// "{w}" fields; returns an empty string or what differs.
std::string Mismatch(const std::string& pattern, const std::string& line) {
    std::size_t p = 0, l = 0;
    while (p < pattern.size()) {
        if (pattern[p] == '{') {
            std::size_t close = pattern.find('}', p);
            std::string format = pattern.substr(p + 1, close - p - 1);
            int width = std::stoi(format);
            std::size_t dot = format.find('.');
            if (l + width > line.size()) return "line ends inside a field";
            std::string field = line.substr(l, width);
            bool ok = dot == std::string::npos
                          ? field.find_first_not_of(' ') != std::string::npos &&
                                field.find_first_not_of(" 0123456789") == std::string::npos &&
                                field.back() != ' '
                          : IsFixedField(field, std::stoi(format.substr(dot + 1)));
            if (!ok) return "field {" + format + "} holds [" + field + "]";
            l += width;
            p = close + 1;
        } else {
            if (l >= line.size() || line[l] != pattern[p])
                return "text differs at byte " + std::to_string(l);
            ++p;
            ++l;
        }
    }
    if (l != line.size()) return "line is longer than expected";
    return "";
}

std::string Six3(double v) {
    char text[16];
    std::snprintf(text, sizeof text, "%6.3f", v);
    return text;
}

std::string RowPattern(TableKind kind) {
    switch (kind) {
        case TableKind::kPoint: return "{4}{8.2}{8.3}{8.3}{8.3}{8.3}{8.3}{8.3}";
        case TableKind::kOutput8: return "{4}{8.2}{8.3}{8.3}{8.3}{8.3}{8.3}{8.3}{8.3}{8.3}";
        case TableKind::kOutput7: return "{4}{8.2}{7.3}{7.3}{7.3}{7.3}{7.3}{7.3}{7.3}{7.3}";
        case TableKind::kLinks: return "{4}{8.2}{8.2}{8.3}{8.3}{8.2}{8.3}{8.3}";
        case TableKind::kIndentedLink: return B(15) + "{2}{8.2}{8.2}{8.3}{8.3}";
    }
    return "";
}

// The expected report, as CP866 patterns, for the case of this file.
std::vector<std::string> ExpectedReport(const LinkageCase& mechanism) {
    int n = mechanism.linkage.number;
    std::vector<std::string> lines;
    auto add = [&lines](const std::string& utf8) { lines.push_back(cp866::Text(utf8)); };
    auto dimensions = [&](int headingBlanks, const std::string& names, int valueBlanks) {
        add(B(headingBlanks) + "PAЗMEPЫ MEXAHИЗMA No. " + std::to_string(n));
        add(names);
        std::string values = B(valueBlanks);
        for (double d : mechanism.linkage.dims) values += Six3(d) + " ";
        add(values);
        add("");
    };
    auto direction = [&](int blanks, const std::string& label) {
        add(B(blanks) + "HAПPABЛEHИE BPAЩEHИЯ BXOДHOГO ЗBEHA    " + label + " 1.");
        add("");
    };
    auto extremes = [&] {
        add(B(15) + "ЗHAЧEHИE УГЛA FI B KPAЙHИX ПOЛOЖEHИЯX:");
        add(B(18) + "FIR= {6.2}" + B(7) + "FIX= {6.2}");
        add("");
        add(B(15) + "KИHEMATИЧECKИE ПEPEДATOЧHЫE ФУHKЦИИ");
    };
    auto tables = [&](int rows, bool withMaximum) {
        bool first = true;
        for (const TableLayout& table : mechanism.tables) {
            if (!first) add(B(3));
            first = false;
            add(table.heading);
            for (int i = 0; i < rows; ++i) add(RowPattern(table.kind));
            bool output = table.kind == TableKind::kOutput7 || table.kind == TableKind::kOutput8;
            if (output && withMaximum) {
                add(B(9) + "МАКСИМАЛЬНОЕ ПЕРЕМЕЩЕНИЕ ВЫХОДНОГО ЗВЕНА  " + mechanism.maxName + " ={6.3}");
                add("");
            }
        }
    };
    auto control = [&](bool spaced, bool endsWithEmpty) {
        std::string s = spaced ? " " : "";
        add(B(3));
        add(B(15) + "KИHEMATИЧECKИE ПAPAМЕТРЫ MEXAHИЗMA  ДЛЯ:");
        add(B(15) + "FI=" + s + "{7.3}" + B(3) + "OM=" + s + "{7.3}" + B(3) + "EP=" + s + "{7.3}");
        add(endsWithEmpty ? "" : B(3));
    };
    switch (n) {
        case 1:
            dimensions(26, B(5) + "XD     YD     YE     AB     AS1    BC     BS2" + B(4) + "DC     DE     DS3", 2);
            direction(15, "T=");
            extremes();
            tables(2, true);
            control(false, false);
            break;
        case 2:
            dimensions(23, B(15) + "SM     CD      H     AS1    CS3    DS5", 12);
            direction(13, "T=");
            extremes();
            tables(2, true);
            control(false, true);
            break;
        case 3:
            add(B(11) + "КИНЕМАТИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No. 3.");
            dimensions(22, B(8) + "XC     YC     XE     AB     CD     CS3    DE     DS4", 5);
            direction(12, "T = ");
            extremes();
            tables(2, true);
            control(true, false);
            break;
        default:
            add(B(11) + "КИНЕМАТИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No. 4.");
            dimensions(23, B(9) + "XC     YC     YD     AS1    CB     CS3    BD     BS4", 6);
            direction(12, "T = ");
            extremes();
            tables(2, true);
            control(true, false);
            break;
    }
    tables(1, false);
    return lines;
}

class Kinem14Layout : public testing::TestWithParam<int> {};

TEST_P(Kinem14Layout, EveryLineAsTheReportDescribes) {
    int number = GetParam();
    LinkageCase mechanism = MakeLinkage(number, 1);
    std::vector<std::string> typed = TypedRun(mechanism, 1, true, true, "b:\\kin.dat");
    // Two positions a full turn apart.
    for (std::size_t i = 0; i + 2 < typed.size(); ++i) {
        if (typed[i] == "13" && typed[i + 1] == "30") {
            typed[i] = "2";
            typed[i + 1] = "360";
            break;
        }
    }
    ProgramRun run = RunProgram(KINEM14_PATH, typed);
    ASSERT_EQ(run.exitStatus, 0);
    std::string bytes = ReadFile(run.drive / "kin.dat");
    ReportLines report = SplitReport(bytes);
    EXPECT_TRUE(report.wellFormed);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    std::vector<std::string> expected = ExpectedReport(mechanism);
    for (std::size_t i = 0; i < expected.size() && i < report.lines.size(); ++i) {
        EXPECT_EQ(Mismatch(expected[i], report.lines[i]), "")
            << "line " << i + 1 << ": [" << cp866::ToUtf8(report.lines[i]) << "] against ["
            << cp866::ToUtf8(expected[i]) << "]";
    }
    EXPECT_EQ(report.lines.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Linkages, Kinem14Layout, testing::Values(1, 2, 3, 4),
                         [](const testing::TestParamInfo<int>& info) {
                             return "No" + std::to_string(info.param);
                         });

// The number fields of the report: Fortran-like fixed-point fields.
TEST(Kinem14Layout, MatcherRefusesWrongFields) {
    EXPECT_EQ(Mismatch("{8.3}", "  -0.125"), "");
    EXPECT_NE(Mismatch("{8.3}", "  -0.12 "), "");
    EXPECT_NE(Mismatch("{8.3}", "   -0.12"), "");
    EXPECT_NE(Mismatch("{4}", "  1 "), "");
    EXPECT_EQ(Mismatch("a{4}b", "a  12b"), "");
}

}  // namespace
}  // namespace kintest
