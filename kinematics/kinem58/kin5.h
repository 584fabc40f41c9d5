// Linkage No. 5: its description and its model.
#pragma once

#include "kinematics.h"

namespace kin5 {

// The description of linkage No. 5.
const kinframe::Mechanism& Kin5();

// The model: every point and link for the input state of the record; Y is
// the output's velocity.
void KINM5(float& X, float& Y);

}  // namespace kin5
