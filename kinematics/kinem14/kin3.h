// Linkage No. 3: crank and swinging coulisse with a slider on a vertical line.
#pragma once

#include "kinematics.h"

namespace kin3 {

// The description of linkage No. 3.
const kinframe::Mechanism& Kin3();

// The model: every point and link for the input state of the record; Y is
// the slider's vertical velocity.
void KINM3(float& X, float& Y);

}  // namespace kin3
