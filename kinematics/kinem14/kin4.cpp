#include "kin4.h"

#include <cstddef>

#include "calclib.h"
#include "dialogue.h"
#include "positions.h"
#include "report_lines.h"

namespace kin4 {
namespace {

using calclib::AngleMotion;
using calclib::PointMotion;
using namespace kinframe;

// The mechanism record of linkage No. 4.
struct Record {
    FrameElements frame;                          // 1-5
    float XC, YC, YD, AS1, CB, CS3, BD, BS4;      // 6-13
    float unused14, unused15;                     // 14-15
    PointMotion B1, B3, D, S1, S3, S4;            // 16-51
    AngleMotion link3, link4;                     // 52-57
};
static_assert(ElementNumber(offsetof(Record, XC)) == 6);
static_assert(ElementNumber(offsetof(Record, B1)) == 16);
static_assert(ElementNumber(offsetof(Record, D.VX)) == 30);
static_assert(ElementNumber(offsetof(Record, S4)) == 46);
static_assert(ElementNumber(offsetof(Record, link4)) == 55);

struct Storage {
    Record m{};
    RunData run;
    ReportFile report;
    PointTable B1{}, B3{}, S1{}, S3{}, S4{};
    OutputTable D{};
    LinkTable link3{}, link4{};
    float SDM = 0;
};

Storage& Unit() {
    static Storage storage;
    return storage;
}

// The input link turns in the sense of T: its angular velocity is +1 or -1.
float InputOmega(float T) { return T > 0.0f ? 1.0f : -1.0f; }

void AskDimensions(Record& m) {
    do {
        calclib::CLRPAG();
        Show(2, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX");
        Show(4, 9, "Внимание: координаты точек механизма задаются с учетом их знака");
        Show(5, 3, "в декартовой системе, начало которой совпадает с осью A вращения кулисы 1,");
        Show(6, 14, "а длины звеньев задаются в абсолютном значении величин.");
        Show(8, 4, "Координаты неподвижного шарнира A:                 XA = 0.;  YA = 0.");
        Show(9, 4, "Абсцисса неподвижного шарнира C:");
        m.XC = AskReal("XC = ", 9, 55);
        Show(10, 4, "Ордината неподвижного шарнира C:");
        m.YC = AskReal("YC = ", 10, 55);
        Show(11, 4, "Ордината горизонтальной оси перемещения");
        Show(12, 34, "ползуна 5:");
        m.YD = AskReal("YD = ", 12, 55);
        Show(13, 4, "Расстояние между шарниром A и центром");
        Show(14, 25, "тяжести кулисы 1:");
        m.AS1 = AskReal("AS1 = ", 14, 54);
        Show(15, 4, "Длина кривошипа 3:");
        m.CB = AskReal("CB = ", 15, 55);
        Show(16, 4, "Расстояние между шарниром C и центром");
        Show(17, 22, "тяжести кривошипа 3:");
        m.CS3 = AskReal("CS3 = ", 17, 54);
        Show(18, 4, "Длина шатуна 4:");
        m.BD = AskReal("BD = ", 18, 55);
        Show(19, 4, "Расстояние между шарниром B и центром");
        Show(20, 28, "масс шатуна 4:");
        m.BS4 = AskReal("BS4 = ", 20, 54);
        Show(22, 24, "Ввод размеров механизма закончен.");
    } while (AskYes("Будете их корректировать? (Y/N) ", 23, 24));
}

void CopyRow(Storage& u, int i) {
    const Record& m = u.m;
    StorePoint(m.B1, u.B1, i);
    StorePoint(m.B3, u.B3, i);
    u.D[i] = {m.D.X, m.D.Y, m.D.VX, m.D.VY, m.D.AX, m.D.AY, 0.0f, u.D[i][7]};
    u.D[i][6] = u.D[i][0] - u.D[0][0];
    StoreLink(m.link3, u.link3, i);
    StoreLink(m.link4, u.link4, i);
    StorePoint(m.S1, u.S1, i);
    StorePoint(m.S3, u.S3, i);
    StorePoint(m.S4, u.S4, i);
}

void WriteHeader(Storage& u) {
    const Record& m = u.m;
    WriteTitle(u.report, 11, 4);
    const float values[] = {m.XC, m.YC, m.YD, m.AS1, m.CB, m.CS3, m.BD, m.BS4};
    WriteDimensions(u.report, 23, 4, "         XC     YC     YD     AS1    CB     CS3    BD     BS4", 6,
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
    WriteOutputTable(r, "         FI     XD     YD     VXD    VYD    AXD    AYD    SD   SD/SDM", u.D,
                     run, 7);
    if (u.m.frame.mode == kExtremesDetermined) WriteMaxDisplacement(r, "SEM", u.SDM);
    WriteSeparator(r);
    WriteLinkTable(r, "         FI     FI3      W3      E3     FI4      W4      E4", u.link3, u.link4,
                   run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XS1     YS1    VXS1    VYS1    AXS1    AYS1", u.S1, run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", u.S3, run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XS4     YS4    VXS4    VYS4    AXS4    AYS4", u.S4, run);
}

void Calculate(Storage& u) {
    RunPositionLoop(KINM4, u.m.frame, u.run, StepRule::kInDirection,
                    [&u](int i) { CopyRow(u, i); });
    if (!u.run.controlRun) {
        if (u.m.frame.mode == kExtremesDetermined) {
            EvaluateAt(KINM4, u.m.frame, u.run.FIX, InputOmega(u.m.frame.T), 0.0f);
            u.SDM = u.m.D.X - u.D[0][0];
            FillRatioColumn(u.D, u.run.NP, u.SDM);
        }
        WriteHeader(u);
    } else {
        WriteControlHeading(u.report, u.run, u.m.frame, {true, false});
    }
    WriteTables(u);
    CheckReportWritten(u.run, u.report);
}

}  // namespace

void KINM4(float& X, float& Y) {
    Record& m = Unit().m;
    if (m.frame.mode == kExtremesDetermined) m.frame.input.angle = X;
    const PointMotion A{0, 0, 0, 0, 0, 0};
    const PointMotion C{m.XC, m.YC, 0, 0, 0, 0};
    calclib::LinkVector V;
    calclib::PPB(A, C, V);
    const float sgn = 1.0f;
    calclib::LengthMotion S;
    AngleMotion F;
    calclib::BCFD(V, m.CB, m.frame.input, sgn, S, F);
    m.link3 = {F.angle + kPi, F.omega, F.epsilon};
    if (!(m.link3.angle < 2.0f * kPi)) m.link3.angle = m.link3.angle - 2.0f * kPi;
    calclib::PRFB(m.CB, C, m.link3, m.B3);
    const calclib::LengthMotion rod{m.BD, 0, 0};
    calclib::PRYB(m.B3, rod, m.YD, sgn, m.link4, m.D);
    calclib::PRFB(S.value, A, m.frame.input, m.B1);
    calclib::PRFB(m.AS1, A, m.frame.input, m.S1);
    calclib::PRFB(m.CS3, C, m.link3, m.S3);
    calclib::PRFB(m.BS4, m.B3, m.link4, m.S4);
    Y = m.D.VX;
}

void KIN4() {
    Storage& u = Unit();
    Record& m = u.m;
    OpenReportFile(4, "(например, b:\\kin4_1.dat) :", u.run, u.report);
    AskDimensions(m);
    AskDirectionAndPositions(m.frame, u.run,
                             {10, "Будете корректировать параметры  T,  S  и  DFI ? (Y/N) "});
    float startAngle = m.frame.T > 0.0f ? 0.0f : 2.0f * kPi - 0.0f;
    StartCalculation(m.frame, u.run, {true, 2, 33, 0, 0}, InputOmega(m.frame.T), startAngle);
    if (m.frame.mode == kExtremesDetermined) {
        ExtremeRule rule;
        rule.comparison = RootComparison::kAsFound;
        rule.counting = StepRule::kInDirection;
        FindExtremePositions(KINM4, m.frame, u.run, rule, {10, 21, 11, 20, 45, false});
    }
    u.run.NP = u.run.S;
    Calculate(u);
    ControlLayout control{false, 13, 20, 15, 20, 16, 36};
    control.mirrorWhenClockwise = true;
    if (AskControlCalculation(m.frame, u.run, control)) Calculate(u);
    Farewell({20, 22, true});
}

}  // namespace kin4
