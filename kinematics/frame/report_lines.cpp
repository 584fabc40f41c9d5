#include "report_lines.h"

#include <string>

#include "cp866.h"

namespace kinframe {
namespace {

std::string Text(std::string_view utf8) { return cp866::Text(utf8); }

std::string RowStart(const RunData& run, int i) {
    return Integer(i + 1, 4) + Fixed(run.FI[i], 8, 2);
}

}  // namespace

void WriteTitle(ReportFile& report, int blanks, int number) {
    report.Line(Blanks(blanks) + Text("КИНЕМАТИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No. ") +
                std::to_string(number) + ".");
}

void WriteDimensions(ReportFile& report, int headingBlanks, int number, std::string_view names,
                     int valueBlanks, std::span<const float> values) {
    report.Line(Blanks(headingBlanks) + Text("PAЗMEPЫ MEXAHИЗMA No. ") + std::to_string(number));
    report.Line(Text(names));
    std::string line = Blanks(valueBlanks);
    for (float value : values) line += Fixed(value, 6, 3) + " ";
    report.Line(line);
    report.Line("");
}

void WriteDirection(ReportFile& report, int blanks, bool spacedLabel, float T) {
    std::string_view label = spacedLabel ? "HAПPABЛEHИE BPAЩEHИЯ BXOДHOГO ЗBEHA    T = "
                                         : "HAПPABЛEHИE BPAЩEHИЯ BXOДHOГO ЗBEHA    T=";
    report.Line(Blanks(blanks) + Text(label) + Fixed(T, 3, 0));
    report.Line("");
}

void WriteExtremePositions(ReportFile& report, const RunData& run) {
    report.Line(Blanks(15) + Text("ЗHAЧEHИE УГЛA FI B KPAЙHИX ПOЛOЖEHИЯX:"));
    report.Line(Blanks(18) + "FIR= " + Fixed(run.FIRdegrees, 6, 2) + Blanks(7) + "FIX= " +
                Fixed(run.FIXdegrees, 6, 2));
    report.Line("");
    report.Line(Blanks(15) + Text("KИHEMATИЧECKИE ПEPEДATOЧHЫE ФУHKЦИИ"));
}

void WriteControlHeading(ReportFile& report, const RunData& run, const FrameElements& frame,
                         const ControlHeadingStyle& style) {
    std::string_view fi = style.spacedLabels ? "FI= " : "FI=";
    std::string_view om = style.spacedLabels ? "OM= " : "OM=";
    std::string_view ep = style.spacedLabels ? "EP= " : "EP=";
    WriteSeparator(report);
    report.Line(Blanks(15) + Text("KИHEMATИЧECKИE ПAPAМЕТРЫ MEXAHИЗMA  ДЛЯ:"));
    report.Line(Blanks(15) + std::string(fi) + Fixed(run.FI[0], 7, 3) + Blanks(3) +
                std::string(om) + Fixed(frame.input.omega, 7, 3) + Blanks(3) + std::string(ep) +
                Fixed(frame.input.epsilon, 7, 3));
    if (style.endsWithEmpty) report.Line("");
    else WriteSeparator(report);
}

void WriteSeparator(ReportFile& report) { report.Line(Blanks(3)); }

void WritePointTable(ReportFile& report, std::string_view heading, const PointTable& table,
                     const RunData& run) {
    report.Line(Text(heading));
    for (int i = 0; i < run.NP; ++i) {
        std::string line = RowStart(run, i);
        for (float value : table[i]) line += Fixed(value, 8, 3);
        report.Line(line);
    }
}

void WriteOutputTable(ReportFile& report, std::string_view heading, const OutputTable& table,
                      const RunData& run, int width) {
    report.Line(Text(heading));
    for (int i = 0; i < run.NP; ++i) {
        std::string line = RowStart(run, i);
        for (float value : table[i]) line += Fixed(value, width, 3);
        report.Line(line);
    }
}

void WriteMaxDisplacement(ReportFile& report, std::string_view name, float value) {
    report.Line(Blanks(9) + Text("МАКСИМАЛЬНОЕ ПЕРЕМЕЩЕНИЕ ВЫХОДНОГО ЗВЕНА  ") + std::string(name) +
                " =" + Fixed(value, 6, 3));
    report.Line("");
}

void WriteLinkTable(ReportFile& report, std::string_view heading, const LinkTable& first,
                    const LinkTable& second, const RunData& run) {
    report.Line(Text(heading));
    for (int i = 0; i < run.NP; ++i) {
        std::string line = RowStart(run, i);
        for (const LinkTable* link : {&first, &second})
            line += Fixed((*link)[i][0], 8, 2) + Fixed((*link)[i][1], 8, 3) +
                    Fixed((*link)[i][2], 8, 3);
        report.Line(line);
    }
}

void WriteIndentedLinkTable(ReportFile& report, std::string_view heading, const LinkTable& link,
                            const RunData& run) {
    report.Line(Text(heading));
    for (int i = 0; i < run.NP; ++i) {
        report.Line(Blanks(15) + Integer(i + 1, 2) + Fixed(run.FI[i], 8, 2) +
                    Fixed(link[i][0], 8, 2) + Fixed(link[i][1], 8, 3) + Fixed(link[i][2], 8, 3));
    }
}

}  // namespace kinframe
