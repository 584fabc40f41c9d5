/*
 * Asks for a real until one can be read and is within its limits. RLINE puts the typed text in the
 * shared library state, PrepareField rewrites it there, and ReadGeneralField turns it into a value
 * or nothing.
 */
#include <algorithm>
#include <optional>
#include <string_view>

#include "calclib.h"
#include "cp866.h"
#include "library_state.h"
#include "number_fields.h"

namespace calclib {

namespace {

// The typed number text made readable: ',' as '.', a '.' after the last
// character when there is none, blanks to the end of the field.
void PrepareField(std::array<char, 16>& field, std::int32_t length) {
  // At most 15 characters are used, so an added point still fits the 16: "2,5" becomes "2.5" and
  // "12" becomes "12.", both padded with blanks.
  const std::size_t used = static_cast<std::size_t>(std::clamp(length, 0, 15));
  std::replace(field.begin(), field.begin() + used, ',', '.');
  std::size_t end = used;
  if (std::find(field.begin(), field.begin() + used, '.') == field.begin() + used) field[end++] = '.';
  std::fill(field.begin() + end, field.end(), ' ');
}

}  // namespace

float RINPU(std::string_view PROMPT, const std::int32_t& ROW, const std::int32_t& COL, const float& MIN,
            const float& MAX) {
  static const std::string kMinimum = cp866::Text("MИHИMAЛЬHOE ");
  static const std::string kMaximum = cp866::Text("MAKCИMAЛЬHOE ");
  static const std::string kLimit = cp866::Text("ЗHAЧEHИE ДЛЯ ДAHHOГO ПAPAMETPA =");
  const std::int32_t row = ROW, col = COL;
  const float min = MIN, max = MAX;
  LibraryState& state = State();
  for (;;) {
    // RLINE accepts lengths below 16, which leaves room for the terminator.
    RLINE(PROMPT, state.rinpuField, state.rinpuLength, '\0', row, col, 16);
    PrepareField(state.rinpuField, state.rinpuLength);
    const std::optional<float> value =
        ReadGeneralField(std::string_view(state.rinpuField.data(), state.rinpuField.size()));
    if (!value) {
      ERROR(0);
    } else if (min == max) {
      // Equal limits mean no limits; AskReal passes 0 for both.
      return *value;
    } else if (*value >= min && *value <= max) {
      return *value;
    } else {
      SETCOL(3);
      const bool below = *value < min;
      PLI(below ? kMinimum : kMaximum, 24, 2, "$", "$");
      PRIR(kLimit, below ? min : max, "$", 0, 0);
      BEL(3, 2);
      SETCOL(1);
      CLRSTR(24, 0, 0);
    }
    // Every refusal ends here, blanking the typed text after the prompt before asking again.
    CLRSTR(row, col + LENSYM(PROMPT, '\0'), 16);
  }
}

}  // namespace calclib
