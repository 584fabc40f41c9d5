// Runs a calculation program as a student would through a pipe: typed lines
// on standard input, the screen's bytes from standard output, the report
// file from its drive folder.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "pipe_run.h"

namespace kintest {

using calctest::ProgramRun;

// Runs `program` in a fresh folder that is also drive B:, with CALC_PAUSE=0
// and CALC_ENCODING=cp866, feeding `lines` (each ended by a line feed);
// `environment` sets more variables (or another PC_DRIVE_B).
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& lines,
                             const calctest::Environment& environment = {}) {
  return calctest::RunOnFreshDrive(program, lines, environment);
}

// The bytes of a file, or an empty string when it does not exist.
inline std::string ReadFile(const std::filesystem::path& path) { return calctest::ReadBytes(path); }

}  // namespace kintest
