/*
 * Runs one mechanism's calculation from the first question to the farewell, steered by the fields
 * of a Mechanism. RunProgram asks for the number; Run then takes the dimensions, direction and
 * positions, searches for the extreme positions if they are wanted, and calls Calculate for the
 * main run and again if a control run is asked for. In Calculate the model writes each position
 * into the mechanism's own record, CopyRow saves it as table rows before the next position
 * overwrites it, and the report is written from those rows.
 */
#include "kinematics.h"

#include <functional>
#include <span>
#include <vector>

#include "console.h"
#include "dialogues.h"

namespace kinframe {
namespace {

// The input link's angular velocity when it turns in the sense of T.
float InputOmega(float T) { return T > 0.0f ? 1.0f : -1.0f; }

// The rows of one report table.
struct TableRows {
  // Each table has room for every kind, but CopyRow and WriteTables use only the members that
  // match its kind.
  PointTable point{};
  OutputTable output{};
  LinkTable link{}, secondLink{};
};

// Holds what the main and control runs share: the second Calculate reuses the rows and maximum_.
// The mechanism and its frame are only referenced, so both must outlive this object.
class Routine {
 public:
  explicit Routine(const Mechanism& mechanism)
      : m_(mechanism), frame_(*mechanism.frame), rows_(mechanism.tables.size()) {}

  void Run() {
    OpenReportFile(m_.number, m_.reportExample, run_, report_, m_.titleCol, m_.fileNameLimit);
    if (m_.afterFileName) m_.afterFileName();
    calcprog::AskDimensions(*m_.dimensions, m_.dims, calcprog::FieldClearing::kBeforeRetries);
    const ReportLayout& layout = m_.report;
    if (layout.when == DimensionsWritten::kAfterInput) {
      WriteDimensionLines();
      CheckReportWritten(run_, report_);
    }
    if (layout.when == DimensionsWritten::kAfterInputAndCorrections) {
      // A true answer means another round of questions, and the dimensions are written again on
      // each pass.
      do {
        calclib::CLRPAG();
        WriteDimensionLines();
        CheckReportWritten(run_, report_);
      } while (AskDirectionAndPositionsOnce(frame_, run_, m_.positions));
    } else {
      AskDirectionAndPositions(frame_, run_, m_.positions);
    }
    if (layout.when == DimensionsWritten::kAfterDirection) {
      WriteDimensionLines();
      WriteDirection(report_, layout.directionBlanks, layout.spacedDirection, frame_.T);
      CheckReportWritten(run_, report_);
    }
    const bool withT = m_.turnsWithT;
    // With T = -1 the turn starts at 2π instead of 0, and the input velocity passed below is -1.
    const float startAngle = withT && !(frame_.T > 0.0f) ? 2.0f * kPi - 0.0f : 0.0f;
    StartCalculation(frame_, run_, m_.start, withT ? InputOmega(frame_.T) : 1.0f, startAngle);
    if (m_.atStart) m_.atStart();
    if (frame_.mode == kExtremesDetermined) {
      // A copy, because the mechanism is const and turning with T replaces two of the settings.
      ExtremeRule rule = m_.extremes;
      if (withT) {
        rule.comparison = RootComparison::kAsFound;
        rule.counting = StepRule::kInDirection;
      }
      std::function<float()> coordinate;
      // Left empty, the function tells FindExtremePositions not to narrow the roots to the stroke
      // ends.
      if (m_.extremesAtStrokeEnds) coordinate = [this] { return OutputCoordinate(); };
      FindExtremePositions(m_.model, frame_, run_, rule, m_.extremeLayout, coordinate);
    }
    run_.NP = run_.S;
    Calculate();
    ControlLayout control = m_.control;
    if (withT) control.mirrorWhenClockwise = true;
    if (AskControlCalculation(frame_, run_, control)) Calculate();
    CloseReport(run_, report_);
    Farewell(m_.farewell);
  }

 private:
  void WriteDimensionLines() {
    const ReportLayout& layout = m_.report;
    std::span<const float> listed = m_.dims;
    if (layout.dimensionCount > 0) listed = listed.first(layout.dimensionCount);
    WriteDimensions(report_, layout.dimensionHeadingBlanks, m_.number, layout.dimensionNames,
                    layout.valueBlanks, listed);
  }

  // The output's coordinate as the model (and what the unit derives) left it.
  float OutputCoordinate() const {
    // The output table may show a point that derive computes, so derive must run before the
    // coordinate is read.
    if (m_.derive) m_.derive();
    for (const Table& table : m_.tables) {
      if (table.kind != Table::Kind::kOutput) continue;
      return m_.output.coordinate == 0 ? table.point->X : table.point->Y;
    }
    return 0.0f;
  }

  // Row i of every table from the mechanism record.
  void CopyRow(int i) {
    if (m_.derive) m_.derive();
    for (std::size_t t = 0; t < m_.tables.size(); ++t) {
      const Table& table = m_.tables[t];
      TableRows& rows = rows_[t];
      switch (table.kind) {
        case Table::Kind::kPoint:
          StorePoint(*table.point, rows.point, i);
          break;
        case Table::Kind::kOutput: {
          const calclib::PointMotion& p = *table.point;
          auto& row = rows.output[i];
          // Column 8 keeps its old value here, because FillRatioColumn sets it after the loop.
          row = {p.X, p.Y, p.VX, p.VY, p.AX, p.AY, 0.0f, row[7]};
          const int c = m_.output.coordinate;
          // The displacement is measured from row 0, so that row must be copied first: 0.30 there
          // and 0.42 here give 0.12, and row 0 itself gets 0.
          row[6] = row[c] - rows.output[0][c];
          break;
        }
        case Table::Kind::kLinks:
          StoreLink(*table.link, rows.link, i);
          StoreLink(*table.secondLink, rows.secondLink, i);
          break;
        case Table::Kind::kIndentedLink:
          StoreLink(*table.link, rows.link, i);
          break;
      }
    }
  }

  OutputTable* OutputRows() {
    for (std::size_t t = 0; t < m_.tables.size(); ++t) {
      if (m_.tables[t].kind == Table::Kind::kOutput) return &rows_[t].output;
    }
    return nullptr;
  }

  // The model at FIX, the maximum displacement and the ratio column.
  void EvaluateMaximum() {
    const float om = m_.turnsWithT ? InputOmega(frame_.T) : m_.output.fixOmega;
    // This overwrites the mechanism record, so it has to wait until the loop has saved every row.
    EvaluateAt(m_.model, frame_, run_.FIX, om, 0.0f);
    if (m_.derive) m_.derive();
    OutputTable* output = OutputRows();
    if (!output) return;
    if (m_.output.typedMaximum) {
      maximum_ = *m_.output.typedMaximum;
    } else {
      // With 0.30 in row 0 and 0.75 at FIX the maximum is 0.45, the divisor for the ratio column.
      maximum_ = *m_.output.atFix - (*output)[0][m_.output.coordinate];
    }
    FillRatioColumn(*output, run_.NP, maximum_);
  }

  // Steps 8 and 9: the positions, then the report of this run.
  void Calculate() {
    const StepRule step = m_.turnsWithT ? StepRule::kInDirection : StepRule::kForward;
    RunPositionLoop(m_.model, frame_, run_, step, [this](int i) { CopyRow(i); });
    const ReportLayout& layout = m_.report;
    if (!run_.controlRun) {
      // Must follow the loop, since it needs row 0, and precede WriteTables, which prints the
      // ratio column. The mode is tested again here because the search may have found too few
      // roots.
      if (frame_.mode == kExtremesDetermined) EvaluateMaximum();
      if (layout.when == DimensionsWritten::kBeforeResults) {
        if (layout.titleBlanks > 0) WriteTitle(report_, layout.titleBlanks, m_.number);
        WriteDimensionLines();
      }
      // With kAfterDirection, Run has already written this line.
      if (layout.when != DimensionsWritten::kAfterDirection) {
        WriteDirection(report_, layout.directionBlanks, layout.spacedDirection, frame_.T);
      }
      WriteExtremePositions(report_, run_);
    } else {
      WriteControlHeading(report_, run_, frame_, layout.control);
    }
    WriteTables();
    CheckReportWritten(run_, report_);
  }

  void WriteTables() {
    for (std::size_t t = 0; t < m_.tables.size(); ++t) {
      const Table& table = m_.tables[t];
      const TableRows& rows = rows_[t];
      if (t > 0) WriteSeparator(report_);
      switch (table.kind) {
        case Table::Kind::kPoint:
          WritePointTable(report_, table.heading, rows.point, run_);
          break;
        case Table::Kind::kOutput:
          WriteOutputTable(report_, table.heading, rows.output, run_, table.width);
          if (frame_.mode == kExtremesDetermined) {
            // EvaluateMaximum runs only in a main run, so a control run that gets here prints the
            // earlier maximum.
            WriteMaxDisplacement(report_, m_.output.maximumName, maximum_);
          }
          break;
        case Table::Kind::kLinks:
          WriteLinkTable(report_, table.heading, rows.link, rows.secondLink, run_);
          break;
        case Table::Kind::kIndentedLink:
          WriteIndentedLinkTable(report_, table.heading, rows.link, run_);
          break;
      }
    }
  }

  const Mechanism& m_;
  FrameElements& frame_;
  RunData run_;
  ReportFile report_;
  std::vector<TableRows> rows_;
  float maximum_ = 0;
};

}  // namespace

void RunMechanism(const Mechanism& mechanism) { Routine(mechanism).Run(); }

int RunProgram(std::string_view rangeLine, std::span<const Mechanism* const> mechanisms) {
  std::vector<int> numbers;
  for (const Mechanism* mechanism : mechanisms) numbers.push_back(mechanism->number);
  const int number =
      calcprog::AskProjectNumber({.title = {7, 20, "КИНЕМАТИЧЕСКИЙ АНАЛИЗ РЫЧАЖНЫХ МЕХАНИЗМОВ"},
                                  .range = {9, 13, rangeLine},
                                  .numbers = numbers});
  for (const Mechanism* mechanism : mechanisms) {
    // When no number matches nothing is run, and a number listed twice would run both mechanisms.
    if (mechanism->number == number) RunMechanism(*mechanism);
  }
  calclib::CurrentConsole().End(0);
  return 0;
}

}  // namespace kinframe
