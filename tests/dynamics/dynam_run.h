// Runs dynam34 as a student would through a pipe, and builds the typed
// lines of a whole calculation from a case description.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "linkage_oracle.h"
#include "pipe_run.h"

namespace dyntest {

using calctest::ProgramRun;

// Runs dynam34 in a fresh folder that is also drive B:, with CALC_PAUSE=0
// and CALC_ENCODING=cp866, feeding `lines` (UTF-8, each ended by a line feed).
// `prepare` may put files into the drive's folder first; `environment` sets
// more variables.
ProgramRun RunDynam34(const std::vector<std::string>& lines,
                      const std::function<void(const std::filesystem::path&)>& prepare = {},
                      const calctest::Environment& environment = {});

// The bytes of a file ("" when it does not exist).
using calctest::ReadBytes;

// The screen output up to the program's last clearing of the screen at its
// end (the library clears it in black when the input ends).
std::string BeforeFinalClear(const std::string& screen);

// One calculation: the data as typed.
struct Case {
  int mechanism = 3;
  std::array<float, 8> dims{};
  float N1 = 120;
  float T = 1;
  int S = 13;
  float DFI = 30;
  std::array<float, 5> G{};
  std::vector<float> PC;  // S values
  std::array<float, 3> JS{};
  float JR = 50, DELTZ = 0.05f, JM = 0;
  std::string report = "b:\\r.dat";
  std::string handOver = "b:\\h.fpd";

  LinkageData Oracle() const;
};

// A case of each linkage that closes in every position, with weights and
// moments of inertia at their references.
Case SampleNo3();
Case SampleNo4();

// The typed lines from the project number to the end of the inertia screen
// (the last answer being N to its correction question).
std::vector<std::string> InputLines(const Case& c);

// InputLines, then 3 at the quiz (finish), N at the tuning question when
// JM > 0, and N at the question whether to start again.
std::vector<std::string> FinishedRun(const Case& c);

// A report's lines (CP866 bytes without CR LF); `crlf` tells whether every
// line ended with CR LF.
std::vector<std::string> SplitReport(const std::string& bytes, bool* crlf);

// The positions of a hand-over file read straight from its bytes (single
// blocks: marker, record 1 of `items` items, S records of four items).
struct FilePosition {
  float FI, PC, OM, EP;
};
std::vector<FilePosition> PositionsOf(const std::string& file, int items);

}  // namespace dyntest
