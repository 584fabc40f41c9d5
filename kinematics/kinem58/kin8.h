// Linkage No. 8: its description and its model.
#pragma once

#include "kinematics.h"

namespace kin8 {

// The description of linkage No. 8.
const kinframe::Mechanism& Kin8();

// The model: every point and link for the input state of the record; Y is
// the output's velocity.
void KINM8(float& X, float& Y);

}  // namespace kin8
