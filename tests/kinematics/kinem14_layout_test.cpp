// The layout of the kinem14 reports, line by line and byte for byte (CP866,
// CR LF), written down from the report description: every line kind in one
// small case per linkage (S = 2, DFI = 360, extreme positions determined,
// one control calculation). Computed numbers stand as fields "{w.d}" whose
// width and decimals are checked; their values are the numbers tests' job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp866.h"
#include "linkage_cases.h"
#include "program_run.h"
#include "report_patterns.h"
#include "report_reader.h"

namespace kintest {
namespace {

std::string B(int n) { return std::string(n, ' '); }

// The expected report, as CP866 patterns, for the case of this file.
std::vector<std::string> ExpectedReport(const LinkageCase& mechanism) {
  const int n = mechanism.linkage.number;
  const std::vector<double>& dims = mechanism.linkage.dims;
  ReportPatterns r;
  switch (n) {
    case 1:
      r.Dimensions(26, n, B(5) + "XD     YD     YE     AB     AS1    BC     BS2" + B(4) + "DC     DE     DS3",
                   2, dims);
      r.Direction(15, "T=");
      r.Extremes();
      r.Tables(mechanism, 2, true);
      r.Control(false, false);
      break;
    case 2:
      r.Dimensions(23, n, B(15) + "SM     CD      H     AS1    CS3    DS5", 12, dims);
      r.Direction(13, "T=");
      r.Extremes();
      r.Tables(mechanism, 2, true);
      r.Control(false, true);
      break;
    case 3:
      r.Title(11, n);
      r.Dimensions(22, n, B(8) + "XC     YC     XE     AB     CD     CS3    DE     DS4", 5, dims);
      r.Direction(12, "T = ");
      r.Extremes();
      r.Tables(mechanism, 2, true);
      r.Control(true, false);
      break;
    default:
      r.Title(11, n);
      r.Dimensions(23, n, B(9) + "XC     YC     YD     AS1    CB     CS3    BD     BS4", 6, dims);
      r.Direction(12, "T = ");
      r.Extremes();
      r.Tables(mechanism, 2, true);
      r.Control(true, false);
      break;
  }
  r.Tables(mechanism, 1, false);
  return r.Lines();
}

class Kinem14Layout : public testing::TestWithParam<int> {};

TEST_P(Kinem14Layout, EveryLineAsTheReportDescribes) {
  int number = GetParam();
  LinkageCase mechanism = MakeLinkage(number, 1);
  std::vector<std::string> typed = TypedRun(mechanism, 1, true, true, "b:\\kin.dat");
  TwoPositionsATurnApart(typed);
  ProgramRun run = RunProgram(KINEM14_PATH, typed);
  ASSERT_EQ(run.exitStatus, 0);
  std::string bytes = ReadFile(run.drive / "kin.dat");
  ReportLines report = SplitReport(bytes);
  EXPECT_TRUE(report.wellFormed);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

  EXPECT_EQ(Differences(ExpectedReport(mechanism), report.lines), "");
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
