// The kinematics programs' names for the report file and the number fields
// that every calculation program shares.
#pragma once

#include "number_text.h"
#include "report_file.h"

namespace kinframe {

using calcprog::Blanks;
using calcprog::Fixed;
using calcprog::Integer;
using calcprog::ReportFile;

}  // namespace kinframe
