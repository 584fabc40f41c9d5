/*
 * Shows a real between two texts through PLI, in a 15-character field.
 */
#include "calclib.h"
#include "number_fields.h"

namespace calclib {

void PRIR(std::string_view T1, const float& RVAL, std::string_view T3, const std::int32_t& ROW,
          const std::int32_t& COL) {
  PLI(T1, ROW, COL, GeneralField(RVAL, 15, 7), T3);
}

}  // namespace calclib
