#include "kin3.h"

#include <cstddef>

#include "calclib.h"
#include "dialogue.h"
#include "positions.h"
#include "report_lines.h"

namespace kin3 {
namespace {

using calclib::AngleMotion;
using calclib::PointMotion;
using namespace kinframe;

// The mechanism record of linkage No. 3.
struct Record {
    FrameElements frame;                          // 1-5
    float XC, YC, XE, AB, CD, CS3, DE, DS4;       // 6-13
    PointMotion B1, B3, D, E, S3, S4;             // 14-49
    AngleMotion link3, link4;                     // 50-55
};
static_assert(ElementNumber(offsetof(Record, XC)) == 6);
static_assert(ElementNumber(offsetof(Record, B1)) == 14);
static_assert(ElementNumber(offsetof(Record, E.VY)) == 35);
static_assert(ElementNumber(offsetof(Record, S4)) == 44);
static_assert(ElementNumber(offsetof(Record, link4)) == 53);

struct Storage {
    Record m{};
    RunData run;
    ReportFile report;
    PointTable B1{}, B3{}, D{}, S3{}, S4{};
    OutputTable E{};
    LinkTable link3{}, link4{};
    float SEM = 0;
};

Storage& Unit() {
    static Storage storage;
    return storage;
}

void AskDimensions(Record& m) {
    do {
        calclib::CLRPAG();
        Show(2, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX");
        Show(4, 9, "Внимание: координаты точек механизма задаются с учетом их знака");
        Show(5, 2, "в декартовой системе, начало которой совпадает с осью A вращения кривошипа 1,");
        Show(6, 14, "а длины звеньев задаются в абсолютном значении величин.");
        Show(8, 4, "Координаты неподвижного шарнира A:                 XA = 0.;  YA = 0.");
        Show(10, 4, "Абсцисса неподвижного шарнира C:");
        Show(12, 16, "внимание: значение XC должно быть отрицательным");
        m.XC = AskNotPositive("XC = ", 10, 55, {"XC", 14, 9, 15, 18});
        calclib::ERASE(11, 1);
        Show(11, 4, "Ордината неподвижного шарнира C:");
        m.YC = AskReal("YC = ", 11, 55);
        Show(12, 4, "Абсцисса вертикальной оси перемещения ползуна 5:");
        m.XE = AskReal("XE = ", 12, 55);
        Show(13, 4, "Длина кривошипа 1:");
        m.AB = AskReal("AB = ", 13, 55);
        Show(14, 4, "Длина коромысла 3:");
        m.CD = AskReal("CD = ", 14, 55);
        Show(15, 4, "Расстояние между шарниром C и центром");
        Show(16, 22, "тяжести коромысла 3:");
        m.CS3 = AskReal("CS3 = ", 16, 54);
        Show(17, 4, "Длина шатуна 4:");
        m.DE = AskReal("DE = ", 17, 55);
        Show(18, 4, "Расстояние между шарниром D и центром");
        Show(19, 25, "тяжести шатуна 4:");
        m.DS4 = AskReal("DS4 = ", 19, 54);
        Show(21, 24, "Ввод размеров механизма закончен.");
    } while (AskYes("Будете их корректировать? (Y/N) ", 23, 24));
}

void CopyRow(Storage& u, int i) {
    const Record& m = u.m;
    StorePoint(m.B1, u.B1, i);
    StorePoint(m.B3, u.B3, i);
    StorePoint(m.D, u.D, i);
    u.E[i] = {m.E.X, m.E.Y, m.E.VX, m.E.VY, m.E.AX, m.E.AY, 0.0f, u.E[i][7]};
    u.E[i][6] = u.E[i][1] - u.E[0][1];
    StoreLink(m.link3, u.link3, i);
    StoreLink(m.link4, u.link4, i);
    StorePoint(m.S3, u.S3, i);
    StorePoint(m.S4, u.S4, i);
}

void WriteHeader(Storage& u) {
    const Record& m = u.m;
    WriteTitle(u.report, 11, 3);
    const float values[] = {m.XC, m.YC, m.XE, m.AB, m.CD, m.CS3, m.DE, m.DS4};
    WriteDimensions(u.report, 22, 3, "        XC     YC     XE     AB     CD     CS3    DE     DS4", 5,
                    values);
    WriteDirection(u.report, 12, true, m.frame.T);
    WriteExtremePositions(u.report, u.run);
}

void WriteTables(Storage& u) {
    ReportFile& r = u.report;
    const RunData& run = u.run;
    WritePointTable(r, "         FI      XB1     YB1    VXB1    VYB1    AXB1    AYB1", u.B1, run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XB3     YB3    VXB3    VYB3    AXB3    AYB3", u.B3, run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XD      YD      VXD     VYD     AXD     AYD", u.D, run);
    WriteSeparator(r);
    WriteOutputTable(r, "         FI     XE     YE     VXE    VYE    AXE    AYE    SE   SE/SEM", u.E,
                     run, 7);
    if (u.m.frame.mode == kExtremesDetermined) WriteMaxDisplacement(r, "SEM", u.SEM);
    WriteSeparator(r);
    WriteLinkTable(r, "         FI     FI3      W3      E3     FI4      W4      E4", u.link3, u.link4,
                   run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", u.S3, run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XS4     YS4    VXS4    VYS4    AXS4    AYS4", u.S4, run);
}

void Calculate(Storage& u) {
    RunPositionLoop(KINM3, u.m.frame, u.run, StepRule::kForward, [&u](int i) { CopyRow(u, i); });
    if (!u.run.controlRun) {
        if (u.m.frame.mode == kExtremesDetermined) {
            EvaluateAt(KINM3, u.m.frame, u.run.FIX, -1.0f, 0.0f);
            u.SEM = u.m.E.Y - u.E[0][1];
            FillRatioColumn(u.E, u.run.NP, u.SEM);
        }
        WriteHeader(u);
    } else {
        WriteControlHeading(u.report, u.run, u.m.frame, {true, false});
    }
    WriteTables(u);
    CheckReportWritten(u.run, u.report);
}

}  // namespace

void KINM3(float& X, float& Y) {
    Record& m = Unit().m;
    if (m.frame.mode == kExtremesDetermined) m.frame.input.angle = X;
    calclib::RFTB(m.frame.T, m.AB, m.frame.input, m.B1);
    const PointMotion C{m.XC, m.YC, 0, 0, 0, 0};
    calclib::LengthMotion S;
    calclib::DPK(C, m.B1, S, m.link3);
    calclib::PRFB(m.CD, C, m.link3, m.D);
    const calclib::LengthMotion rod{m.DE, 0, 0};
    const float below = -1.0f;
    calclib::PRXB(m.D, rod, m.XE, below, m.link4, m.E);
    calclib::PRFB(S.value, C, m.link3, m.B3);
    calclib::PRFB(m.CS3, C, m.link3, m.S3);
    calclib::PRFB(m.DS4, m.D, m.link4, m.S4);
    Y = m.E.VY;
}

void KIN3() {
    Storage& u = Unit();
    Record& m = u.m;
    OpenReportFile(3, "(например, b:\\kin3_1.dat) :", u.run, u.report);
    AskDimensions(m);
    AskDirectionAndPositions(m.frame, u.run,
                             {10, "Будете корректировать параметры  T,  S  и  DFI ? (Y/N) "});
    StartCalculation(m.frame, u.run, {true, 2, 33, 0, 0}, 1.0f, 0.0f);
    if (m.frame.mode == kExtremesDetermined) {
        FindExtremePositions(KINM3, m.frame, u.run, {}, {10, 21, 11, 20, 45, false});
    }
    u.run.NP = u.run.S;
    Calculate(u);
    if (AskControlCalculation(m.frame, u.run, {false, 13, 20, 15, 20, 16, 36})) Calculate(u);
    Farewell({20, 22, true});
}

}  // namespace kin3
