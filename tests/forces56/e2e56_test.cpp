// forces56 run as a student runs it, through pipes: typed lines in, screen
// out, report file on drive B:. Typed data and the hand-over file give the
// same report byte for byte; the report's lines stand as laid out; the
// acceptance oracle: dynam56 writes a hand-over file, forces56 reads it, and
// in every position T times the balancing moment equals the reduced driving
// moment MD of the dynamics and the power balance, each link is in
// equilibrium and the prismatic reactions are normal to their guides.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cases56.h"
#include "cp866.h"
#include "equilibrium56.h"
#include "handover56.h"
#include "pipe_run.h"
#include "report_text.h"
#ifdef DYNAM56_PATH
#include "dyn59_run.h"
#endif

namespace {

using forces::ForceData;
using Script = std::vector<std::string>;

void Append(Script& to, const Script& lines) { to.insert(to.end(), lines.begin(), lines.end()); }

std::string Typed(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
  return buffer;
}

// A run of forces56 on a fresh drive B: with `files` put there first.
struct Forces56Run {
  calctest::ProgramRun run;

  Forces56Run(const Script& lines, const std::vector<std::pair<std::string, std::string>>& files = {}) {
    run = calctest::RunOnFreshDrive(FORCES56_PATH, lines, {}, [&files](const std::filesystem::path& b) {
      for (const auto& [name, bytes] : files) {
        std::FILE* f = std::fopen((b / name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
      }
    });
  }
  std::string Bytes(const std::string& name) const { return calctest::ReadBytes(run.drive / name); }
  // A CP866 text file with CR LF line ends, as UTF-8 lines.
  std::vector<std::string> Lines(const std::string& name) const {
    const calctest::ReportLines report = calctest::SplitReport(Bytes(name));
    EXPECT_TRUE(report.wellFormed) << name << ": a line without CR LF";
    std::vector<std::string> lines;
    for (const std::string& line : report.lines) lines.push_back(cp866::ToUtf8(line));
    return lines;
  }
};

const Script kPairs5 = {"R16x,R16y", "R12x,R12y", "R23x,R23y", "R36x,R36y", "R24x,R24y", "R45y", "M56"};
const Script kPairs6 = {"R16x,R16y", "R12x,R12y", "R23x,R23y", "R36x,R36y", "R24x,R24y", "R45x,R45y", "R56x"};

Script QuizScript(int number, const std::string& report) {
  Script s = {std::to_string(number), "Y", report, "14", ""};
  Append(s, number == 5 ? kPairs5 : kPairs6);
  s.push_back("");
  return s;
}

// forces56 reading the hand-over file, data not shown.
Script FileScript(int number, const std::string& report, const std::string& handover) {
  Script s = QuizScript(number, report);
  Append(s, {"2", handover, "N", "N", "", "N"});
  return s;
}

// The same data typed.
Script TypedScript(int number, const ForceData& d, const std::string& report) {
  Script s = QuizScript(number, report);
  s.push_back("1");
  for (float v : d.dims) s.push_back(Typed(v));
  if (number == 6) s.push_back("17");  // NV
  Append(s, {"N", Typed(d.T), std::to_string(d.S), "N"});
  for (float v : d.G) s.push_back(Typed(v));
  s.push_back("N");
  for (std::size_t k = 0; k + 1 < d.inertia.size(); ++k) s.push_back(Typed(d.inertia[k]));
  Append(s, {"N", "N", ""});
  for (const auto* list : {&d.law.FI, &d.law.OM, &d.law.EP, &d.law.PC}) {
    for (int i = 0; i < d.S; ++i) s.push_back(Typed((*list)[i]));
    s.push_back("N");
  }
  Append(s, {"N", "N"});
  return s;
}

// Three positions: No. 5's first at FI = 30, where its rod is horizontal,
// No. 6's second at FI = 60, where its turning rod is vertical.
ForceData LawOf(ForceData d, bool clockwise) {
  d.S = 3;
  const float fi[] = {30, 140, 260}, om[] = {10, 12, 9}, ep[] = {5, -20, 40}, pc[] = {100, 0, -50};
  for (int i = 1; i <= 3; ++i) {
    forces56_test::SetPosition(d, i, clockwise ? 360 - fi[i - 1] : fi[i - 1], om[i - 1], ep[i - 1],
                               pc[i - 1]);
  }
  return d;
}

ForceData Case(int number, float T) {
  ForceData d = number == 5 ? forces56_test::CaseNo5(T) : forces56_test::CaseNo6Turning(T);
  d = LawOf(d, false);
  if (number == 6) d.law.FI[0] = 0, d.law.FI[1] = 60;
  return d;
}

struct SourceCase {
  int number;
  float T;
};

class DataSources : public ::testing::TestWithParam<SourceCase> {};

TEST_P(DataSources, TypedDataAndTheHandOverFileGiveTheSameReport) {
  const SourceCase c = GetParam();
  const ForceData d = Case(c.number, c.T);
  const std::string handover = forces56_test::EncodeHandOver(c.number, d);
  Forces56Run typed(TypedScript(c.number, d, "b:\\typed.dat"));
  Forces56Run file(FileScript(c.number, "b:\\file.dat", "b:\\d.fpd"), {{"d.fpd", handover}});
  ASSERT_EQ(typed.run.exitStatus, 0);
  ASSERT_EQ(file.run.exitStatus, 0);
  const std::string a = typed.Bytes("typed.dat"), b = file.Bytes("file.dat");
  EXPECT_GT(a.size(), 1500u);
  EXPECT_EQ(a, b);
  // Both sources solved every position.
  EXPECT_EQ(a.find(cp866::Text("система уравнений вырождена")), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Runs, DataSources,
                         ::testing::Values(SourceCase{5, 1}, SourceCase{5, -1}, SourceCase{6, 1},
                                           SourceCase{6, -1}),
                         [](const auto& info) {
                           return "No" + std::to_string(info.param.number) +
                                  (info.param.T > 0 ? "Counterclockwise" : "Clockwise");
                         });

// --- The report layout ---------------------------------------------------

std::string Blanks(int n) { return std::string(n, ' '); }

// The report's lines before the reaction tables, written from the layout
// (blanks, texts and fields) for Case(5, -1) and Case(6, 1).
std::vector<std::string> ExpectedDataSection(int number) {
  if (number == 5) {
    return {
        Blanks(13) + "СИЛОВОЙ РАСЧЕТ РЫЧАЖНОГО МЕХАНИЗМА No. 5.",
        Blanks(18) + "PAЗMEPЫ MEXAHИЗMA No. 5 (метры):",
        Blanks(8) + "XD     YD     XE     AB     AS1    BC     BS2    XS5",
        Blanks(5) + " 0.300  0.050 -0.200  0.100  0.040  0.200  0.100 -0.220 ",
        "",
        Blanks(11) + "Hаправление вращения входного звена   T = -1.",
        "",
        Blanks(22) + "ВЕСА  ЗВЕНЬЕВ (ньютоны)",
        Blanks(15) + "G1       G2       G3       G4       G5",
        Blanks(11) + "   3.000   27.000    3.000    3.000   10.000 ",
        "",
        Blanks(14) + "ИНЕРЦИОННЫЕ ПАРАМЕТРЫ МЕХАНИЗМА (кг.м^2)",
        Blanks(13) + "JS1       JS2      JR        JM        J0",
        // J0 = JR + (JS1 + G1/g*AS1^2) + JM = 0.05 + 0.00034 + 0.000489 + 0.1
        Blanks(8) + "   0.000     0.150     0.050     0.100     0.151  ",
        "",
        Blanks(4) + "ЗАКОН ДВИЖЕНИЯ ВХОДНОГО ЗВЕНА И СИЛА ПОЛЕЗНОГО СОПРОТИВЛЕНИЯ",
        Blanks(15) + "No.   FI       OM      EP       Pc",
        Blanks(16) + "-   град.    рад/с  рад/с^2     Н",
        Blanks(15) + " 1   30.00   10.000   5.000   100.000",
        Blanks(15) + " 2  140.00   12.000 -20.000     0.000",
        Blanks(15) + " 3  260.00    9.000  40.000   -50.000",
        "   ",
        Blanks(14) + "РЕАКЦИИ В КИНЕМАТИЧЕСКИХ ПАРАХ МЕХАНИЗМА",
    };
  }
  return {
      Blanks(15) + "СИЛОВОЙ РАСЧЕТ РЫЧАЖНОГО МЕХАНИЗМА No. 6.",
      Blanks(20) + "PAЗMEPЫ MEXAHИЗMA No. 6 (метры):",
      Blanks(10) + "AB     AS1    BD     BS2    XC     DF     DS4    XF",
      Blanks(7) + " 0.100  0.000  0.300  0.150  0.050  0.500  0.250  0.050 ",
      "",
      Blanks(13) + "Hаправление вращения входного звена   T =  1.",
      "",
      Blanks(24) + "ВЕСА  ЗВЕНЬЕВ (ньютоны)",
      Blanks(16) + "G1       G2       G3       G4       G5",
      Blanks(12) + "   3.000    9.000    3.000   15.000    6.000 ",
      "",
      Blanks(16) + "ИНЕРЦИОННЫЕ ПАРАМЕТРЫ МЕХАНИЗМА (кг.м^2)",
      Blanks(10) + "JS1       JS2       JS4      JR        JM        J0",
      Blanks(5) + "   0.000     0.008     0.038     0.050     0.100     0.150  ",
      "",
      Blanks(6) + "ЗАКОН ДВИЖЕНИЯ ВХОДНОГО ЗВЕНА И СИЛА ПОЛЕЗНОГО СОПРОТИВЛЕНИЯ",
      Blanks(17) + "No.   FI       OM       EP       Pc",
      Blanks(18) + "-   град.    рад/с   рад/с^2     Н",
      Blanks(17) + " 1    0.00   10.000    5.000   100.000",
      Blanks(17) + " 2   60.00   12.000  -20.000     0.000",
      Blanks(17) + " 3  260.00    9.000   40.000   -50.000",
      "   ",
      Blanks(16) + "РЕАКЦИИ В КИНЕМАТИЧЕСКИХ ПАРАХ МЕХАНИЗМА",
  };
}

struct TableLayout {
  std::string heading, units;
  int lead;                 // blanks before the position number
  std::vector<int> widths;  // the fields after the position (I2) and FI (F8.2)
};

std::vector<TableLayout> ExpectedTables(int number) {
  const std::vector<int> nine(6, 9), six3 = {10, 10, 9, 10, 10, 9};
  if (number == 5) {
    const std::string units =
        Blanks(3) + "-   град.     Н        Н        Н        Н        Н" + Blanks(8) + "Н";
    return {
        {Blanks(2) + "No.   FI      R16x     R16y     R16      R12x     R12y" + Blanks(5) + "R12", units, 2,
         nine},
        {Blanks(2) + "No.   FI      R23x     R23y     R23      R36x     R36y" + Blanks(5) + "R36", units, 2,
         nine},
        {Blanks(2) + "No.   FI      R24x     R24y     R24      R45y     M56 " + Blanks(5) + "Mур",
         Blanks(3) + "-   град.     Н        Н        Н        Н       Н*м" + Blanks(6) + "Н*м", 2, nine}};
  }
  const std::string units =
      Blanks(3) + "-   град.      Н         Н        Н         Н" + Blanks(9) + "Н" + Blanks(8) + "Н";
  return {{Blanks(2) + "No.   FI       R16x      R16y     R16       R12x" + Blanks(6) + "R12y     R12", units,
           2, six3},
          {Blanks(2) + "No.   FI       R23x      R23y     R23       R36x" + Blanks(6) + "R36y     R36", units,
           2, six3},
          {Blanks(2) + "No.   FI       R24x      R24y     R24       R45x" + Blanks(6) + "R45y     R45", units,
           2, six3},
          {Blanks(21) + "No.   FI       R56x      Mур",
           Blanks(22) + "-   град.      Н        Н*м",
           21,
           {10, 10}}};
}

// The numbers of a line split at blanks.
std::vector<double> Numbers(const std::string& line) {
  std::istringstream fields(line);
  std::vector<double> row;
  double v;
  while (fields >> v) row.push_back(v);
  return row;
}

class ReportLayout : public ::testing::TestWithParam<int> {};

TEST_P(ReportLayout, LinesAsLaidOut) {
  const int number = GetParam();
  const ForceData d = Case(number, number == 5 ? -1 : 1);
  Forces56Run file(FileScript(number, "b:\\r.dat", "b:\\d.fpd"),
                   {{"d.fpd", forces56_test::EncodeHandOver(number, d)}});
  ASSERT_EQ(file.run.exitStatus, 0);
  const std::vector<std::string> lines = file.Lines("r.dat");
  const std::vector<std::string> data = ExpectedDataSection(number);
  ASSERT_GE(lines.size(), data.size());
  for (std::size_t i = 0; i < data.size(); ++i) EXPECT_EQ(lines[i], data[i]) << "line " << i + 1;
  std::size_t at = data.size();
  const std::vector<TableLayout> tables = ExpectedTables(number);
  for (std::size_t t = 0; t < tables.size(); ++t) {
    if (t > 0) {
      ASSERT_LT(at, lines.size());
      EXPECT_EQ(lines[at++], "   ") << "separator before table " << t + 1;
    }
    ASSERT_LT(at + 1 + 3, lines.size() + 1);
    EXPECT_EQ(lines[at], tables[t].heading) << "table " << t + 1;
    EXPECT_EQ(lines[at + 1], tables[t].units) << "table " << t + 1;
    at += 2;
    int length = tables[t].lead + 2 + 8;
    for (int w : tables[t].widths) length += w;
    for (int i = 1; i <= 3; ++i, ++at) {
      const std::string& row = lines.at(at);
      EXPECT_EQ(static_cast<int>(row.size()), length) << row;
      EXPECT_EQ(row.substr(0, tables[t].lead + 2), Blanks(tables[t].lead + 1) + std::to_string(i)) << row;
      EXPECT_EQ(Numbers(row).size(), tables[t].widths.size() + 2) << row;
    }
  }
  EXPECT_EQ(at, lines.size());
}

INSTANTIATE_TEST_SUITE_P(Mechanisms, ReportLayout, ::testing::Values(5, 6),
                         [](const auto& info) { return "No" + std::to_string(info.param); });

// The report's numbers are the solution: the balancing moment and the
// reactions of the rocking block, as solved here in-process.
TEST(Report, HoldsTheSolvedValues) {
  const ForceData d = Case(5, 1);
  Forces56Run file(FileScript(5, "b:\\r.dat", "b:\\d.fpd"), {{"d.fpd", forces56_test::EncodeHandOver(5, d)}});
  ASSERT_EQ(file.run.exitStatus, 0);
  const std::vector<std::string> lines = file.Lines("r.dat");
  for (int i = 1; i <= 3; ++i) {
    forces56::Sila5Row r;
    ASSERT_TRUE(forces56::SolvePositionNo5(d, i, r));
    const std::size_t table3 = lines.size() - 3 + (i - 1);
    const std::vector<double> row = Numbers(lines.at(table3));
    ASSERT_EQ(row.size(), 8u);
    EXPECT_NEAR(row[7], r.Mb, 6e-4) << i;
    EXPECT_NEAR(row[6], r.M56, 6e-4) << i;
  }
}

// --- The acceptance oracle: dynam56, then forces56 ------------------------

struct OracleCase {
  int number;
  float T;
};

class DynamicsOracle : public ::testing::TestWithParam<OracleCase> {};

// The balancing moment of every position, from the last table of the report
// (No. 5: table 3, No. 6: table 4, its last column).
std::vector<double> BalancingMoments(const std::vector<std::string>& lines, int S) {
  std::vector<double> moments;
  for (std::size_t at = lines.size() - S; at < lines.size(); ++at)
    moments.push_back(Numbers(lines[at]).back());
  return moments;
}

TEST_P(DynamicsOracle, BalancingMomentEqualsTheReducedDrivingMoment) {
#ifndef DYNAM56_PATH
  GTEST_SKIP() << "dynam56 is not built in this tree";
#else
  const OracleCase c = GetParam();
  dyn59::Case59 dynamics = dyn59::Sample(c.number);
  dynamics.T = c.T;
  const calctest::ProgramRun ran = dyn59::RunLinkage(c.number, dyn59::FinishedRun(dynamics));
  ASSERT_EQ(ran.exitStatus, 0);
  const std::string handover = calctest::ReadBytes(ran.drive / "h.fpd");
  const std::vector<std::string> report =
      calctest::SplitReport(calctest::ReadBytes(ran.drive / "r.dat")).lines;
  const double MD = dyn59::TablesOf(report, dynamics.S, true, dyn59::EpWidth(c.number)).MD;
  ASSERT_GT(std::fabs(MD), 1.0) << "a case without driving moment proves little";

  Forces56Run file(FileScript(c.number, "b:\\sil.dat", "b:\\h.fpd"), {{"h.fpd", handover}});
  ASSERT_EQ(file.run.exitStatus, 0);
  const std::vector<std::string> forces = file.Lines("sil.dat");
  const std::vector<double> Mb = BalancingMoments(forces, dynamics.S);
  ASSERT_EQ(Mb.size(), 13u);

  // The data of the file, read here by the format, solved again position by
  // position: every link and the whole mechanism are in equilibrium, the
  // prismatic reactions normal to their guides and the power balance gives
  // the program's moment (equilibrium56.h).
  const ForceData d = forces56_test::DecodeHandOver(c.number, handover);
  ASSERT_EQ(d.S, 13);
  // dynam56 turns its angles into degrees with pi = 3.1415925, forces56 back
  // with pi = 3.141593: the crank stands up to 1e-6 rad apart in the two.
  // At the dynamics' own angle the power balance holds MD to single
  // precision; at the force program's the moment moves by what that angle
  // moves it.
  ForceData atDynamicsAngle = d;
  for (int i = 0; i < d.S; ++i) {
    atDynamicsAngle.law.FI[i] = static_cast<float>(static_cast<double>(d.law.FI[i]) * 3.1415925f / 3.141593f);
  }
  auto powerBalance = [&c](const ForceData& data, int i, double& gross) {
    forces56::Sila5Row r5;
    forces56::Sila6Row r6;
    if (c.number == 5) {
      forces56::SolvePositionNo5(data, i, r5);
      return forces56_test::PowerBalanceMomentNo5(data, i, forces56::Sila5StateRecord(), &gross);
    }
    forces56::SolvePositionNo6(data, i, r6);
    return forces56_test::PowerBalanceMomentNo6(data, i, forces56::Sila6StateRecord(), &gross);
  };
  for (int i = 1; i <= d.S; ++i) {
    const std::string name = "position " + std::to_string(i);
    if (c.number == 5) {
      forces56_test::ExpectEquilibriumNo5(d, i, name);
    } else {
      forces56_test::ExpectEquilibriumNo6(d, i, name);
    }
    double gross = 0;
    const double exact = powerBalance(atDynamicsAngle, i, gross);
    const double here = powerBalance(d, i, gross);
    // Single precision keeps a few millionths of the balance's terms.
    const double precision = 1e-3 + 2e-6 * gross;
    EXPECT_NEAR(c.T * exact, MD, precision) << name << ": the power balance (terms of " << gross << ")";
    // The program solves its linear system in single precision too.
    EXPECT_NEAR(c.T * Mb[i - 1], MD, precision + 1e-5 * gross + std::fabs(here - exact))
        << name << ": Mb of the report";
  }

  // The same data typed give the same report: J0 typed is the dynamics' J0.
  Forces56Run typed(TypedScript(c.number, d, "b:\\typed.dat"));
  ASSERT_EQ(typed.run.exitStatus, 0);
  EXPECT_EQ(typed.Bytes("typed.dat"), file.Bytes("sil.dat"));
#endif
}

INSTANTIATE_TEST_SUITE_P(Runs, DynamicsOracle,
                         ::testing::Values(OracleCase{5, 1}, OracleCase{5, -1}, OracleCase{6, 1},
                                           OracleCase{6, -1}),
                         [](const auto& info) {
                           return "No" + std::to_string(info.param.number) +
                                  (info.param.T > 0 ? "Counterclockwise" : "Clockwise");
                         });

// A law of motion that could not go on (the dynamics' STOP screen answered
// 3) leaves zeros in OM after the position where it stopped: forces56 names
// that position and writes no report.
TEST(DynamicsFile, ALawOfMotionThatEndedEarlyIsRefused) {
#ifndef DYNAM56_PATH
  GTEST_SKIP() << "dynam56 is not built in this tree";
#else
  dyn59::Case59 dynamics = dyn59::Sample(5);
  dynamics.N1 = 2;  // too slow to carry the working stroke
  const calctest::ProgramRun ran = dyn59::RunLinkage(5, dyn59::FinishedRun(dynamics));
  ASSERT_EQ(ran.exitStatus, 0);
  ASSERT_NE(cp866::ToUtf8(ran.screen).find("S T O P"), std::string::npos)
      << "the case must stop the law of motion";
  const std::string handover = calctest::ReadBytes(ran.drive / "h.fpd");
  const ForceData d = forces56_test::DecodeHandOver(5, handover);
  int stopped = 0;
  while (stopped < d.S && d.law.OM[stopped] > 0) ++stopped;
  ASSERT_LT(stopped, d.S) << "no position without speed in the file";

  Forces56Run file(FileScript(5, "b:\\sil.dat", "b:\\h.fpd"), {{"h.fpd", handover}});
  EXPECT_EQ(file.run.exitStatus, 0);
  const std::string screen = cp866::ToUtf8(file.run.screen);
  EXPECT_NE(
      screen.find("В положении No. " + std::to_string(stopped + 1) + " угловая скорость OM не больше нуля."),
      std::string::npos);
  EXPECT_EQ(file.Bytes("sil.dat"), "");
#endif
}

// --- Other projects ------------------------------------------------------

TEST(MainProgram, ProjectFourIsRefusedAndFiveStartsNo5) {
  Forces56Run run({"4", "5", "N"});
  EXPECT_EQ(run.run.exitStatus, 0);
  const std::string screen = cp866::ToUtf8(run.run.screen);
  EXPECT_NE(screen.find("Внимание: Вы ввели НЕВЕРНЫЙ номер курсового проекта !"), std::string::npos);
  EXPECT_NE(screen.find("(только для 5-го и 6-го вариантов курсового проекта!)"), std::string::npos);
  EXPECT_NE(screen.find("СИЛОВОЙ РАСЧЕТ РЫЧАЖНОГО МЕХАНИЗМА No. 5"), std::string::npos);
}

}  // namespace
