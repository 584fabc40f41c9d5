// The physics checks that every dynamics program's report and hand-over
// file must pass, whatever the linkage: the program's numbers against an
// independent model of the linkage (given as functions of the input angle)
// and against the identities of the motion: the kinetic energy against DT,
// EP against OM dOM/dphi and against the energy balance, MMIN and MMAX
// against the derivative of DJP, the period of OM and the work balance of MD.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dyncheck {

// A report's two tables, cut by their field widths.
struct ModelRow {
  int number;
  double FI, PC, MPC, MP, DJP, MMIN, MMAX;
};
struct EnergyRow {
  int number;
  double FI, ASS, DT, OM, DOM, N1, EP;
};
struct ReportTables {
  std::vector<ModelRow> model;
  std::vector<EnergyRow> energy;
  double MD = 0;
  bool complete = false;  // S rows in each table, each of its full width
};
// `epWidth`: the width of EP in the table of energy and speeds.
ReportTables TablesOf(const std::vector<std::string>& lines, int S, bool withoutFlywheel, int epWidth = 9);

// One position record of the hand-over file.
struct Position {
  double FI, PC, OM, EP;
};

// The linkage as an independent model gives it, per input angle psi
// (radians, in the sense of rotation).
struct LinkageModel {
  std::function<double(double psi)> inertia;            // the variable part of the reduced inertia
  std::function<double(double psi)> inertiaSlope;       // its derivative
  std::function<double(double psi, double pc)> moment;  // the reduced moment of weights and PC
  std::function<double(double psi)> outputSpeed;        // slider 5 along its guide per unit psi
  double constantInertia = 0;                           // J0
};

// What was typed for the calculation.
struct Typed {
  double N1 = 0;  // rpm
  double DELTZ = 0;
  double DFI = 0;  // degrees
  bool withoutFlywheel = true;
  std::vector<float> PC;
  // How much of the largest EP the difference quotient of OM may miss at
  // this step (steps of 10 degrees: a few per cent near a quick return).
  double differenceError = 0.05;
};

// Checks the report's tables and the hand-over file's positions of one
// finished calculation against the model and the identities.
void ExpectTheMotion(const LinkageModel& model, const Typed& typed, const ReportTables& report,
                     const std::vector<Position>& positions);

}  // namespace dyncheck
