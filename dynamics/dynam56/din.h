// The linkages of dynam56.
#pragma once

#include "dynamics.h"

namespace dynamics {

// Linkage No. 5: crank, rod sliding through a block that swivels about D,
// the rod's end C carrying a block in slider 5 on a vertical line.
const Linkage& Din5Linkage();
// Linkage No. 6: crank, rod sliding through a block that swivels about C on
// the x axis, connecting rod from the rod's point D to slider 5 on a
// vertical line.
const Linkage& Din6Linkage();

// The model functions handed to ROOTS and called for every position.
void DINM5(float& X, float& Y);
void DINM6(float& X, float& Y);

}  // namespace dynamics
