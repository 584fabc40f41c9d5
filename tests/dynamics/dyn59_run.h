// Runs dynam56, dynam78 and dynam9 as a student would through a pipe, and
// builds the typed lines of a whole calculation of linkages No. 5 to No. 9
// from a case description.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "body_oracle.h"
#include "expected_report.h"
#include "motion_checks.h"
#include "pipe_run.h"

namespace dyn59 {

using calctest::ProgramRun;
using calctest::ReadBytes;

// The program that serves a linkage ("" when it is not built).
std::string ProgramOf(int mechanism);

// Runs the program of `mechanism` on a fresh drive B: with CALC_PAUSE=0
// and CALC_ENCODING=cp866, feeding `lines`.
ProgramRun RunLinkage(int mechanism, const std::vector<std::string>& lines);

// One calculation of No. 5 to No. 9: the data as typed, the dimensions in
// hand-over order (No. 7 and No. 8 keep OS1 last, No. 9 OS1 eighth).
struct Case59 {
  int mechanism = 5;
  std::vector<float> dims;
  int NV = 1;  // No. 6 only
  float N1 = 120;
  float T = 1;
  int S = 13;
  float DFI = 30;
  std::array<float, 5> G{};
  std::vector<float> PC;  // S values
  std::vector<float> JS;
  float JR = 0.5f, DELTZ = 0.05f, JM = 0;
  std::string report = "b:\\r.dat";
  std::string handOver = "b:\\h.fpd";

  Linkage59 Oracle() const;
};

// A case of each linkage that closes in every position, whose search finds
// two extreme positions, with weights and moments of inertia inside their
// checks.
Case59 Sample(int mechanism);

// The typed lines of the dimension screen(s), with N to each correction
// question.
std::vector<std::string> DimensionLines(const Case59& c);

// The typed lines from the start to the end of the inertia screen (N to its
// correction question).
std::vector<std::string> InputLines(const Case59& c);

// InputLines, then 3 at the quiz, N at the tuning question when JM > 0 and
// N at the question whether to start again.
std::vector<std::string> FinishedRun(const Case59& c);

// A number as typed: the shortest text that reads back as the same float.
std::string Typed(float value);

// Record 1 of a hand-over file as its items, read from the bytes by the
// format alone (marker, one block of 4-byte little-endian items).
struct FileHeader {
  std::vector<float> dims;
  float T = 0;
  std::int32_t S = 0;
  std::array<float, 5> G{};
  std::vector<float> moments;  // central moments, JR, JM, J0
  bool framed = false;         // marker and block lengths as the format says
};
FileHeader HeaderOf(const std::string& file, int dimensions, int moments);

struct FilePosition {
  float FI, PC, OM, EP;
};
// The position records after record 1 of `items` items.
std::vector<FilePosition> PositionsOf(const std::string& file, int items);

// The report's lines (CP866 bytes without CR LF); `crlf` tells whether every
// line ended with CR LF.
std::vector<std::string> SplitReport(const std::string& bytes, bool* crlf);

// The numbers of a report's two tables.
using dyncheck::EnergyRow;
using dyncheck::ModelRow;
using dyncheck::ReportTables;
using dyncheck::TablesOf;
// EP stands in 8 characters in No. 5's report, in 9 in the others.
int EpWidth(int mechanism);

// The index of the first line that starts with a text.
using dyncheck::LineStarting;

// How many dimensions and moments record 1 of a linkage holds.
int FileDimensions(int mechanism);
int FileMoments(int mechanism);

}  // namespace dyn59
