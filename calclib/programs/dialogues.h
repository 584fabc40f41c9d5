// The dialogues every calculation program shares: the course-project
// number, the dimension input of a mechanism, the direction of rotation and
// the positions of one turn of the input link.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "mechanism.h"

namespace calcprog {

// Runs the screen steps in order.
void Run(std::span<const ScreenStep> steps);

// Shows each text at its place.
void ShowAll(std::span<const TextAt> texts);

// The course-project number dialogue of a main program; the number chosen.
int AskProjectNumber(const ProjectChoice& choice);

// The dimension input: every block until its question is answered N; the
// values go into `dims` at their fields' indices.
void AskDimensions(const DimensionDialogue& dialogue, std::span<float> dims, FieldClearing clearing);

// The direction of rotation T (+1 or -1, asked until it is one of them), its
// explanation from row `top` (column 18) and the input at (top + 4, 36).
float AskDirection(std::int32_t top);

// The number S of positions and the step DFI (degrees) of one full turn,
// asked below the direction of rotation (from row `top` + 6) until they make
// one turn; the first line of the caution and the length cleared before S
// differ between the programs.
// The positions every table of the calculation programs holds.
inline constexpr std::int32_t kTablePositions = 37;

struct TurnLayout {
  std::int32_t top = 5;  // the row of the direction's explanation
  // "Внимание: кинематический анализ проводится, ..." at (top + 9, cautionCol)
  std::string_view caution;
  std::int32_t cautionCol = 2;
  std::int32_t clearBeforeS = 10;
  // More positions than the tables hold are refused naming that maximum,
  // not as a pair that makes no full turn.
  bool namesTheMaximum = false;
};
void AskOneTurn(const TurnLayout& layout, std::int32_t& S, float& DFI);

// True when S positions of DFI degrees make one full turn (360 / DFI + 1 = S
// in single precision) and fit the tables of `maxPositions` rows.
bool IsFullTurn(std::int32_t S, float DFI, std::int32_t maxPositions = kTablePositions);

}  // namespace calcprog
