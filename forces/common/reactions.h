// Steps of the results that the force-analysis mechanisms share: the
// magnitude of a reaction, the reaction of a prismatic pair found as one
// signed component, and the common row layout of the reaction tables.
#pragma once

#include <array>
#include <string>

#include "force_frame.h"

namespace forces {

// The magnitude of the reaction with components x and y.
float Magnitude(float x, float y);

// A reaction found as one signed component along the direction psi
// (radians): R is its magnitude, angle its direction in degrees, turned by
// 180 when the component was negative (and kept within 360).
void NormalReaction(float component, float psi, float& R, float& angle);

// A row of six reaction columns (F10.2, F10.2, F9.2, F10.2, F10.2, F9.2)
// after the position and FI, and the units line of such a table.
std::string SixColumnRow(const ForceData& data, int i, const std::array<float, 6>& values);
std::string SixColumnUnits();

}  // namespace forces
