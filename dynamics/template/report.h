// The report file of a dynamics calculation.
#pragma once

#include <string>
#include <vector>

#include "dynamics.h"

namespace dynamics {

// The report's lines in order, CP866 bytes without line ends.
std::vector<std::string> ReportLines(const Linkage& linkage, const MechanismState& m, const Run& run);

}  // namespace dynamics
