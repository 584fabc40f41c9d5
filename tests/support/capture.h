// Records each program run of the tests, so that two builds can be shown to
// give the same screens, files and exit codes over the whole suite.
//
// With TMM_CAPTURE_DIR set, every run made through headless::Run or the pipe
// runner writes one record into that folder: the program's base name, its
// arguments, input and settings, its exit code, standard output and error,
// and every file of its folders afterwards. A record is named after a digest
// of what went in (and of the files that lay in the folders before), so the
// same run of two builds lands under the same name. Temporary folder names
// are replaced by <DIR>. tools/compare-captures.sh compares two such folders.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace capture {

using Named = std::vector<std::pair<std::string, std::string>>;

// What went into a run; its digest names the record.
struct RunInput {
  std::string program;  // full path; only the base name is kept
  std::vector<std::string> args;
  std::string input;  // key script or typed lines
  Named environment;
  std::vector<std::filesystem::path> folders;  // folders whose files belong to the run
};

// Whether records are being kept (TMM_CAPTURE_DIR is set).
bool Enabled();

// A snapshot of the folders before the run; part of the record's name.
std::string FolderDigest(const RunInput& in);

// Writes the record. `outputs` are the run's streams (stdout, stderr, screen).
void Record(const RunInput& in, const std::string& before, int exitCode, const Named& outputs);

}  // namespace capture
