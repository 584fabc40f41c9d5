// The typed path of the input: the blocks that all mechanisms share. The
// dimension block is the mechanism's own (ForceMechanism::InputDimensions);
// DimensionScreenHeading draws its common lines.
#pragma once

#include "force_frame.h"

namespace forces {

// CLRPAG and the common lines of the dimension screen; `introColumn` is
// the column of row 5.
void DimensionScreenHeading(int introColumn);

// Reads one dimension: CLRSTR and RINPU without limits at ROW, COL.
float ReadDimension(std::string_view prompt, int row, int col);

// T and S, the weights, the inertia values (and J0), the neglected-inertia
// question and the law of motion, in this order, each block with its
// correction question.
void InputTypedData(ForceMechanism& mechanism, ForceData& data);

// One value of the law-of-motion lists is acceptable (OM must be above 0).
bool AngularVelocityIsValid(float om);

}  // namespace forces
