// The report files and hand-over files of dynam56, dynam78 and dynam9: the
// report's lines built here from the layout they must have (texts, blanks,
// field widths), one case per linkage; the hand-over file read back item by
// item by the test's own reader of the record format.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cp866.h"
#include "dyn59_run.h"
#include "expected_report.h"

namespace dyn59 {
namespace {

constexpr float kG = 9.81f;

using dyncheck::Blanks;
using dyncheck::Cp;
using dyncheck::Cut;
using dyncheck::F;

// J0 as the constant part of the reduced moment of inertia (the crank about
// its pivot), in the order the programs add it.
float J0Of(const Case59& c) {
  float distance = 0;
  if (c.mechanism == 5) distance = c.dims[4];  // AS1
  if (c.mechanism == 9) distance = c.dims[7];  // OS1
  if (distance == 0) return c.JR + c.JS[0] + c.JM;
  return c.JR + (c.JS[0] + (c.G[0] / kG) * distance * distance) + c.JM;
}

// The linkage's own report lines: names and values of the dimensions, and
// of the inertia parameters.
std::vector<std::string> DimensionPart(const Case59& c) {
  const auto& d = c.dims;
  std::string values;
  switch (c.mechanism) {
    case 5:
    case 6:
      values = Blanks(5);
      for (float v : d) values += F(v, 6, 3) + " ";
      return {Blanks(8) + (c.mechanism == 5 ? "XD     YD     XE     AB     AS1    BC     BS2    XS5"
                                            : "AB     AS1    BD     BS2    XC     DF     DS4    XF"),
              values};
    case 7:
      values = Blanks(19);
      for (int i = 0; i < 4; ++i) values += F(d[i], 6, 3) + " ";
      return {Blanks(22) + "OA     AC     AS2     A", values};
    case 8:
      values = Blanks(10);
      for (int i = 0; i < 7; ++i) values += F(d[i], 6, 3) + " ";
      return {Blanks(13) + "OA     OB     BC     BS3    CD     CS4     A", values};
    default:
      values = Blanks(1);
      for (float v : d) values += F(v, 6, 3);
      return {Blanks(4) + "OA    OC    AB    CB    BD    ED   A" + Blanks(5) + " OS1   AS2   CS3   DS4",
              values};
  }
}

std::vector<std::string> InertiaPart(const Case59& c) {
  const auto& J = c.JS;
  const float J0 = J0Of(c);
  switch (c.mechanism) {
    case 5: {
      std::string values = Blanks(3);
      for (float v : {J[0], J[1], c.JR, c.JM, J0, c.DELTZ}) values += F(v, 8, 3) + Blanks(2);
      return {Blanks(8) + "JS1       JS2      JR        JM        J0       DELTZ",
              Blanks(6) + Cp("кг.м^2    кг.м^2   кг.м^2    кг.м^2    кг.м^2       -"), values};
    }
    case 6: {
      std::string values = F(J[0], 6, 3) + Blanks(2);
      for (float v : {J[1], J[2], c.JR, c.JM, J0, c.DELTZ}) values += F(v, 8, 3) + Blanks(2);
      return {Blanks(3) + "JS1       JS2       JS4      JR        JM        J0       DELTZ",
              Blanks(1) + Cp("кг.м^2    кг.м^2    кг.м^2   кг.м^2    кг.м^2    кг.м^2       -"), values};
    }
    case 7: {
      std::string values = Blanks(4) + F(J[0], 7, 4) + Blanks(3) + F(J[1], 7, 4) + Blanks(3) + " ";
      for (float v : {c.JR, c.JM, J0, c.DELTZ}) values += F(v, 8, 3) + Blanks(2);
      return {Blanks(7) + "JS1       JS2        JR        JM        J0" + "         DELTZ",
              Blanks(5) + Cp(" кг.м^2    кг.м^2      кг.м^2    кг.м^2    кг.м^2") + "       -", values};
    }
    case 8: {
      std::string values =
          Blanks(2) + F(J[0], 7, 4) + Blanks(3) + F(J[1], 7, 4) + Blanks(3) + F(J[2], 7, 4) + Blanks(1);
      for (float v : {c.JR, c.JM, J0, c.DELTZ}) values += F(v, 8, 3) + Blanks(2);
      return {Blanks(5) + "JS1       JS3       JS4      JR        JM        J0       DELTZ",
              Blanks(3) + Cp("кг.м^2    кг.м^2    кг.м^2   кг.м^2    кг.м^2    кг.м^2       -"), values};
    }
    default: {
      const std::string values = F(J[0], 7, 4) + Blanks(3) + F(J[1], 7, 4) + Blanks(3) + F(J[2], 7, 4) +
                                 Blanks(3) + F(J[3], 7, 4) + Blanks(1) + F(c.JR, 8, 3) + Blanks(3) +
                                 F(c.JM, 8, 3) + Blanks(2) + F(J0, 8, 3) + Blanks(1) + F(c.DELTZ, 6, 3);
      return {
          Blanks(3) + "JS1       JS2       JS3       JS4      JR" + "       JM        J0     DELTZ",
          Blanks(1) + Cp(" кг.м^2    кг.м^2    кг.м^2    кг.м^2   кг.м^2") + Cp("   кг.м^2    кг.м^2    -"),
          values};
    }
  }
}

// The whole report of a finished calculation: the shared layout with this
// linkage's own lines.
std::vector<std::string> ExpectedReport(const Case59& c, const std::vector<std::string>& actual,
                                        const std::vector<FilePosition>& positions) {
  dyncheck::ReportCase report{.mechanism = c.mechanism,
                              .dimensionLines = DimensionPart(c),
                              .inertiaLines = InertiaPart(c),
                              .T = c.T,
                              .G = {c.G.begin(), c.G.end()},
                              .JM = c.JM,
                              .N1 = c.N1,
                              .PC = c.PC,
                              .epWidth = EpWidth(c.mechanism)};
  // No. 9 has one blank more before the first unit of the moments.
  if (c.mechanism == 9) {
    report.modelUnits = "   -   град.     Н        Н.м       Н.м    кг.м^2     Н.м       Н.м";
  }
  std::vector<dyncheck::ReportPosition> shown;
  for (const FilePosition& p : positions) shown.push_back({p.FI, p.OM, p.EP});
  return dyncheck::ExpectedReport(report, actual, shown);
}

struct GoldenCase {
  const char* name;
  Case59 c;
};

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

// One case per linkage; with and without flywheel, both senses of rotation.
std::vector<GoldenCase> GoldenCases() {
  Case59 no5 = Sample(5);
  Case59 no6 = Sample(6);
  no6.T = -1;
  no6.JM = 2.5f;
  no6.DELTZ = 0.125f;
  Case59 no7 = Sample(7);
  no7.JM = 0.75f;
  Case59 no8 = Sample(8);
  no8.T = -1;
  Case59 no9 = Sample(9);
  return {{"No5_without_flywheel", no5},
          {"No6_with_flywheel_clockwise", no6},
          {"No7_with_flywheel", no7},
          {"No8_without_flywheel_clockwise", no8},
          {"No9_without_flywheel", no9}};
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, ReportIsTheLayoutLineForLine) {
  const Case59& c = GetParam().c;
  if (ProgramOf(c.mechanism).empty()) GTEST_SKIP() << "program not built";
  const ProgramRun run = RunLinkage(c.mechanism, FinishedRun(c));
  ASSERT_EQ(run.exitStatus, 0);
  const std::string bytes = ReadBytes(run.drive / "r.dat");
  bool crlf = false;
  const auto actual = SplitReport(bytes, &crlf);
  EXPECT_TRUE(crlf);
  const int items = FileDimensions(c.mechanism) + 7 + FileMoments(c.mechanism);
  const auto positions = PositionsOf(ReadBytes(run.drive / "h.fpd"), items);
  ASSERT_EQ(positions.size(), static_cast<std::size_t>(c.S));
  const auto expected = ExpectedReport(c, actual, positions);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(cp866::ToUtf8(actual[i]), cp866::ToUtf8(expected[i])) << "line " << i + 1;
  }
}

// Record 1 item by item, then the position records, against the case and
// the report: the hand-over file a force analysis reads.
TEST_P(Golden, HandOverFileReadsBackItemByItem) {
  const Case59& c = GetParam().c;
  if (ProgramOf(c.mechanism).empty()) GTEST_SKIP() << "program not built";
  const ProgramRun run = RunLinkage(c.mechanism, FinishedRun(c));
  ASSERT_EQ(run.exitStatus, 0);
  const std::string file = ReadBytes(run.drive / "h.fpd");
  const int dims = FileDimensions(c.mechanism), moments = FileMoments(c.mechanism);
  const int items = dims + 7 + moments;
  // Closed at the program's end: no end mark.
  ASSERT_EQ(file.size(), 1u + (4u * static_cast<unsigned>(items) + 2) + 18u * static_cast<unsigned>(c.S));
  const FileHeader h = HeaderOf(file, dims, moments);
  EXPECT_TRUE(h.framed);
  for (int i = 0; i < dims; ++i) EXPECT_EQ(h.dims[i], c.dims[i]) << "dimension " << i + 1;
  EXPECT_EQ(h.T, c.T);
  EXPECT_EQ(h.S, c.S);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(h.G[i], c.G[i]) << "G" << i + 1;
  const std::size_t central = c.JS.size();
  ASSERT_EQ(h.moments.size(), central + 3);
  for (std::size_t i = 0; i < central; ++i) EXPECT_EQ(h.moments[i], c.JS[i]) << "moment " << i + 1;
  EXPECT_EQ(h.moments[central], c.JR);
  EXPECT_EQ(h.moments[central + 1], c.JM);
  EXPECT_FLOAT_EQ(h.moments[central + 2], J0Of(c));

  const auto positions = PositionsOf(file, items);
  ASSERT_EQ(positions.size(), static_cast<std::size_t>(c.S));
  const auto report = SplitReport(ReadBytes(run.drive / "r.dat"), nullptr);
  const std::size_t energyRows = LineStarting(report, Blanks(2) + "No.   FI       ASS") + 2;
  ASSERT_LE(energyRows + static_cast<std::size_t>(c.S), report.size());
  const int ep = EpWidth(c.mechanism);
  for (int i = 0; i < c.S; ++i) {
    SCOPED_TRACE("position " + std::to_string(i + 1));
    EXPECT_EQ(positions[i].PC, c.PC[i]);
    const auto row = Cut(report[energyRows + static_cast<std::size_t>(i)], 2, {2, 8, 10, 10, 9, 8, 10, ep});
    EXPECT_NEAR(row[1], positions[i].FI, 0.006);
    EXPECT_NEAR(row[4], positions[i].OM, 0.0006);
    EXPECT_NEAR(row[7], positions[i].EP, 0.0006);
    if (i > 0) {
      EXPECT_NEAR(std::fmod(positions[i].FI - positions[i - 1].FI + 720.0, 360.0), c.DFI, 1e-3);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Linkages, Golden, ::testing::ValuesIn(GoldenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// No. 7 and No. 8 keep OS1 in their state but not in the hand-over record;
// the file of No. 8 is one of 20 items, No. 7's of 17.
TEST(HandOverRecord, ItemCountsPerLinkage) {
  for (int mechanism = 5; mechanism <= 9; ++mechanism) {
    if (ProgramOf(mechanism).empty()) continue;
    SCOPED_TRACE("No. " + std::to_string(mechanism));
    const Case59 c = Sample(mechanism);
    const ProgramRun run = RunLinkage(mechanism, FinishedRun(c));
    const std::string file = ReadBytes(run.drive / "h.fpd");
    ASSERT_GT(file.size(), 2u);
    const int expected[] = {20, 21, 17, 20, 25};
    EXPECT_EQ(static_cast<unsigned char>(file[1]), 4 * expected[mechanism - 5]);
  }
}

}  // namespace
}  // namespace dyn59
