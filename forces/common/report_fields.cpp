/*
 * Formats numbers as text of fixed width: each number becomes text first, then RightAligned pads
 * it or replaces it with asterisks.
 */
#include "report_fields.h"

#include <cmath>
#include <cstdio>

namespace forces {

std::string Blanks(int n) { return std::string(n > 0 ? n : 0, ' '); }

namespace {

std::string RightAligned(const std::string& text, int w) {
  if (static_cast<int>(text.size()) > w) return std::string(w, '*');
  return Blanks(w - static_cast<int>(text.size())) + text;
}

}  // namespace

std::string FieldI(std::int32_t value, int w) { return RightAligned(std::to_string(value), w); }

std::string FieldF(float value, int w, int d) {
  if (!std::isfinite(value)) return std::string(w, '*');
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", d, static_cast<double>(value));
  std::string text = buffer;
  // A value that rounds to zero is written without its minus sign.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    // With d = 3, -0.0004 prints as "-0.000" and becomes "0.000", while -0.001 keeps its sign.
    text.erase(0, 1);
  }
  // Added before the alignment, so the point counts towards w.
  if (d == 0) text += '.';
  return RightAligned(text, w);
}

}  // namespace forces
