#include "kin1.h"

#include <cstddef>

#include "calclib.h"
#include "dialogue.h"
#include "positions.h"
#include "report_lines.h"

namespace kin1 {
namespace {

using calclib::AngleMotion;
using calclib::PointMotion;
using namespace kinframe;

// The mechanism record of linkage No. 1.
struct Record {
    FrameElements frame;                              // 1-5
    float XD, YD, YE, AB, AS1, BC, BS2, DC, DE, DS3;  // 6-15
    PointMotion B, C, E, S1, S2, S3;                  // 16-51
    AngleMotion link2, link3;                         // 52-57
};
static_assert(ElementNumber(offsetof(Record, XD)) == 6);
static_assert(ElementNumber(offsetof(Record, B)) == 16);
static_assert(ElementNumber(offsetof(Record, S3)) == 46);
static_assert(ElementNumber(offsetof(Record, link2)) == 52);
static_assert(ElementNumber(offsetof(Record, link3.omega)) == 56);

// The unit's storage: the record it shares with its model, its working data
// and its tables.
struct Storage {
    Record m{};
    RunData run;
    ReportFile report;
    PointTable B{}, C{}, E{}, S1{}, S2{}, S3{};
    OutputTable E4{};
    LinkTable link2{}, link3{};
    float SE4M = 0;
};

Storage& Unit() {
    static Storage storage;
    return storage;
}

void AskDimensions(Record& m) {
    calclib::CLRPAG();
    Show(3, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX");
    Show(5, 9, "Внимание: координаты точек механизма задаются с учетом их знака");
    Show(6, 2, "в декартовой системе, начало которой совпадает с осью O вращения кривошипа 1,");
    Show(7, 14, "а длины звеньев задаются в абсолютном значении величин. ");
    Show(9, 4, "Координаты неподвижного шарнира O:                 XO = 0.;  YO = 0.");
    do {
        calclib::ERASE(10, 1);
        Show(11, 4, "Абсцисса неподвижного шарнира D:");
        m.XD = AskReal(" XD =  ", 11, 55);
        Show(13, 4, "Ордината неподвижного шаринра D:");
        Show(15, 16, "Внимание: значение YD должно быть отрицательным");
        m.YD = AskNotPositive(" YD =  ", 13, 55, {"YD", 17, 9, 18, 17});
        calclib::ERASE(14, 1);
        Show(14, 4, "Oрдината горизонтальной оси перемещения");
        Show(15, 33, " ползуна 4:");
        m.YE = AskReal(" YE =  ", 15, 55);
        Show(17, 4, "Длина кривошипа 1:");
        m.AB = AskReal(" AB =  ", 17, 55);
        Show(18, 4, "Расстояние между шарниром A и центром");
        Show(19, 22, "тяжести кривошипа 1:");
        m.AS1 = AskReal("AS1 =  ", 19, 55);
    } while (AskYes("Будете корректировать введенные размеры? (Y/N) ", 21, 15));

    calclib::CLRSTR(3, 13, 60);
    Show(3, 13, "      ПРОДОЛЖЕНИЕ ВВОДА РАЗМЕРОВ МЕХАНИЗМА.");
    do {
        calclib::ERASE(10, 1);
        Show(11, 4, "Длина шатуна 2:");
        m.BC = AskReal(" BC =  ", 11, 55);
        Show(12, 4, "Расстояние от шарнира B до центра тяжести");
        Show(13, 35, "  шатуна 2:");
        m.BS2 = AskReal("BS2 =  ", 13, 55);
        Show(14, 4, "Расстояние между шарнирами D и C ");
        Show(15, 4, "                     коромысла 3:");
        m.DC = AskReal(" DC =  ", 15, 55);
        Show(17, 4, "Длина коромысла 3:");
        m.DE = AskReal(" DE =  ", 17, 55);
        Show(18, 4, "Расстояние от шарнира D до центра тяжести");
        Show(19, 34, "коромысла 3:");
        m.DS3 = AskReal("DS3 =  ", 19, 55);
        Show(21, 20, "Ввод размеров механизма закончен.");
    } while (AskYes("Будете корректировать введенные размеры? (Y/N) ", 23, 14));
}

void WriteDimensionsBlock(Storage& u) {
    const Record& m = u.m;
    const float values[] = {m.XD, m.YD, m.YE, m.AB, m.AS1, m.BC, m.BS2, m.DC, m.DE, m.DS3};
    WriteDimensions(u.report, 26, 1,
                    "     XD     YD     YE     AB     AS1    BC     BS2    DC     DE     DS3", 2,
                    values);
}

void CopyRow(Storage& u, int i) {
    const Record& m = u.m;
    StorePoint(m.B, u.B, i);
    StorePoint(m.C, u.C, i);
    StorePoint(m.E, u.E, i);
    u.E4[i] = {m.E.X, m.YE, m.E.VX, 0.0f, m.E.AX, 0.0f, 0.0f, u.E4[i][7]};
    u.E4[i][6] = u.E4[i][0] - u.E4[0][0];
    StoreLink(m.link2, u.link2, i);
    StoreLink(m.link3, u.link3, i);
    StorePoint(m.S1, u.S1, i);
    StorePoint(m.S2, u.S2, i);
    StorePoint(m.S3, u.S3, i);
}

void WriteTables(Storage& u) {
    ReportFile& r = u.report;
    const RunData& run = u.run;
    WritePointTable(r, "         FI      XB      YB      VXB     VYB     AXB     AYB", u.B, run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XC      YC      VXC     VYC     AXC     AYC", u.C, run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XE3     YE3    VXE3    VYE3    AXE3    AYE3", u.E, run);
    WriteSeparator(r);
    WriteOutputTable(r, "         FI      XE4     YE4    VXE4    VYE4    AXE4    AYE4    SE4   SE4/SE4M",
                     u.E4, run, 8);
    if (u.m.frame.mode == kExtremesDetermined) WriteMaxDisplacement(r, "SE4M", u.SE4M);
    WriteSeparator(r);
    WriteLinkTable(r, "         FI     FI2      W2      E2     FI3      W3      E3", u.link2, u.link3,
                   run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XS1     YS1    VXS1    VYS1    AXS1    AYS1", u.S1, run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XS2     YS2    VXS2    VYS2    AXS2    AYS2", u.S2, run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", u.S3, run);
}

// Steps 8 and 9: the positions, then the report of this run.
void Calculate(Storage& u) {
    RunPositionLoop(KINM1, u.m.frame, u.run, StepRule::kForward, [&u](int i) { CopyRow(u, i); });
    if (!u.run.controlRun) {
        if (u.m.frame.mode == kExtremesDetermined) {
            EvaluateAt(KINM1, u.m.frame, u.run.FIX, 1.0f, 0.0f);
            u.SE4M = u.m.E.X - u.E4[0][0];
            FillRatioColumn(u.E4, u.run.NP, u.SE4M);
        }
        WriteDirection(u.report, 15, false, u.m.frame.T);
        WriteExtremePositions(u.report, u.run);
    } else {
        WriteControlHeading(u.report, u.run, u.m.frame, {false, false});
    }
    WriteTables(u);
    CheckReportWritten(u.run, u.report);
}

}  // namespace

void KINM1(float& X, float& Y) {
    Record& m = Unit().m;
    if (m.frame.mode == kExtremesDetermined) m.frame.input.angle = X;
    calclib::RFTB(m.frame.T, m.AB, m.frame.input, m.B);
    const PointMotion D{m.XD, m.YD, 0, 0, 0, 0};
    calclib::LinkVector V;
    calclib::PPB(m.B, D, V);
    const float sgn = -1.0f;
    AngleMotion FB;
    calclib::BCD(V, m.BC, m.DC, sgn, m.link2, FB);
    m.link3 = {FB.angle - kPi, FB.omega, FB.epsilon};
    calclib::PRFB(m.DC, D, m.link3, m.C);
    calclib::PRFB(m.DE, D, m.link3, m.E);
    calclib::RFTB(m.frame.T, m.AS1, m.frame.input, m.S1);
    calclib::PRFB(m.BS2, m.B, m.link2, m.S2);
    calclib::PRFB(m.DS3, D, m.link3, m.S3);
    Y = m.link3.omega;
}

void KIN1() {
    Storage& u = Unit();
    OpenReportFile(1, "(например, b:\\kin1_3.dat) :", u.run, u.report);
    AskDimensions(u.m);
    WriteDimensionsBlock(u);
    CheckReportWritten(u.run, u.report);
    AskDirectionAndPositions(u.m.frame, u.run,
                             {25, "Будете корректировать параметры  T, S и DFI  ? (Y/N) "});
    StartCalculation(u.m.frame, u.run, {false, 6, 33, 8, 19}, 1.0f, 0.0f);
    if (u.m.frame.mode == kExtremesDetermined) {
        FindExtremePositions(KINM1, u.m.frame, u.run, {}, {12, 22, 13, 20, 45, true});
    }
    u.run.NP = u.run.S;
    Calculate(u);
    if (AskControlCalculation(u.m.frame, u.run, {true, 15, 20, 17, 20, 18, 34})) Calculate(u);
    Farewell({22, 22, false});
}

}  // namespace kin1
