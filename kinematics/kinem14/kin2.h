// Linkage No. 2: coulisse (slotted-lever) linkage with a slider.
#pragma once

#include "kinematics.h"

namespace kin2 {

// The description of linkage No. 2.
const kinframe::Mechanism& Kin2();

// The model: every point and link for the input state of the record; Y is
// the coulisse's angular velocity.
void KINM2(float& X, float& Y);

}  // namespace kin2
