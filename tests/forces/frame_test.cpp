// The shared frame on its own: report fields, the strict checks of typed
// weights and moments of inertia, the number of positions, and a position
// whose linear system is singular (a mechanism stand-in reports it so).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cp866.h"
#include "force_frame.h"
#include "force_report.h"
#include "report_fields.h"
#include "sila3.h"
#include "sila4.h"
#include "snapshot_console.h"

namespace {

// A value with its field width w and decimals d, and the exact characters the field must hold.
struct FieldCase {
  float value;
  int w, d;
  const char* text;
};

TEST(ReportFields, FixedPointFieldsAreRoundedAndRightAligned) {
  // The decimal point stays even without decimals, a value that rounds to zero loses its minus
  // sign, and a number too long for its field turns into stars: 123456.70 takes nine characters
  // and F8.2 has eight.
  const FieldCase cases[] = {
      {1, 3, 0, " 1."},
      {-1, 3, 0, "-1."},
      {3.14159f, 8, 2, "    3.14"},
      {-0.004f, 8, 2, "    0.00"},
      {2.675f, 6, 3, " 2.675"},
      {-619.5f, 9, 3, " -619.500"},
      {123456.7f, 8, 2, "********"},
      {0.00034f, 9, 4, "   0.0003"},
      {-12.5f, 5, 1, "-12.5"},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(forces::FieldF(c.value, c.w, c.d), c.text) << c.value << " F" << c.w << "." << c.d;
  }
  EXPECT_EQ(forces::FieldI(7, 2), " 7");
  EXPECT_EQ(forces::FieldI(37, 2), "37");
  EXPECT_EQ(forces::FieldI(123, 2), "**");
  EXPECT_EQ(forces::Blanks(3), "   ");
}

// Dimensions are known by index, and the same index differs between mechanisms: item 3 is AB for
// No. 3 but AS1 for No. 4. The fields not set here keep their defaults.
forces::ForceData WithDims(std::array<float, 8> dims) {
  forces::ForceData d;
  d.dims = dims;
  return d;
}

struct CheckCase {
  float value;
  bool accepted;
};

TEST(TypedChecks, No3WeightsAreStrictlyInsideTheirBands) {
  forces34::Sila3 no3;
  // AB = 0.1 puts the bands of G1 and G2 round 3; 2.97 and 3.03, one per cent to either side, must
  // already be refused.
  const forces::ForceData d = WithDims({-0.3f, 0, 0.5f, 0.1f, 0.6f, 0.3f, 0.3f, 0.15f});
  for (const CheckCase& c : {CheckCase{3.0f, true}, {2.97f, false}, {3.03f, false}}) {
    EXPECT_EQ(no3.WeightCheck(1, d).Accepts(c.value), c.accepted) << "G1 " << c.value;
    EXPECT_EQ(no3.WeightCheck(2, d).Accepts(c.value), c.accepted) << "G2 " << c.value;
  }
  // G5 lies round 6, so the 3.0 that suits links 1 and 2 is refused here.
  for (const CheckCase& c :
       {CheckCase{6.0f, true}, {5.94f, false}, {6.06f, false}, {5.95f, true}, {3.0f, false}}) {
    EXPECT_EQ(no3.WeightCheck(5, d).Accepts(c.value), c.accepted) << "G5 " << c.value;
  }
}

TEST(TypedChecks, No4WeightAndInertiaBands) {
  forces34::Sila4 no4;
  forces::ForceData d = WithDims({0.2f, 0.1f, 0.1f, 0.1f, 0.1f, 0.05f, 0.5f, 0.25f});
  // G1 above 30 * (XC + CB) = 9 only.
  for (const CheckCase& c : {CheckCase{9.0f, false}, {9.01f, true}, {1000.0f, true}}) {
    EXPECT_EQ(no4.WeightCheck(1, d).Accepts(c.value), c.accepted) << "G1 " << c.value;
  }
  // G2 strictly between 14.85 * CB and 15.15 * CB.
  for (const CheckCase& c : {CheckCase{1.485f, false}, {1.49f, true}, {1.51f, true}, {1.515f, false}}) {
    EXPECT_EQ(no4.WeightCheck(2, d).Accepts(c.value), c.accepted) << "G2 " << c.value;
  }
  // JS1 from 1 to 20 times (XC + CB)^2 * G1 / g / 10.
  d.G = {10, 1.5f, 3, 15, 15};
  // The band of JS1 depends on G1, so the weights must be set before the check is asked for. With
  // XC + CB = 0.3, r = 0.00917 is the lower end itself, which does not belong to the band.
  const float r = 0.09f * 10 / 9.81f / 10;
  for (const CheckCase& c : {CheckCase{r, false}, {1.5f * r, true}, {19 * r, true}, {21 * r, false}}) {
    EXPECT_EQ(no4.InertiaCheck(1, d).Accepts(c.value), c.accepted) << "JS1 " << c.value;
  }
}

TEST(TypedChecks, J0OfEachMechanism) {
  forces::ForceData d3 = WithDims({-0.3f, 0, 0.5f, 0.1f, 0.6f, 0.3f, 0.3f, 0.15f});
  // The 0.02 and 0.03 belong to links 3 and 4 and must stay out of J0: 0.01 + 0.5 + 2 = 2.51,
  // while the sum of all would be 2.56.
  d3.inertia = {0.01f, 0.02f, 0.03f, 0.5f, 2, 0};
  EXPECT_FLOAT_EQ(forces34::Sila3().ComputeJ0(d3), 2.51f);  // JS1 + JR + JM
  forces::ForceData d4 = WithDims({0.2f, 0.1f, 0.1f, 0.3f, 0.1f, 0.05f, 0.5f, 0.25f});
  d4.G = {9.81f, 1, 1, 1, 1};
  d4.inertia = {0.01f, 0.02f, 0.03f, 0.5f, 2, 0};
  // JR + (m1 * AS1^2 + JS1) + JM with m1 = 1 kg.
  EXPECT_NEAR(forces34::Sila4().ComputeJ0(d4), 0.5 + 0.09 + 0.01 + 2, 1e-6);
}

// A mechanism whose second position cannot be solved.
class SingularSecond : public forces::ForceMechanism {
 public:
  // The texts are No. 3's, so the script below answers No. 3's quiz.
  const forces::MechanismTexts& Texts() const override { return no3_.Texts(); }
  // Reads nothing, which is why the script has no lines for dimensions.
  void InputDimensions(forces::ForceData&) override {}
  // Bounds this wide let the plain "1" typed for each weight pass.
  forces::ValueCheck WeightCheck(int, const forces::ForceData&) const override { return {1, -1e30f, 1e30f}; }
  forces::ValueCheck InertiaCheck(int, const forces::ForceData&) const override { return {1, -1e30f, 1e30f}; }
  float ComputeJ0(const forces::ForceData&) const override { return 0; }
  // Records the call before answering, so a failed position is listed too; false stands for a
  // singular system.
  bool CalculatePosition(const forces::ForceData&, int i) override {
    solved.push_back(i);
    return i != 2;
  }
  // No results are stored, so the row to mark as singular is chosen by the same number 2 that
  // CalculatePosition fails on.
  void AppendReactionTables(const forces::ForceData& data, forces::Lines& report) const override {
    for (int i = 1; i <= data.S; ++i) {
      report.push_back(forces::TableRowStart(2, data, i) +
                       (i == 2 ? forces::SingularRowText() : std::string(" solved")));
    }
  }
  std::vector<int> solved;

 private:
  forces34::Sila3 no3_;
};

TEST(Frame, SingularPositionIsNamedAndNotReportedAsComputed) {
  // The process number keeps runs that go on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("forces_frame_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ::setenv("PC_DRIVE_B", dir.c_str(), 1);
  ::setenv("CALC_PAUSE", "0", 1);
  // The name on drive b: leads to s.dat in the directory set through PC_DRIVE_B, where the report
  // is read back below.
  std::vector<std::string> lines = {"Y", "b:\\s.dat", "15", "", "R16x,R16y", "R12x,R12y", "R23,M23",
                                    "R36x,R36y", "R34x,R34y", "R45x,R45y", "R56,M56", "", "1", "1",
                                    // 40 positions do not fit the lists: asked again
                                    "40", "3", "N"};
  // Five weights closed by N, then five inertia values closed by N.
  for (const char* v : {"1", "1", "1", "1", "1", "N", "1", "1", "1", "1", "1", "N", "N", ""}) {
    lines.push_back(v);
  }
  // Four groups of one value per position, each closed by N. The first holds the angles, so
  // position 2 stands at 120 degrees, as its report row must show.
  for (const char* v :
       {"0", "120", "240", "N", "5", "5", "5", "N", "0", "0", "0", "N", "1", "1", "1", "N", "N", "N"}) {
    lines.push_back(v);
  }
  forces_test::SnapshotConsole console(lines);
  SingularSecond mechanism;
  forces::ForceData data;
  {
    calclib::ConsoleScope scope(console);
    forces::RunMechanismRoutine(mechanism, data);
  }
  // Zero lines left shows that the dialogue asked no fewer questions than the script answers.
  EXPECT_EQ(console.linesLeft(), 0u);
  EXPECT_EQ(data.S, 3);
  EXPECT_NE(console.OutputUtf8().find("MAKCИMAЛЬHOE "), std::string::npos);
  // Position 3 is still solved after position 2 has failed.
  EXPECT_EQ(mechanism.solved, (std::vector<int>{1, 2, 3}));
  // The last snapshot was taken when the final line was read, with the message on the screen. Row
  // 18 must be blank because just one position is singular.
  const tests::AnsiScreen& atAgain = console.screens().back();
  EXPECT_TRUE(forces_test::ShowsAt(
      atAgain, 17, 3, "положение No.      2: система уравнений вырождена, реакции не определены !"));
  EXPECT_EQ(atAgain.TrimmedRow(18), "");
  // Binary mode keeps the CR LF pairs that the search below includes.
  std::ifstream in(dir / "s.dat", std::ios::binary);
  const std::string report(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(report.find("   2  120.00" + cp866::Text("   система уравнений вырождена") + "\r\n"),
            std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
