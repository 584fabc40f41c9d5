// Force analysis of linkage No. 6 (sila6_model.h): the texts, the dimension
// dialogue, the checks of typed weights and moments of inertia, J0 and the
// reaction tables of the report.
#pragma once

#include <array>
#include <string>

#include "force_frame.h"
#include "sila6_model.h"

namespace forces56 {

class Sila6 : public forces::ForceMechanism {
 public:
  const forces::MechanismTexts& Texts() const override;
  // The dimension screen asks the variant number NV too.
  void InputDimensions(forces::ForceData& data) override;
  bool CalculatePosition(const forces::ForceData& data, int i) override;
  void AppendReactionTables(const forces::ForceData& data, forces::Lines& report) const override;
  // A file whose AS1 is not 0 is not one of No. 6: a file of No. 3 or No. 4
  // has as many items.
  std::string RefuseHandOver(const forces::ForceData& data) const override;

  const Sila6Row& Row(int i) const { return rows_[i - 1]; }

 private:
  std::array<Sila6Row, forces::kMaxPositions> rows_{};
};

// The mechanism routine of No. 6.
void sila6();

}  // namespace forces56
