// Linkage No. 4: rotating coulisse as input link, crank and slider.
#pragma once

#include "kinematics.h"

namespace kin4 {

// The description of linkage No. 4.
const kinframe::Mechanism& Kin4();

// The model: every point and link for the input state of the record; Y is
// the slider's horizontal velocity.
void KINM4(float& X, float& Y);

}  // namespace kin4
