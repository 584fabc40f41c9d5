#include "number_text.h"

#include <bit>
#include <charconv>
#include <cstdint>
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

// The digits printf's "%.*f" gives for a value of moderate size and at most
// nine decimals, from the value's exact binary form: a single-precision value
// is m * 2^e, so value * 10^decimals rounded half to even is an integer sum
// and shift. Returns the end of the text, or nullptr for a value outside that
// range (the library's conversion then gives the digits).
char* ExactFixed(char* out, float value, int decimals) {
  constexpr std::uint64_t kPowers[] = {1,      10,      100,      1000,      10000,
                                       100000, 1000000, 10000000, 100000000, 1000000000};
  if (decimals < 0 || decimals > 9) return nullptr;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t biased = (bits >> 23) & 0xFF;
  const std::uint64_t mantissa = biased == 0 ? (bits & 0x7FFFFF) : ((bits & 0x7FFFFF) | 0x800000);
  const int exponent = biased == 0 ? -149 : int(biased) - 150;
  if (exponent > 9) return nullptr;  // beyond 2^33: a rare size, left to the library
  const std::uint64_t power = kPowers[decimals];
  std::uint64_t scaled = mantissa * power;  // below 2^54
  if (exponent >= 0) {
    scaled <<= exponent;  // below 2^63
  } else if (exponent <= -63) {
    scaled = 0;  // below a half of the last decimal
  } else {
    const int shift = -exponent;
    const std::uint64_t rest = scaled & ((std::uint64_t(1) << shift) - 1);
    const std::uint64_t half = std::uint64_t(1) << (shift - 1);
    scaled >>= shift;
    if (rest > half || (rest == half && (scaled & 1) != 0)) ++scaled;
  }
  if (bits >> 31) *out++ = '-';
  out = std::to_chars(out, out + 24, scaled / power).ptr;
  if (decimals > 0) {
    *out++ = '.';
    std::uint64_t fraction = scaled % power;
    for (int i = decimals - 1; i >= 0; --i) {
      out[i] = char('0' + fraction % 10);
      fraction /= 10;
    }
    out += decimals;
  }
  return out;
}

}  // namespace

std::string Fixed(float value, int width, int decimals, const FixedStyle& style) {
  if (!std::isfinite(value)) return std::string(width > 0 ? width : 0, '*');
  // The digits printf's "%.*f" gives, rounded the same way, at a fraction of
  // its cost: by integer arithmetic for the usual sizes, else by the
  // library's exact conversion.
  char buffer[64];
  std::string text;
  if (const char* exactEnd = ExactFixed(buffer, value, decimals < 0 ? 0 : decimals)) {
    text.assign(buffer, static_cast<std::size_t>(exactEnd - buffer));
  } else {
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, decimals < 0 ? 0 : decimals);
    text = error == std::errc() ? std::string(buffer, end) : std::string(width > 0 ? width : 0, '*');
  }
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
