/*
 * Turns the printed report into numbers and holds them, with the hand-over file's positions,
 * against a model of the linkage. TablesOf cuts the two tables by fixed column widths and clears
 * `complete` when a row is absent or of another width, so a caller must test that flag before it
 * passes the tables on. ExpectTheMotion then takes report rows, positions and model values by the
 * same index. Its last checks, over the whole cycle, hold only if the positions cover one full
 * turn and the last repeats the first.
 */
#include "motion_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "expected_report.h"

namespace dyncheck {
namespace {

constexpr double kDeg = M_PI / 180.0;

}  // namespace

ReportTables TablesOf(const std::vector<std::string>& lines, int S, bool withoutFlywheel, int epWidth) {
  ReportTables t;
  t.complete = true;
  const std::size_t model = LineStarting(lines, "  No.   FI      PC");
  std::vector<int> widths = {2, 8, 9, 10, 10, 7};
  if (withoutFlywheel) widths.insert(widths.end(), {10, 10});
  // A row is the 2 leading columns plus its fields: 2 + 2+8+9+10+10+7 = 48. MMIN and MMAX add 10
  // each, which makes 68.
  const std::size_t modelWidth = withoutFlywheel ? 68 : 48;
  for (int i = 0; i < S; ++i) {
    const std::size_t at = model + 2 + static_cast<std::size_t>(i);
    if (at >= lines.size() || lines[at].size() != modelWidth) {
      t.complete = false;
      break;
    }
    const auto v = Cut(lines[at], 2, widths);
    t.model.push_back({static_cast<int>(v[0]), v[1], v[2], v[3], v[4], v[5], withoutFlywheel ? v[6] : 0,
                       withoutFlywheel ? v[7] : 0});
  }
  for (const std::string& line : lines) {
    // The value is taken from the 9 characters after "MD =". If several lines match, the last one
    // counts; if none does, MD stays 0.
    const std::size_t at = line.find("MD =");
    if (at != std::string::npos) t.MD = std::stod(line.substr(at + 4, 9));
  }
  const std::size_t energy = LineStarting(lines, "  No.   FI       ASS");
  // 59 is the 2 leading columns plus the seven fields before EP, 57 together. With EP 9 wide the
  // row has 68 characters.
  const std::size_t energyWidth = 59 + static_cast<std::size_t>(epWidth);
  for (int i = 0; i < S; ++i) {
    const std::size_t at = energy + 2 + static_cast<std::size_t>(i);
    if (at >= lines.size() || lines[at].size() != energyWidth) {
      t.complete = false;
      break;
    }
    const auto v = Cut(lines[at], 2, {2, 8, 10, 10, 9, 8, 10, epWidth});
    t.energy.push_back({static_cast<int>(v[0]), v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
  }
  return t;
}

// `typed.PC` needs at least as many entries as there are positions. A failed ASSERT leaves only
// this function, and the calling test goes on.
void ExpectTheMotion(const LinkageModel& model, const Typed& typed, const ReportTables& report,
                     const std::vector<Position>& positions) {
  const int S = static_cast<int>(positions.size());
  ASSERT_EQ(report.model.size(), positions.size());
  ASSERT_EQ(report.energy.size(), positions.size());
  ASSERT_GT(S, 4);
  const double J0 = model.constantInertia;
  const double h = typed.DFI * kDeg;
  std::vector<double> psi(static_cast<std::size_t>(S));
  for (int i = 0; i < S; ++i) psi[i] = positions[i].FI * kDeg;

  // Position 1 is an extreme position: slider 5 stands still there.
  double fastest = 0;
  for (int i = 0; i < S; ++i) fastest = std::max(fastest, std::abs(model.outputSpeed(psi[i])));
  EXPECT_LT(std::abs(model.outputSpeed(psi[0])), 1e-3 * fastest);

  // EP passes near zero within a turn, so its tolerances are taken from the largest value, not
  // from the value at each position.
  double largestEp = 0;
  for (const auto& pos : positions) largestEp = std::max(largestEp, std::abs(pos.EP));
  double largestSlope = 0;
  for (int i = 0; i < S; ++i) largestSlope = std::max(largestSlope, std::abs(model.inertiaSlope(psi[i])));

  const double omegaN = M_PI * typed.N1 / 30.0;
  const double ke1 = 0.5 * (J0 + model.inertia(psi[0])) * positions[0].OM * positions[0].OM;
  for (int i = 0; i < S; ++i) {
    SCOPED_TRACE("position " + std::to_string(i + 1));
    const ModelRow& m = report.model[i];
    const EnergyRow& e = report.energy[i];
    EXPECT_EQ(m.number, i + 1);
    // One turn in steps of DFI in the sense of rotation.
    const double expectedFi = std::fmod(positions[0].FI + typed.DFI * i, 360.0);
    EXPECT_NEAR(std::fmod(positions[i].FI + 360.0, 360.0), expectedFi, 2e-3);
    EXPECT_NEAR(m.FI, positions[i].FI, 0.006);
    EXPECT_FLOAT_EQ(positions[i].PC, typed.PC[i]);

    const double djp = model.inertia(psi[i]);
    EXPECT_NEAR(m.DJP, djp, 1e-3 + 1e-5 * djp);
    const double mpc = model.moment(psi[i], typed.PC[i]);
    EXPECT_NEAR(m.MPC, mpc, 2e-3 + 1e-5 * std::abs(mpc));
    EXPECT_NEAR(m.MP, m.MPC + report.MD, 2e-3);
    const double slope = model.inertiaSlope(psi[i]);
    if (typed.withoutFlywheel) {
      // MMIN and MMAX are DDJP times the squared limit speeds over 2.
      const double low = omegaN * (1 - typed.DELTZ / 2), high = omegaN * (1 + typed.DELTZ / 2);
      // Dividing by the squared speed brings both moments back to dJ/dphi. For DELTZ = 0.1 the
      // limits are 0.95 and 1.05 of the nominal speed.
      EXPECT_NEAR(2 * m.MMIN / (low * low), slope, 1e-4 * largestSlope + 1e-4);
      EXPECT_NEAR(2 * m.MMAX / (high * high), slope, 1e-4 * largestSlope + 1e-4);
    }

    // The kinetic energy of all moving bodies minus its value at position 1.
    const double ke = 0.5 * (J0 + djp) * positions[i].OM * positions[i].OM;
    EXPECT_NEAR(e.DT, ke - ke1, 5e-3 + 2e-5 * ke);
    EXPECT_NEAR(e.OM, positions[i].OM, 6e-4);
    EXPECT_NEAR(e.N1, positions[i].OM * 30.0 / M_PI, 6e-4 + 1e-6 * e.N1);
    EXPECT_NEAR(e.DOM, positions[i].OM - omegaN, 6e-4);
    EXPECT_NEAR(e.EP, positions[i].EP, 6e-4);

    // EP = OM dOM/dphi, by a fourth-order difference over the periodic motion.
    const int n = S - 1;
    // The last position repeats the first, so the period is S - 1 and not S. For S = 37, k = -1
    // gives 35 and k = 36 gives 0; adding n keeps the remainder of a negative k in range.
    auto om = [&](int k) { return positions[((k % n) + n) % n].OM; };
    const double dom = (-om(i + 2) + 8 * om(i + 1) - 8 * om(i - 1) + om(i - 2)) / (12 * h);
    EXPECT_NEAR(positions[i].EP, om(i) * dom, typed.differenceError * largestEp);
    // And pointwise, from the energy balance d(J w^2 / 2)/dphi = M + MD with
    // the linkage's own J, dJ/dphi and M.
    const double w = positions[i].OM;
    // With EP = w dw/dphi the derivative of J w^2 / 2 is J EP + w^2 J' / 2; solved for EP this
    // gives the line below.
    const double balance = (mpc + report.MD - 0.5 * w * w * slope) / (J0 + djp);
    EXPECT_NEAR(positions[i].EP, balance, 1e-4 * largestEp + 2e-3);
  }
  // The motion repeats after one turn and starts at the initial speed.
  EXPECT_NEAR(positions[S - 1].OM, positions[0].OM, 1e-5 * positions[0].OM);
  EXPECT_NEAR(positions[0].OM, omegaN, 1e-5 * omegaN);
  // The driving moment balances the work of the resistance over the cycle.
  double work = 0;
  // Trapezoidal rule over the S - 1 steps, from the report's own MPC, so this tests that the
  // printed MD and MPC fit each other.
  for (int i = 1; i < S; ++i) work += (report.model[i].MPC + report.model[i - 1].MPC) * h / 2;
  EXPECT_NEAR(report.MD * (S - 1) * h, -work, 5e-3 * (S - 1) * h + 1e-4 * std::abs(work));
  EXPECT_NEAR(report.energy[S - 1].DT, 0.0, 2e-3);
}

}  // namespace dyncheck
