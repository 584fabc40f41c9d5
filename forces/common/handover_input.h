// The file path of the input: the data of a finished dynamics calculation,
// read from its hand-over file, then shown on request.
#pragma once

#include <string>
#include <string_view>

#include "force_frame.h"
#include "handover.h"

namespace forces {

// Takes a decoded hand-over file (with `moments` inertia values) into `data`; returns an empty
// text, or (UTF-8) why the data cannot be used (a position whose OM is not above 0).
std::string TakeHandOver(const handover::HandOverData& file, int moments, ForceData& data);

// Asks for the hand-over file's name and reads it. `reportName` (CP866)
// is asked again when the student names the hand-over file itself.
// Returns false when the file cannot be used: its screen has been shown
// and the run ends with the farewell.
bool ReadHandOverFile(const ForceMechanism& mechanism, std::string& reportName, ForceData& data);

// Asks whether to show the data read and shows them, as often as asked.
void ShowDataRead(const MechanismTexts& texts, const ForceData& data);

// Writes console lines after the cursor, each on a new line, without their
// first character (the line-advance control of formatted console output).
void ShowConsoleLines(const Lines& lines);

}  // namespace forces
