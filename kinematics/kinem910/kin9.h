// Linkage No. 9: its description and its model.
#pragma once

#include "kinematics.h"

namespace kin9 {

// The description of linkage No. 9.
const kinframe::Mechanism& Kin9();

// The model: every point and link for the input state of the record; Y is
// the output's velocity.
void KINM9(float& X, float& Y);

}  // namespace kin9
