// Linkage No. 1: crank-rocker linkage with a slider driven by the rocker.
#pragma once

#include "kinematics.h"

namespace kin1 {

// The description of linkage No. 1.
const kinframe::Mechanism& Kin1();

// The model: every point and link for the input state of the record; Y is
// the rocker's angular velocity.
void KINM1(float& X, float& Y);

}  // namespace kin1
