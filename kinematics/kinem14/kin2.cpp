#include "kin2.h"

#include <cmath>
#include <cstddef>

#include "calclib.h"
#include "dialogue.h"
#include "positions.h"
#include "report_lines.h"

namespace kin2 {
namespace {

using calclib::AngleMotion;
using calclib::PointMotion;
using namespace kinframe;

// The mechanism record of linkage No. 2.
struct Record {
    FrameElements frame;                  // 1-5
    float SM, CD, H, AS1, CS3, DS5;       // 6-11
    PointMotion B1, B3, D3, S1, S3;       // 12-41
    AngleMotion link3;                    // 42-44
    float AB;                             // 45, derived from SM, H and CD
};
static_assert(ElementNumber(offsetof(Record, SM)) == 6);
static_assert(ElementNumber(offsetof(Record, B1)) == 12);
static_assert(ElementNumber(offsetof(Record, S3)) == 36);
static_assert(ElementNumber(offsetof(Record, link3.omega)) == 43);
static_assert(ElementNumber(offsetof(Record, AB)) == 45);

struct Storage {
    Record m{};
    RunData run;
    ReportFile report;
    float Y5 = 0;  // the slider's line
    PointTable B1{}, B3{}, D3{}, S1{}, S3{}, S5{};
    OutputTable D5{};
    LinkTable link3{};
};

Storage& Unit() {
    static Storage storage;
    return storage;
}

// The coulisse must reach past half the stroke, or the slider's line and
// the crank do not exist.
float AskCoulisseLength(float SM) {
    while (true) {
        float CD = AskReal(" CD =  ", 14, 55);
        if (CD > 0.0f && CD > std::fabs(SM) / 2.0f) return CD;
        Show(20, 9, "длина кулисы CD должна быть больше SM/2 !");
        Show(21, 16, "исправьте, пожалуйста, ошибку и повторите ввод");
        calclib::CLRSTR(14, 55, 0);
    }
}

void AskDimensions(Record& m) {
    calclib::CLRPAG();
    Show(4, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX");
    Show(6, 9, "Внимание: координаты точек механизма задаются с учетом их знака");
    Show(7, 2, "в декартовой системе, начало которой совпадает с осью O вращения кривошипа 1,");
    Show(8, 14, "а длины звеньев задаются в абсолютном значении величин. ");
    Show(10, 4, "Координаты неподвижного шарнира O:                 XO = 0.;  YO = 0.");
    do {
        calclib::ERASE(11, 1);
        Show(12, 4, "Максимальное перемещение ползуна 5:");
        m.SM = AskReal(" SM =  ", 12, 55);
        Show(14, 4, "Длина кулисы 3:");
        m.CD = AskCoulisseLength(m.SM);
        Show(16, 4, "Расстояние между неподвижными шарнирами A и C:");
        Show(18, 16, "Внимание: значение H должно быть отрицательным");
        m.H = AskNotPositive("  H =  ", 16, 55, {"H", 20, 9, 21, 16});
        calclib::ERASE(17, 1);
    } while (AskYes("Будете корректировать введенные размеры? (Y/N) ", 19, 15));

    calclib::CLRSTR(4, 13, 60);
    Show(4, 13, "      ПРОДОЛЖЕНИЕ ВВОДА РАЗМЕРОВ МЕХАНИЗМА.");
    do {
        calclib::ERASE(11, 1);
        Show(12, 4, "Расстояние между шарниром A и центром");
        Show(13, 22, "тяжести кривошипа 1:");
        m.AS1 = AskReal("AS1 =  ", 13, 55);
        Show(14, 4, "Расстояние от шарнира C до центра тяжести");
        Show(15, 34, "   кулисы 3:");
        m.CS3 = AskReal("CS3 =  ", 15, 55);
        Show(16, 4, "Расстояние между шарниром D и центром");
        Show(17, 22, "  тяжести ползуна 5:");
        m.DS5 = AskReal("DS5 =  ", 17, 55);
        Show(19, 22, "Ввод размеров механизма закончен.");
    } while (AskYes("Будете корректировать введенные размеры? (Y/N) ", 21, 15));
}

void WriteDimensionsAndDirection(Storage& u) {
    const Record& m = u.m;
    const float values[] = {m.SM, m.CD, m.H, m.AS1, m.CS3, m.DS5};
    WriteDimensions(u.report, 23, 2, "               SM     CD      H     AS1    CS3    DS5", 12,
                    values);
    WriteDirection(u.report, 13, false, m.frame.T);
}

void CopyRow(Storage& u, int i) {
    const Record& m = u.m;
    StorePoint(m.B1, u.B1, i);
    StorePoint(m.B3, u.B3, i);
    StorePoint(m.D3, u.D3, i);
    u.D5[i] = {m.D3.X, u.Y5, m.D3.VX, 0.0f, m.D3.AX, 0.0f, 0.0f, u.D5[i][7]};
    u.D5[i][6] = u.D5[i][0] - u.D5[0][0];
    StoreLink(m.link3, u.link3, i);
    StorePoint(m.S1, u.S1, i);
    StorePoint(m.S3, u.S3, i);
    u.S5[i] = {u.D5[i][0] + m.DS5, u.D5[i][1], u.D5[i][2], u.D5[i][3], u.D5[i][4], u.D5[i][5]};
}

void WriteTables(Storage& u) {
    ReportFile& r = u.report;
    const RunData& run = u.run;
    WritePointTable(r, "         FI      XB1     YB1    VXB1    VYB1    AXB1    AYB1", u.B1, run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XB3     YB3    VXB3    VYB3    AXB3    AYB3", u.B3, run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XD3     YD3    VXD3    VYD3    AXD3    AYD3", u.D3, run);
    WriteSeparator(r);
    WriteOutputTable(r, "         FI      XD5     YD5    VXD5    VYD5    AXD5    AYD5     SD5   SD5/SD5M",
                     u.D5, run, 8);
    if (u.m.frame.mode == kExtremesDetermined) WriteMaxDisplacement(r, "SM", u.m.SM);
    WriteSeparator(r);
    WriteIndentedLinkTable(r, "                      FI     FI3      W3      E3", u.link3, run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XS1     YS1    VXS1    VYS1    AXS1    AYS1", u.S1, run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", u.S3, run);
    WriteSeparator(r);
    WritePointTable(r, "         FI      XS5     YS5    VXS5    VYS5    AXS5    AYS5", u.S5, run);
}

void Calculate(Storage& u) {
    RunPositionLoop(KINM2, u.m.frame, u.run, StepRule::kForward, [&u](int i) { CopyRow(u, i); });
    if (!u.run.controlRun) {
        if (u.m.frame.mode == kExtremesDetermined) {
            EvaluateAt(KINM2, u.m.frame, u.run.FIX, 1.0f, 0.0f);
            FillRatioColumn(u.D5, u.run.NP, u.m.SM);
        }
        WriteExtremePositions(u.report, u.run);
    } else {
        WriteControlHeading(u.report, u.run, u.m.frame, {false, true});
    }
    WriteTables(u);
    CheckReportWritten(u.run, u.report);
}

}  // namespace

void KINM2(float& X, float& Y) {
    Record& m = Unit().m;
    if (m.frame.mode == kExtremesDetermined) m.frame.input.angle = X;
    calclib::RFTB(m.frame.T, m.AB, m.frame.input, m.B1);
    const PointMotion C{0, m.H, 0, 0, 0, 0};
    calclib::LengthMotion S;
    calclib::DPK(C, m.B1, S, m.link3);
    calclib::PRFB(m.CD, C, m.link3, m.D3);
    calclib::PRFB(S.value, C, m.link3, m.B3);
    calclib::RFTB(m.frame.T, m.AS1, m.frame.input, m.S1);
    calclib::PRFB(m.CS3, C, m.link3, m.S3);
    Y = m.link3.omega;
}

void KIN2() {
    Storage& u = Unit();
    Record& m = u.m;
    OpenReportFile(2, "(например, b:\\kin2_3.dat) :", u.run, u.report);
    AskDimensions(m);
    AskDirectionAndPositions(m.frame, u.run,
                             {25, "Будете корректировать параметры  T, S и DFI  ? (Y/N) "});
    WriteDimensionsAndDirection(u);
    CheckReportWritten(u.run, u.report);
    StartCalculation(m.frame, u.run, {false, 6, 34, 8, 20}, 1.0f, 0.0f);
    m.AB = -m.SM * m.H / (2.0f * m.CD);
    float half = m.SM / 2.0f;
    u.Y5 = std::sqrt(m.CD * m.CD - half * half) + m.H;
    if (m.frame.mode == kExtremesDetermined) {
        FindExtremePositions(KINM2, m.frame, u.run, {}, {12, 23, 13, 21, 46, true});
    }
    u.run.NP = u.run.S;
    Calculate(u);
    if (AskControlCalculation(m.frame, u.run, {true, 15, 22, 17, 22, 18, 35})) Calculate(u);
    Farewell({22, 23, false});
}

}  // namespace kin2
