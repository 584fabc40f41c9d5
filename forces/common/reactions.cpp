#include "reactions.h"

#include <cmath>

#include "force_report.h"
#include "report_fields.h"
#include "screen.h"

namespace forces {

float Magnitude(float x, float y) { return std::sqrt(x * x + y * y); }

void NormalReaction(float component, float psi, float& R, float& angle) {
  R = component;
  angle = psi * 180 / kPi;
  if (R < 0) {
    R = std::fabs(R);
    angle += 180;
    if (angle > 360) angle -= 360;
  }
}

std::string SixColumnRow(const ForceData& data, int i, const std::array<float, 6>& v) {
  static const calcprog::TableLayout layout =
      ReactionRows(2, {{10, 2}, {10, 2}, {9, 2}, {10, 2}, {10, 2}, {9, 2}});
  return ReactionRow(layout, data, i, v);
}

std::string SixColumnUnits() {
  return Blanks(3) + Cp("-   град.      Н         Н        Н         Н") + Blanks(9) + Cp("Н") +
         Blanks(8) + Cp("Н");
}

}  // namespace forces
