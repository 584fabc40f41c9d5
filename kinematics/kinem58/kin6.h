// Linkage No. 6: its description and its model.
#pragma once

#include "kinematics.h"

namespace kin6 {

// The description of linkage No. 6.
const kinframe::Mechanism& Kin6();

// The model: every point and link for the input state of the record; Y is
// the output's velocity.
void KINM6(float& X, float& Y);

}  // namespace kin6
