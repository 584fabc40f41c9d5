/*
 * Shows an integer between two texts through PLI; 40000 wraps to -25536.
 */
#include "calclib.h"
#include "number_fields.h"

namespace calclib {

void PRIJ(std::string_view T1, const std::int32_t& IVAL, std::string_view T3, const std::int32_t& ROW,
          const std::int32_t& COL) {
  PLI(T1, ROW, COL, IntegerField(IVAL), T3);
}

}  // namespace calclib
