// Linkage No. 7: its description and its model.
#pragma once

#include "kinematics.h"

namespace kin7 {

// The description of linkage No. 7.
const kinframe::Mechanism& Kin7();

// The model: every point and link for the input state of the record; Y is
// the output's velocity.
void KINM7(float& X, float& Y);

}  // namespace kin7
