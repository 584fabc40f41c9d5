// Linkage No. 10: its description and its model.
#pragma once

#include "kinematics.h"

namespace kin10 {

// The description of linkage No. 10.
const kinframe::Mechanism& Kin10();

// The model: every point and link for the input state of the record; Y is
// the output's velocity.
void KINM10(float& X, float& Y);

}  // namespace kin10
