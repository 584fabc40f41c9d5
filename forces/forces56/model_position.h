// Setting a linkage model to one position of the law of motion: the
// direction of rotation, the dimensions in hand-over order and the crank's
// angle (degrees to radians), angular velocity and acceleration, then the
// model, which fills the rest of its record.
#pragma once

#include "calclib.h"
#include "force_frame.h"

namespace forces56 {

template <typename State>
void PlacePosition(State& s, const forces::ForceData& data, int i, calclib::ModelFunction model) {
  s.T = data.T;
  s.dims = data.dims;
  s.crank.angle = data.law.FI[i - 1] * forces::kPi / 180;
  s.crank.omega = data.law.OM[i - 1];
  s.crank.epsilon = data.law.EP[i - 1];
  float angle = s.crank.angle, output = 0;
  model(angle, output);
}

}  // namespace forces56
