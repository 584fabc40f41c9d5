// The linkages of dynam78.
#pragma once

#include "dynamics.h"

namespace dynamics {

// Linkage No. 7: crank, rod from the crank pin to slider 4 on the x axis,
// passing through a block that slider 5 carries on a vertical line.
const Linkage& Din7Linkage();
// Linkage No. 8: crank whose pin carries a block in a rocker about B; the
// rocker's far end drives slider 5 on a vertical line through rod 4.
const Linkage& Din8Linkage();

// The model functions handed to ROOTS and called for every position.
void DINM7(float& X, float& Y);
void DINM8(float& X, float& Y);

}  // namespace dynamics
