/*
 * Leads the user through the screens around a calculation and puts the answers into two records of
 * the caller: FrameElements takes direction, mode and input motion, RunData the file name, step
 * and position count. The report is opened first, because later write failures name run.fileName.
 * Direction and positions have to be known before StartCalculation, which converts the step and
 * fills the tables for run.S positions. A control calculation then overwrites the input motion and
 * the count for a single position.
 */
#include "dialogue.h"

#include <cstdio>

#include "calclib.h"
#include "cp866.h"
#include "dialogues.h"
#include "screen_text.h"

namespace kinframe {
namespace {

using calclib::BEL;
using calclib::CLRPAG;
using calclib::PLI;

constexpr std::string_view kYesNo = "Y:N$";

}  // namespace

void OpenReportFile(int number, std::string_view example, RunData& run, ReportFile& report,
                    std::int32_t titleCol, std::int32_t nameLimit) {
  CLRPAG();
  PLI(cp866::Text("КИНЕМАТИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No.") + std::to_string(number), 4, titleCol, "",
      "");
  BEL(1, 2);
  Show(8, 19, "ВВЕДИТЕ имя файла для сохранения результатов");
  Show(9, 27, example);
  run.fileName = calcprog::AskFileName(11, 35, nameLimit);
  if (!report.Create(run.fileName))
    calcprog::EndOnFileFailure(14, 10, "НЕ УДАЕТСЯ СОЗДАТЬ ФАЙЛ ", run.fileName, "", report.Error());
}

void CheckReportWritten(const RunData& run, ReportFile& report) {
  if (!report.Flush())
    calcprog::EndOnFileFailure(14, 10, "НЕ УДАЕТСЯ ЗАПИСАТЬ ФАЙЛ ", run.fileName, "", report.Error());
}

void CloseReport(const RunData& run, ReportFile& report) {
  if (!report.Close())
    calcprog::EndOnFileFailure(14, 10, "НЕ УДАЕТСЯ ЗАПИСАТЬ ФАЙЛ ", run.fileName, "", report.Error());
}

void AskDirectionAndPositions(FrameElements& frame, RunData& run, const PositionsLayout& layout) {
  // The body is empty because the condition does the work: each pass asks everything again and
  // overwrites T, S and DFI until the correction question is answered with no.
  while (AskDirectionAndPositionsOnce(frame, run, layout)) {
  }
}

bool AskDirectionAndPositionsOnce(FrameElements& frame, RunData& run, const PositionsLayout& layout) {
  CLRPAG();
  frame.T = calcprog::AskDirection(5);
  calcprog::AskOneTurn(
      {.top = 5,
       .caution = "Внимание: кинематический анализ проводится, как правило,за один полный оборот",
       .cautionCol = 2,
       .clearBeforeS = layout.clearBeforeS,
       .namesTheMaximum = true},
      run.S, run.DFI);
  return AskYes(layout.correctionQuestion, 21, 13);
}

void StartCalculation(FrameElements& frame, RunData& run, const StartLayout& layout, float om,
                      float startAngle) {
  CLRPAG();
  Show(layout.titleRow, layout.titleCol, "HAЧИHAEM CЧET !");
  BEL(1, 2);
  // Converted in place, so 10 degrees become about 0.1745; a second call without asking DFI anew
  // would scale it twice.
  run.DFI = run.DFI * kPi / 180.0f;
  // run.S must not exceed kMaxPositions, the size of both tables.
  for (int i = 0; i < run.S; ++i) {
    run.OM[i] = om;
    run.EP[i] = 0.0f;
  }
  frame.input.angle = startAngle;
  if (layout.questionBelowTitle) {
    Show(4, 14, "Будете определять крайние положения механизма? (Y/N)");
    frame.mode = calclib::INREP("", kYesNo, 4, 67);
    Show(6, 34, "Ж Д И Т Е !");
    Show(7, 15, " (идет расчет кинематических параметров механизма) ");
    BEL(1, 2);
  } else {
    frame.mode = calclib::INREP(cp866::Text(layout.question), kYesNo, layout.questionRow, layout.questionCol);
  }
}

bool AskControlCalculation(FrameElements& frame, RunData& run, const ControlLayout& layout) {
  bool yes;
  if (layout.capitals) {
    yes = AskYes(layout.question, layout.questionRow, layout.questionCol);
  } else {
    Show(layout.questionRow, layout.questionCol, "Будете делать контрольный просчет? (Y/N)");
    // The question is already on the screen, so the prompt is empty and only the answer is taken,
    // at column 61 whatever questionCol says.
    yes = AskYes("", layout.questionRow, 61);
  }
  if (!yes) return false;
  Show(layout.headingRow, layout.headingCol,
       layout.capitals ? layout.heading : "Bведите данные для контрольного просчета:");
  float fi = AskReal("FI= ", layout.firstPromptRow, layout.promptCol);
  frame.input.omega = AskReal("OM= ", layout.firstPromptRow + 1, layout.promptCol);
  frame.input.epsilon = AskReal("EP= ", layout.firstPromptRow + 2, layout.promptCol);
  fi = fi * kPi / 180.0f;
  // With T = -1 a typed 30 degrees becomes 330, the same position measured counter-clockwise,
  // which is how the model's angle counts.
  if (layout.mirrorWhenClockwise && frame.T <= 0.0f) fi = 2.0f * kPi - fi;
  frame.input.angle = fi;
  frame.mode = kExtremesNotDetermined;
  // With one position RunPositionLoop keeps the OM and EP typed here instead of loading them from
  // the tables.
  run.NP = 1;
  run.controlRun = true;
  return true;
}

void Farewell(const FarewellLayout& layout) {
  Show(layout.row, layout.col, "* * * РАСЧЕТ  ОКОНЧЕН,  СПАСИБО! * * *");
  if (layout.closingLines) {
    Show(23, 20, "Желаем успехов в курсовом проектировании!");
    Show(24, 26, "Кафедра теории механизмов и машин");
    BEL(1, 2);
  } else {
    BEL(2, 2);
  }
}

}  // namespace kinframe
