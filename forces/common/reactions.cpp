/*
 * Converts reaction components into a magnitude and a direction in degrees.
 */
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
  // A component of -5 along 200 degrees gives R = 5 and 380 degrees, brought back to 20.
  if (R < 0) {
    R = std::fabs(R);
    angle += 180;
    if (angle > 360) angle -= 360;
  }
}

}  // namespace forces
