// Linkage No. 4: rotating coulisse as the input link, crank and slider.
#pragma once

namespace kin4 {

// The whole dialogue, calculation and report of linkage No. 4.
void KIN4();

// The model: every point and link for the input state of the record; Y is
// the slider's horizontal velocity.
void KINM4(float& X, float& Y);

}  // namespace kin4
