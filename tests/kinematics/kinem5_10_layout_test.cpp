// The layout of the kinem58 and kinem910 reports, line by line and byte for
// byte (CP866, CR LF), written down from the report description: every line
// kind in one small case per linkage (S = 2, DFI = 360, extreme positions
// determined, one control calculation). Computed numbers stand as fields
// "{w.d}" whose width and decimals are checked; their values are the
// numbers tests' job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linkage_cases_5_10.h"
#include "program_run.h"
#include "report_patterns.h"
#include "report_reader.h"

namespace kintest {
namespace {

std::string B(int n) { return std::string(n, ' '); }

std::vector<double> ReportValues(const LinkageRun& run) {
  std::vector<double> values;
  for (int i : run.reportOrder) values.push_back(run.mechanism.linkage.dims[i]);
  return values;
}

// The expected report of the run of this file.
std::vector<std::string> ExpectedReport(const LinkageRun& run) {
  const LinkageCase& mechanism = run.mechanism;
  const int n = mechanism.linkage.number;
  const std::vector<double> values = ReportValues(run);
  ReportPatterns r;
  switch (n) {
    case 5:
      r.Title(11, n);
      r.Dimensions(23, n, B(8) + "XD     YD     XE     AB     AS1    BC     BS2    XS5", 5, values);
      break;
    case 6:
      r.Title(11, n);
      r.Dimensions(22, n, B(8) + "AB     AS1    BD     BS2    XC     DF     DS4    XF", 5, values);
      break;
    case 7:
      r.Dimensions(22, n, B(22) + "OA     AC     AS2     A", 19, values);
      break;
    case 8:
      r.Dimensions(23, n, B(12) + "OA     OB     BC     BS3    CD     CS4     A", 9, values);
      break;
    case 9:
      r.Dimensions(25, n,
                   B(3) + "OA     OC     AB     CB     BD     ED      A" + B(5) + "OS1    AS2    CS3    DS4",
                   0, values);
      break;
    default:
      r.Dimensions(22, n, B(8) + "OA     OD     AB     BC      A     OS1    AS2    BS4", 5, values);
      break;
  }
  r.Direction(n == 7 ? 13 : 15, "T=");
  r.Extremes();
  r.Tables(mechanism, 2, true);
  r.Control(false, n == 8 || n == 9);
  r.Tables(mechanism, 1, false);
  return r.Lines();
}

class Kinem5to10Layout : public testing::TestWithParam<int> {};

TEST_P(Kinem5to10Layout, EveryLineAsTheReportDescribes) {
  const int number = GetParam();
  LinkageRun run = MakeLinkageRun(number, 1);
  std::vector<std::string> typed = TypedRun(run, 1, true, true, "b:\\kin.dat");
  TwoPositionsATurnApart(typed);
  ProgramRun program = RunProgram(number <= 8 ? KINEM58_PATH : KINEM910_PATH, typed);
  ASSERT_EQ(program.exitStatus, 0);
  std::string bytes = ReadFile(program.drive / "kin.dat");
  ReportLines report = SplitReport(bytes);
  EXPECT_TRUE(report.wellFormed);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(Differences(ExpectedReport(run), report.lines), "");
}

INSTANTIATE_TEST_SUITE_P(Linkages, Kinem5to10Layout, testing::Values(5, 6, 7, 8, 9, 10),
                         [](const testing::TestParamInfo<int>& info) {
                           return "No" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace kintest
