// forces34 run as a student runs it, through pipes: typed lines in, screen
// out, report file on drive B:. The acceptance oracle: dynam34 writes a
// hand-over file, forces34 reads it, and in every position the balancing
// moment (T times it, in the sense of rotation) equals the reduced driving
// moment MD of the dynamics, from both the equations and the power balance.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cp866.h"
#include "drive_links.h"
#include "equilibrium_checks.h"
#include "force_frame.h"
#include "handover_bytes.h"
#include "output_faults.h"
#include "pipe_run.h"
#include "report_text.h"
#include "write_fault.h"

namespace {

namespace fs = std::filesystem;
using Script = std::vector<std::string>;

class Drive {
 public:
  explicit Drive(const std::string& name) {
    dir_ = fs::temp_directory_path() / ("forces_e2e_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Drive() { fs::remove_all(dir_); }
  const fs::path& Path() const { return dir_; }

  // Runs a program with the lines as its standard input; its exit status.
  // The screen and the error stream go to stdout.txt.
  int Run(const std::string& program, const Script& lines,
          const calctest::Environment& environment = {}) const {
    calctest::PipeRun how;
    how.folder = dir_;
    how.environment = environment;
    how.errorsWithScreen = true;
    return calctest::RunThroughPipe(program, lines, how).exitStatus;
  }

  std::string Bytes(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // A CP866 text file with CR LF line ends, as UTF-8 lines.
  std::vector<std::string> Lines(const std::string& name) const {
    const calctest::ReportLines report = calctest::SplitReport(Bytes(name));
    EXPECT_TRUE(report.wellFormed) << name << ": a line without CR LF";
    std::vector<std::string> lines;
    for (const std::string& line : report.lines) lines.push_back(cp866::ToUtf8(line));
    return lines;
  }

  void Link(const std::string& name, const std::string& target) const {
    fs::create_symlink(target, dir_ / name);
  }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

 private:
  fs::path dir_;
};

// --- Mechanism cases ---------------------------------------------------------

struct Case {
  int number;
  Script dims;     // typed in the order of the dimension screens
  Script weights;  // G1 .. G5
  Script moments;  // JS1, JS3, JS4
  Script pairs;    // the right quiz answers
};

const Case kNo3{3,
                {"-0.3", "0.05", "0.5", "0.1", "0.6", "0.3", "0.3", "0.15"},
                {"3", "3", "18", "9", "6"},
                {"0.00034", "0.0734", "0.00917"},
                {"R16x,R16y", "R12x,R12y", "R23,M23", "R36x,R36y", "R34x,R34y", "R45x,R45y", "R56,M56"}};
const Case kNo4{4,
                {"0.05", "0.1", "0.1", "0.1", "0.2", "0.1", "0.5", "0.25"},
                {"10", "3", "6", "15", "15"},
                {"0.02", "0.002446", "0.03823"},
                {"R16x,R16y", "R12,M12", "R23x,R23y", "R34x,R34y", "R36x,R36y", "R45x,R45y", "R56,M56"}};

void Append(Script& to, const Script& lines) { to.insert(to.end(), lines.begin(), lines.end()); }

// dynam34: 13 positions a turn at 300 rpm, a working force on the first half
// of the turn, no flywheel; the quiz is left with 3, the program with N.
Script DynamicsScript(const Case& c, const std::string& T) {
  Script s = {std::to_string(c.number), "Y", "b:\\dyn.dat", "b:\\dyn.fpd", "N"};
  Append(s, c.dims);
  Append(s, {"N", "300", T, "13", "30", "N"});
  Append(s, c.weights);
  s.push_back("N");
  for (int i = 1; i <= 13; ++i) s.push_back(i <= 6 ? (c.number == 3 ? "150" : "50") : "0");
  s.push_back("N");
  Append(s, c.moments);
  Append(s, {"0.05", "0.1", "0", "N", "3", "N"});
  return s;
}

Script QuizScript(const Case& c, const std::string& report) {
  Script s = {std::to_string(c.number), "Y", report, "15", ""};
  Append(s, c.pairs);
  s.push_back("");
  return s;
}

// forces34 reading the hand-over file, data not shown.
Script FileScript(const Case& c, const std::string& report, const std::string& handover) {
  Script s = QuizScript(c, report);
  Append(s, {"2", handover, "N", "N", "", "N"});
  return s;
}

// A number in the text of a report line after `label`.
double NumberAfter(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& line : lines) {
    const std::size_t at = line.find(label);
    if (at != std::string::npos) return std::stod(line.substr(at + label.size()));
  }
  ADD_FAILURE() << "no line with " << label;
  return NAN;
}

// The rows of the table whose heading contains `heading`: the fields split
// at blanks (the first two are the position and FI).
std::vector<std::vector<double>> TableRows(const std::vector<std::string>& lines,
                                           const std::string& heading) {
  std::vector<std::vector<double>> rows;
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find(heading) == std::string::npos) ++i;
  for (i += 2; i < lines.size() && lines[i] != "   "; ++i) {
    std::istringstream fields(lines[i]);
    std::vector<double> row;
    double v;
    while (fields >> v) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

// The data of a hand-over file of No. 3 or No. 4, decoded here from its
// layout: the marker, record 1 (21 items) and one record per position, each
// record one block "L, L bytes, L".
forces::ForceData DecodeHandOver(const std::string& file) {
  forces::ForceData d;
  EXPECT_EQ(static_cast<unsigned char>(file.at(0)), 0x4B);
  std::size_t at = 1;
  auto record = [&file, &at](std::size_t length) {
    EXPECT_EQ(static_cast<unsigned char>(file.at(at)), length);
    std::string data = file.substr(at + 1, length);
    EXPECT_EQ(static_cast<unsigned char>(file.at(at + 1 + length)), length);
    at += length + 2;
    return data;
  };
  auto real = [](const std::string& data, int item) {
    float v;
    std::memcpy(&v, data.data() + 4 * item, 4);
    return v;
  };
  const std::string header = record(84);
  for (int k = 0; k < 8; ++k) d.dims[k] = real(header, k);
  d.T = real(header, 8);
  std::memcpy(&d.S, header.data() + 36, 4);
  for (int k = 0; k < 5; ++k) d.G[k] = real(header, 10 + k);
  for (int k = 0; k < 6; ++k) d.inertia.push_back(real(header, 15 + k));
  for (int i = 0; i < d.S; ++i) {
    const std::string position = record(16);
    d.law.FI[i] = real(position, 0);
    d.law.PC[i] = real(position, 1);
    d.law.OM[i] = real(position, 2);
    d.law.EP[i] = real(position, 3);
  }
  return d;
}

struct OracleCase {
  const Case* mechanism;
  std::string T;
};

void PrintTo(const OracleCase& c, std::ostream* os) {
  *os << "No. " << c.mechanism->number << ", T = " << c.T;
}

class DynamicsOracle : public ::testing::TestWithParam<OracleCase> {};

TEST_P(DynamicsOracle, BalancingMomentEqualsTheReducedDrivingMoment) {
#ifndef DYNAM34_PATH
  GTEST_SKIP() << "dynam34 is not built in this tree";
#else
  const OracleCase& oc = GetParam();
  const Case& c = *oc.mechanism;
  Drive drive("oracle" + std::to_string(c.number) + oc.T);
  ASSERT_EQ(drive.Run(DYNAM34_PATH, DynamicsScript(c, oc.T)), 0);
  const std::vector<std::string> dynamics = drive.Lines("dyn.dat");
  ASSERT_FALSE(dynamics.empty()) << "dynam34 wrote no report";
  const double MD = NumberAfter(dynamics, "MD =");
  ASSERT_GT(std::fabs(MD), 0.5) << "a case without driving moment proves little";

  ASSERT_EQ(drive.Run(FORCES34_PATH, FileScript(c, "b:\\sil.dat", "b:\\dyn.fpd")), 0);
  const std::vector<std::string> forces = drive.Lines("sil.dat");
  const auto rows = TableRows(forces, c.number == 3 ? "R65      M65" : "R56      M56");
  ASSERT_EQ(rows.size(), 13u);
  const double T = std::stod(oc.T);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 6u);
    EXPECT_NEAR(T * row[4], MD, 0.0056) << "position " << row[0] << ": Mb";
    EXPECT_NEAR(row[5], row[4], 0.0101) << "position " << row[0] << ": Mb from the power balance";
  }

  // Each position of the dynamics' law of motion, solved again here: every
  // link and the whole mechanism in equilibrium, the prismatic reactions
  // normal to their guides.
  const forces::ForceData data = DecodeHandOver(drive.Bytes("dyn.fpd"));
  ASSERT_EQ(data.S, 13);
  for (int i = 1; i <= data.S; ++i) {
    const std::string name = "position " + std::to_string(i);
    if (c.number == 3) {
      forces_test::ExpectEquilibriumNo3(data, i, name);
    } else {
      forces_test::ExpectEquilibriumNo4(data, i, name);
    }
  }
#endif
}

INSTANTIATE_TEST_SUITE_P(Runs, DynamicsOracle,
                         ::testing::Values(OracleCase{&kNo3, "1"}, OracleCase{&kNo3, "-1"},
                                           OracleCase{&kNo4, "1"}, OracleCase{&kNo4, "-1"}),
                         [](const auto& info) {
                           return "No" + std::to_string(info.param.mechanism->number) +
                                  (info.param.T == "1" ? "Counterclockwise" : "Clockwise");
                         });

// --- Typed data and the hand-over file --------------------------------------

// A hand-over file of No. 3, built from the format: the marker 0x4B, record 1
// (21 four-byte items) in one block, then one 16-byte block per position.
using forces_test::Block;
using forces_test::IntItem;
using forces_test::Item;

struct Position {
  float fi, pc, om, ep;
};

const float kDims3[] = {-0.3f, 0.05f, 0.5f, 0.1f, 0.6f, 0.3f, 0.3f, 0.15f};
const float kWeights3[] = {3, 3, 18, 9, 6};
const float kInertia3[] = {0.00034f, 0.0734f, 0.00917f, 0.05f, 0.1f};
const Position kLaw[] = {{0, 150, 31.4f, 132.2f}, {120, 150, 22.4f, -619.5f}, {240, 0, 19.9f, 36.6f}};

std::string HandOverNo3(float T) {
  std::string header;
  for (float v : kDims3) header += Item(v);
  header += Item(T);
  header += IntItem(3);  // S
  for (float v : kWeights3) header += Item(v);
  for (float v : kInertia3) header += Item(v);
  header += Item(kInertia3[0] + kInertia3[3] + kInertia3[4]);  // J0 = JS1 + JR + JM
  std::string file = "\x4B" + Block(header);
  for (const Position& p : kLaw) file += Block(Item(p.fi) + Item(p.pc) + Item(p.om) + Item(p.ep));
  return file;
}

std::string Typed(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
  return buffer;
}

// The typed path for the case of HandOverNo3.
Script TypedScript3(const std::string& report, const std::string& T) {
  Script s = QuizScript(kNo3, report);
  s.push_back("1");
  for (float v : kDims3) s.push_back(Typed(v));
  Append(s, {"N", T, "3", "N"});
  for (float v : kWeights3) s.push_back(Typed(v));
  s.push_back("N");
  for (float v : kInertia3) s.push_back(Typed(v));
  Append(s, {"N", "N", ""});
  for (const Position& p : kLaw) s.push_back(Typed(p.fi));
  s.push_back("N");
  for (const Position& p : kLaw) s.push_back(Typed(p.om));
  s.push_back("N");
  for (const Position& p : kLaw) s.push_back(Typed(p.ep));
  s.push_back("N");
  for (const Position& p : kLaw) s.push_back(Typed(p.pc));
  Append(s, {"N", "N", "N"});
  return s;
}

TEST(DataSources, TypedDataAndTheHandOverFileGiveTheSameReport) {
  for (const std::string T : {"1", "-1"}) {
    Drive drive("sources" + T);
    drive.Write("din3_1.fpd", HandOverNo3(std::stof(T)));
    ASSERT_EQ(drive.Run(FORCES34_PATH, TypedScript3("b:\\typed.dat", T)), 0);
    ASSERT_EQ(drive.Run(FORCES34_PATH, FileScript(kNo3, "b:\\file.dat", "b:\\din3_1.fpd")), 0);
    const std::string typed = drive.Bytes("typed.dat"), file = drive.Bytes("file.dat");
    EXPECT_GT(typed.size(), 1000u);
    EXPECT_EQ(typed, file) << "T = " << T;
  }
}

// --- The report layout -------------------------------------------------------

// The report's lines before the reaction tables, written from the layout of
// the report (blanks, texts and fields) for the case of HandOverNo3.
std::vector<std::string> ExpectedDataSection3() {
  const std::string b = " ";
  auto blanks = [](int n) { return std::string(n, ' '); };
  return {
      blanks(15) + "СИЛОВОЙ РАСЧЕТ РЫЧАЖНОГО МЕХАНИЗМА No. 3.",
      blanks(20) + "PAЗMEPЫ MEXAHИЗMA No. 3 (метры):",
      blanks(10) + "XC     YC     XE     AB     CD     CS3    DE     DS4",
      blanks(7) + "-0.300  0.050  0.500  0.100  0.600  0.300  0.300  0.150 ",
      "",
      blanks(13) + "Hаправление вращения входного звена   T = -1.",
      "",
      blanks(24) + "ВЕСА  ЗВЕНЬЕВ (ньютоны)",
      blanks(16) + "G1       G2       G3       G4       G5",
      blanks(12) + "   3.000    3.000   18.000    9.000    6.000 ",
      "",
      blanks(16) + "ИНЕРЦИОННЫЕ ПАРАМЕТРЫ МЕХАНИЗМА (кг.м^2)",
      blanks(10) + "JS1       JS3       JS4      JR        JM        J0",
      blanks(5) + "   0.0003    0.0734    0.0092    0.0500    0.1000    0.1503 ",
      "",
      blanks(6) + "ЗАКОН ДВИЖЕНИЯ ВХОДНОГО ЗВЕНА И СИЛА ПОЛЕЗНОГО СОПРОТИВЛЕНИЯ",
      blanks(17) + "No.   FI       OM       EP       Pc",
      blanks(18) + "-   град.    рад/с   рад/с^2     Н",
      blanks(17) + " 1    0.00   31.400  132.200   150.000",
      blanks(17) + " 2  120.00   22.400 -619.500   150.000",
      blanks(17) + " 3  240.00   19.900   36.600     0.000",
      "   ",
      blanks(16) + "РЕАКЦИИ В КИНЕМАТИЧЕСКИХ ПАРАХ МЕХАНИЗМА",
  };
}

TEST(Report, No3LinesAsLaidOut) {
  Drive drive("report3");
  drive.Write("d.fpd", HandOverNo3(-1));
  ASSERT_EQ(drive.Run(FORCES34_PATH, FileScript(kNo3, "b:\\r.dat", "b:\\d.fpd")), 0);
  const std::vector<std::string> lines = drive.Lines("r.dat");
  const std::vector<std::string> data = ExpectedDataSection3();
  ASSERT_GE(lines.size(), data.size() + 4 * 5 + 3);
  for (std::size_t i = 0; i < data.size(); ++i) {
    EXPECT_EQ(lines[i], data[i]) << "line " << i + 1;
  }
  std::size_t at = data.size();
  const std::string blanks2 = "  ", blanks3 = "   ";
  const std::vector<std::pair<std::string, std::string>> tables = {
      {blanks2 + "No.   FI       R61x      R61y     R61       R12x      R12y     R12",
       blanks3 + "-   град.      Н         Н        Н         Н         Н        Н"},
      {blanks2 + "No.   FI       R23       Fi23      M23      R63x      R63y     R63",
       blanks3 + "-   град.      Н        град.     Н*м       Н         Н        Н"},
      {blanks2 + "No.   FI       R34x      R34y     R34       R45x      R45y     R45",
       blanks3 + "-   град.      Н         Н        Н         Н         Н        Н"},
      {std::string(12, ' ') + "No.   FI       R65      M65   Mу(с.р.)   Mу(м.Ж)",
       std::string(13, ' ') + "-   град.      Н       Н*м      Н*м       Н*м"},
  };
  // Field widths of each table's rows after the position (I2) and FI (F8.2).
  const std::vector<std::vector<int>> widths = {
      {10, 10, 9, 10, 10, 9}, {10, 10, 8, 1, 10, 10, 9}, {10, 10, 9, 10, 10, 9}, {10, 7, 10, 10}};
  for (std::size_t t = 0; t < tables.size(); ++t) {
    if (t > 0) {
      EXPECT_EQ(lines[at], "   ") << "separator before table " << t + 1;
      ++at;
    }
    EXPECT_EQ(lines[at], tables[t].first) << "table " << t + 1;
    EXPECT_EQ(lines[at + 1], tables[t].second) << "table " << t + 1;
    at += 2;
    int length = (t == 3 ? 12 : 2) + 2 + 8;
    for (int w : widths[t]) length += w;
    for (int i = 1; i <= 3; ++i, ++at) {
      const std::string& row = lines[at];
      EXPECT_EQ(static_cast<int>(row.size()), length) << row;
      const std::size_t lead = t == 3 ? 12 : 2;
      EXPECT_EQ(row.substr(0, lead + 2), std::string(lead + 1, ' ') + std::to_string(i)) << row;
    }
  }
  EXPECT_EQ(at, lines.size());
  // Table 2 has one blank between M23 (F8.2) and R63x (F10.2); every
  // reaction of a prismatic pair is positive with its angle in 0 .. 360.
  for (const auto& row : TableRows(lines, "R23       Fi23")) {
    ASSERT_EQ(row.size(), 8u);
    EXPECT_GE(row[2], 0);
    EXPECT_GE(row[3], 0);
    EXPECT_LE(row[3], 360);
  }
}

TEST(Report, No4LinesAsLaidOut) {
  Drive drive("report4");
  Script s = QuizScript(kNo4, "b:\\r4.dat");
  s.push_back("1");
  Append(s, kNo4.dims);
  Append(s, {"N", "1", "1", "N"});
  Append(s, kNo4.weights);
  s.push_back("N");
  Append(s, kNo4.moments);
  Append(s, {"0.05", "0.1", "N", "N", "", "30", "N", "20", "N", "-5", "N", "40", "N", "N", "N"});
  ASSERT_EQ(drive.Run(FORCES34_PATH, s), 0);
  const std::vector<std::string> lines = drive.Lines("r4.dat");
  const auto blanks = [](int n) { return std::string(n, ' '); };
  const std::vector<std::string> head = {
      blanks(15) + "СИЛОВОЙ РАСЧЕТ РЫЧАЖНОГО МЕХАНИЗМА No. 4.",
      blanks(20) + "PAЗMEPЫ MEXAHИЗMA No. 4 (метры):",
      blanks(10) + "XC     YC     YD     AS1    CB     CS3    BD     BS4",
      blanks(7) + " 0.050  0.100  0.100  0.100  0.200  0.100  0.500  0.250 ",
      "",
      blanks(13) + "Hаправление вращения входного звена   T =  1.",
      "",
      blanks(24) + "ВЕСА  ЗВЕНЬЕВ (ньютоны)",
      blanks(16) + "G1       G2       G3       G4       G5",
      blanks(12) + "  10.000    3.000    6.000   15.000   15.000 ",
      "",
      blanks(16) + "ИНЕРЦИОННЫЕ ПАРАМЕТРЫ МЕХАНИЗМА (кг.м^2)",
      blanks(10) + "JS1       JS3       JS4      JR        JM        J0",
      // J0 = JR + (G1/g*AS1^2 + JS1) + JM = 0.05 + (0.010194 + 0.02) + 0.1
      blanks(5) + "   0.0200    0.0024    0.0382    0.0500    0.1000    0.1802 ",
      "",
      blanks(6) + "ЗАКОН ДВИЖЕНИЯ ВХОДНОГО ЗВЕНА И СИЛА ПОЛЕЗНОГО СОПРОТИВЛЕНИЯ",
      blanks(17) + "No.   FI       OM       EP       Pc",
      blanks(18) + "-   град.    рад/с   рад/с^2     Н",
      blanks(17) + " 1   30.00   20.000   -5.000    40.000",
      "   ",
      blanks(16) + "РЕАКЦИИ В КИНЕМАТИЧЕСКИХ ПАРАХ МЕХАНИЗМА",
      blanks(2) + "No.   FI       R16x      R16y     R16       R12       Fi12      M12",
      blanks(3) + "-   град.      Н         Н        Н         Н        град.     Н*м",
  };
  ASSERT_GE(lines.size(), head.size());
  for (std::size_t i = 0; i < head.size(); ++i) {
    EXPECT_EQ(lines[i], head[i]) << "line " << i + 1;
  }
  const std::vector<std::string> later = {
      blanks(2) + "No.   FI       R23x      R23y     R23       R34x      R34y     R34",
      blanks(2) + "No.   FI       R36x      R36y     R36       R45x      R45y     R45",
      blanks(12) + "No.   FI       R56      M56   Mу(с.р.)   Mу(м.Ж)"};
  for (const std::string& heading : later) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), heading), lines.end()) << heading;
  }
  // Table 1: R12 at 90 degrees from link 1 (30 degrees), positive.
  const auto rows = TableRows(lines, "R16x      R16y");
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].size(), 8u);
  EXPECT_EQ(lines[head.size()].size(), 2u + 2 + 8 + 10 + 10 + 9 + 10 + 10 + 8);
  EXPECT_GE(rows[0][5], 0);
  EXPECT_TRUE(std::fabs(rows[0][6] - 120) < 0.01 || std::fabs(rows[0][6] - 300) < 0.01) << rows[0][6];
  EXPECT_EQ(lines.size(), head.size() + 1 + 3 * (1 + 2 + 1));
}

TEST(Files, ReportThatCannotBeCreatedEndsWithStatus1) {
  Drive drive("nocreate");
  Script s = QuizScript(kNo3, "b:\\none\\r.dat");
  s.push_back("1");
  EXPECT_EQ(drive.Run(FORCES34_PATH, s), 1);
}

// A report name that leads through a link out of the drive's folder cannot
// be created; a link inside the folder is written through.
TEST(Files, ReportThroughALinkStaysInTheDriveFolder) {
  for (const char* name : {"b:\\out.dat", "b:\\od\\r.dat"}) {
    Drive drive("links");
    drive_links::MakeLinks(drive.Path());
    Script s = QuizScript(kNo3, name);
    s.push_back("1");
    EXPECT_EQ(drive.Run(FORCES34_PATH, s), 1) << name;
    const drive_links::Outcome after = drive_links::Look(drive.Path());
    EXPECT_TRUE(after.outsideUnchanged) << name;
    EXPECT_TRUE(after.outsideHasNoNewFile) << name;
    fs::remove_all(drive.Path().parent_path() / (drive.Path().filename().string() + "-outside"));
  }
  Drive drive("links-in");
  drive_links::MakeLinks(drive.Path());
  drive.Write("d.fpd", HandOverNo3(1));
  EXPECT_EQ(drive.Run(FORCES34_PATH, FileScript(kNo3, "b:\\in.dat", "b:\\d.fpd")), 0);
  EXPECT_TRUE(drive_links::Look(drive.Path()).innerWritten);
  fs::remove_all(drive.Path().parent_path() / (drive.Path().filename().string() + "-outside"));
}

// The report under failures: an old report of the same name is replaced
// only by a complete one. Each flush, close and rename of the new report,
// and writes spread over it, fail in turn: the run says so and ends with 1,
// and the old report is there as it was, with no part of the new one.
TEST(Files, AReportThatCannotBeWrittenWholeLeavesTheOldOne) {
  const std::string old = "the report of yesterday\r\n";
  const Script script = FileScript(kNo3, "b:\\r.dat", "b:\\d.fpd");
  const calctest::TempFolder logs("forces34-faults");
  const std::string log = (logs.Path() / "log").string();
  std::vector<write_fault::Operation> operations;
  {
    Drive drive("faults-clean");
    drive.Write("d.fpd", HandOverNo3(1));
    drive.Write("r.dat", old);
    ASSERT_EQ(drive.Run(FORCES34_PRELOADABLE, script,
                        write_fault::Pairs(
                            write_fault::Variables(WRITE_FAULT_LIBRARY, {"r.dat", 0, {}, "ENOSPC", log}))),
              0);
    EXPECT_NE(drive.Bytes("r.dat"), old);
    operations = write_fault::ReadLog(log);
  }
  ASSERT_FALSE(operations.empty()) << "the write-fault layer saw nothing";
  for (int at : output_faults::Chosen(operations)) {
    const std::string what = operations[std::size_t(at - 1)].kind + " " + std::to_string(at);
    Drive drive("faults");
    drive.Write("d.fpd", HandOverNo3(1));
    drive.Write("r.dat", old);
    EXPECT_EQ(drive.Run(FORCES34_PRELOADABLE, script,
                        write_fault::Pairs(
                            write_fault::Variables(WRITE_FAULT_LIBRARY, {"r.dat", at, {}, "EIO", ""}))),
              1)
        << what;
    EXPECT_NE(drive.Bytes("stdout.txt").find("Ошибка записи в файл  b:\\r.dat"), std::string::npos) << what;
    EXPECT_EQ(drive.Bytes("r.dat"), old) << what;
    for (const std::string& name : output_faults::Names(drive.Path()))
      EXPECT_NE(name.rfind(".r.dat", 0), 0u) << what << ": " << name << " was left";
  }
}

TEST(Files, FullDiskEndsWithStatus1AndSaysSo) {
  Drive drive("fulldisk");
  drive.Write("d.fpd", HandOverNo3(1));
  EXPECT_EQ(drive.Run(FORCES34_PRELOADABLE, FileScript(kNo3, "b:\\full.dat", "b:\\d.fpd"),
                      write_fault::FullDisk("/full.dat")),
            1);
  EXPECT_NE(drive.Bytes("stdout.txt").find("Ошибка записи в файл  b:\\full.dat"), std::string::npos);
}

}  // namespace
