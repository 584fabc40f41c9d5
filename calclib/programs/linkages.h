// The dimension screens of the course linkages that more than one program
// asks: each program stores the values in the same order (the order of the
// hand-over file), so one description serves them all.
#pragma once

#include "mechanism.h"

namespace calcprog {

// Linkage No. 3: XC, YC, XE, AB, CD, CS3, DE, DS4 (kinematics, dynamics
// and force analysis).
const DimensionDialogue& Linkage3Dimensions();

// Linkage No. 4: XC, YC, YD, AS1, CB, CS3, BD, BS4 (kinematics and
// dynamics).
const DimensionDialogue& Linkage4Dimensions();

// Linkage No. 5: XD, YD, XE, AB, AS1, BC, BS2, XS5 (kinematics, dynamics and force
// analysis).
const DimensionDialogue& Linkage5Dimensions();

// Linkage No. 4 as the force analysis asks it: its origin line names the
// crank and its question stands on row 24.
const DimensionDialogue& Linkage4ForceDimensions();

}  // namespace calcprog
