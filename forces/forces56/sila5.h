// Force analysis of linkage No. 5 (sila5_model.h): the texts, the dimension
// dialogue, the checks of typed weights and moments of inertia, J0 and the
// reaction tables of the report.
#pragma once

#include <array>

#include "force_frame.h"
#include "sila5_model.h"

namespace forces56 {

class Sila5 : public forces::ForceMechanism {
 public:
  const forces::MechanismTexts& Texts() const override;
  bool CalculatePosition(const forces::ForceData& data, int i) override;
  void AppendReactionTables(const forces::ForceData& data, forces::Lines& report) const override;

  const Sila5Row& Row(int i) const { return rows_[i - 1]; }

 private:
  std::array<Sila5Row, forces::kMaxPositions> rows_{};
};

// The mechanism routine of No. 5.
void sila5();

}  // namespace forces56
