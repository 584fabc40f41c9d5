// Linkage No. 2: coulisse (slotted-lever) linkage with a slider.
#pragma once

namespace kin2 {

// The whole dialogue, calculation and report of linkage No. 2.
void KIN2();

// The model: every point and link for the input state of the record; Y is
// the coulisse's angular velocity.
void KINM2(float& X, float& Y);

}  // namespace kin2
