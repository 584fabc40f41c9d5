#include "number_text.h"

#include <charconv>
#include <cmath>

namespace calcprog {
namespace {

std::string RightJustified(const std::string& text, int width) {
  if (static_cast<int>(text.size()) > width) return std::string(width > 0 ? width : 0, '*');
  return Blanks(width - static_cast<int>(text.size())) + text;
}

bool IsNegativeZero(const std::string& text) {
  return text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos;
}

}  // namespace

std::string Fixed(float value, int width, int decimals, const FixedStyle& style) {
  if (!std::isfinite(value)) return std::string(width > 0 ? width : 0, '*');
  // The shortest exact conversion of the library: the digits printf's "%.*f"
  // gives, rounded the same way, at a fraction of its cost.
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::fixed, decimals < 0 ? 0 : decimals);
  std::string text =
      error == std::errc() ? std::string(buffer, end) : std::string(width > 0 ? width : 0, '*');
  if (!style.signsZero && IsNegativeZero(text)) text.erase(0, 1);
  if (decimals == 0) text += '.';
  if (style.dropsLeadingZeroToFit && static_cast<int>(text.size()) > width) {
    if (text.rfind("0.", 0) == 0) {
      text.erase(0, 1);
    } else if (text.rfind("-0.", 0) == 0) {
      text.erase(1, 1);
    }
  }
  return RightJustified(text, width);
}

std::string Integer(long value, int width) { return RightJustified(std::to_string(value), width); }

std::string Blanks(int count) { return std::string(count > 0 ? count : 0, ' '); }

}  // namespace calcprog
