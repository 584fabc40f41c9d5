// The linkages of dynam34.
#pragma once

#include "dynamics.h"

namespace dynamics {

// Linkage No. 3: crank, slotted rocker, connecting rod, slider on a
// vertical line.
const Linkage& Din3Linkage();
// Linkage No. 4: rotating slotted link as input link, crank, connecting
// rod, slider on a horizontal line.
const Linkage& Din4Linkage();

// The model functions handed to ROOTS and called for every position.
void DINM3(float& X, float& Y);
void DINM4(float& X, float& Y);

}  // namespace dynamics
