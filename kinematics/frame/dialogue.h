// The dialogue steps that every mechanism routine of the kinematics
// programs shares: report file, dimensions, direction of rotation, number of
// positions and step, the start screen, the control calculation, farewell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mechanism_state.h"
#include "report.h"
#include "dialogues.h"
#include "screen_text.h"

namespace kinframe {

// Shows a text of the system (a UTF-8 literal) at ROW, COL.
using calcprog::Show;

// Step 1: the title with the mechanism's number (at row 4, `titleCol`), the
// question for the report file name (at most `nameLimit` characters; the
// example per mechanism), and the report file created under it. A file that
// cannot be created ends the program with a message and exit status 1.
void OpenReportFile(int number, std::string_view example, RunData& run, ReportFile& report,
                    std::int32_t titleCol = 18, std::int32_t nameLimit = calcprog::kFileNameLimit);

// Ends the program when the report could not be written (a full disk).
void CheckReportWritten(const RunData& run, ReportFile& report);
// Writes the report through to the disk and puts it in place under its
// name; a failure is shown like a failed write and ends the program.
void CloseReport(const RunData& run, ReportFile& report);

// A dimension typed after `prompt` at ROW, COL (no range check).
using calcprog::AskReal;

// A yes/no question; true for Y.
using calcprog::AskYes;

// Steps 3 and 4: T, then S and DFI, until the student keeps them.
struct PositionsLayout {
  std::int32_t clearBeforeS;  // CLRSTR length before S is asked
  std::string_view correctionQuestion;
};
void AskDirectionAndPositions(FrameElements& frame, RunData& run, const PositionsLayout& layout);

// One pass of steps 3 and 4 and the correction question; true when the
// student wants to correct T, S and DFI. For a unit whose correction goes
// back to a step of its own before T.
bool AskDirectionAndPositionsOnce(FrameElements& frame, RunData& run, const PositionsLayout& layout);

// True when S positions of DFI degrees make one full turn and fit the tables.
using calcprog::IsFullTurn;

// Steps 5 and 6: the start screen and the extreme-positions question; DFI
// becomes radians, the OM and EP tables are filled with `om` and 0, FI is
// set to `startAngle`, element 1 receives the answer.
struct StartLayout {
  bool questionBelowTitle;  // the second form: title at row 2, question text at row 4
  std::int32_t titleRow, titleCol;
  std::int32_t questionRow, questionCol;  // the first form's INREP position
  std::string_view question = "БУДЕТЕ ОПРЕДЕЛЯТЬ KPAЙHИE ПOЛOЖEHИЯ? (Y/N)";  // the first form's
};
void StartCalculation(FrameElements& frame, RunData& run, const StartLayout& layout, float om,
                      float startAngle);

// Step 10: the control-calculation question and, on Y, its input: FI
// (degrees), OM and EP go into elements 3 to 5, element 1 becomes 2, NP = 1.
// With `mirrorWhenClockwise` the typed FI counts in the sense of T.
struct ControlLayout {
  bool capitals;  // the first form: question by INREP at its position
  std::int32_t questionRow, questionCol;
  std::int32_t headingRow, headingCol;
  std::int32_t firstPromptRow, promptCol;
  bool mirrorWhenClockwise = false;
  // The texts of the first form where a unit has its own spelling.
  std::string_view question = "БУДETE ДEЛATЬ KOHTPOЛЬHЫЙ ПPOCЧET? (Y/N)";
  std::string_view heading = "BBEДИTE ДAHHЫE ДЛЯ KOHTPOЛЬHOГO ПPOCЧETA:";
};
bool AskControlCalculation(FrameElements& frame, RunData& run, const ControlLayout& layout);

// Step 11: the farewell line, with or without the two closing lines.
struct FarewellLayout {
  std::int32_t row, col;
  bool closingLines;
};
void Farewell(const FarewellLayout& layout);

}  // namespace kinframe
