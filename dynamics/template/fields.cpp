/*
 * Turns numbers into right-justified text padded with blanks, filling the whole field with '*'
 * when a number cannot fit, so the columns of a report keep their positions.
 */
#include "fields.h"

#include <cmath>
#include <cstdio>

namespace dynamics {

std::string Fixed(float value, int width, int decimals) {
  if (!std::isfinite(value)) return std::string(width, '*');
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
  std::string text = buffer;
  if (decimals == 0) text += '.';
  if (static_cast<int>(text.size()) > width) {
    // At width 4 with 3 decimals, 0.125 gives "0.125", five characters, and becomes ".125"; -0.125
    // stays too long and gives "****".
    if (text.rfind("0.", 0) == 0) {
      text.erase(0, 1);
    } else if (text.rfind("-0.", 0) == 0) {
      text.erase(1, 1);
    }
  }
  if (static_cast<int>(text.size()) > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

std::string Integer(long value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

std::string Blanks(int count) { return std::string(count > 0 ? count : 0, ' '); }

}  // namespace dynamics
