// Linkage No. 3: crank and swinging coulisse with a slider on a vertical line.
#pragma once

namespace kin3 {

// The whole dialogue, calculation and report of linkage No. 3.
void KIN3();

// The model: every point and link for the input state of the record; Y is
// the slider's vertical velocity.
void KINM3(float& X, float& Y);

}  // namespace kin3
