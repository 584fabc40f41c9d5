#include "number_fields.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace calclib {

namespace {

std::string RightJustify(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// The value as printf's "%.*e" or "%.*f" prints it (the library's exact
// conversion gives the same digits, rounded the same way, at a fraction of
// the cost), ended by a NUL.
void Printed(char (&buffer)[64], float value, std::chars_format format, int precision) {
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer - 1, static_cast<double>(value), format, precision);
  *(error == std::errc() ? end : buffer) = '\0';
}

}  // namespace

std::string IntegerField(std::int32_t value) {
  const auto shown = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
  return RightJustify(std::to_string(shown), 7);
}

std::string GeneralField(float value, int width, int digits) {
  digits = std::clamp(digits, 1, 9);  // single precision holds no more
  if (std::isnan(value)) return RightJustify("NaN", width);
  if (std::isinf(value)) return RightJustify(value < 0 ? "-Infinity" : "Infinity", width);
  if (value == 0.0f) return RightJustify("0." + std::string(digits - 1, '0'), width - 4) + "    ";
  char buffer[64];
  // The value rounded to `digits` significant digits decides the form.
  Printed(buffer, value, std::chars_format::scientific, digits - 1);
  const char* e = std::strchr(buffer, 'e');
  const int exponent = std::atoi(e + 1) + 1;  // value = 0.ddd * 10^exponent
  if (exponent >= 0 && exponent <= digits) {
    Printed(buffer, value, std::chars_format::fixed, digits - exponent);
    std::string fixed = buffer;
    if (digits == exponent) fixed += '.';  // no decimals: the point still shows
    return RightJustify(fixed, width - 4) + "    ";
  }
  std::string mantissa;
  for (const char* p = buffer; p < e; ++p) {
    if (*p >= '0' && *p <= '9') mantissa += *p;
  }
  std::snprintf(buffer, sizeof buffer, "%c0.%sE%c%02d", value < 0 ? '-' : ' ', mantissa.c_str(),
                exponent < 0 ? '-' : '+', std::abs(exponent));
  return RightJustify(buffer, width);
}

std::optional<float> ReadGeneralField(std::string_view field) {
  std::string text;
  for (char ch : field) {
    if (ch != ' ') text += ch;
  }
  // [sign] digits [. digits] [exponent], at least one digit in the mantissa;
  // exponent: E or D with optional sign, or a sign alone, then digits.
  std::size_t pos = 0;
  std::string number;
  auto digitsAt = [&](std::size_t& p) {
    std::size_t start = p;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') number += text[p++];
    return p - start;
  };
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) number += text[pos++];
  std::size_t mantissaDigits = digitsAt(pos);
  if (pos < text.size() && text[pos] == '.') {
    number += text[pos++];
    mantissaDigits += digitsAt(pos);
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (pos < text.size()) {
    const char mark = text[pos];
    if (mark == 'E' || mark == 'e' || mark == 'D' || mark == 'd') {
      ++pos;
    } else if (mark != '+' && mark != '-') {
      return std::nullopt;
    }
    number += 'e';
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) number += text[pos++];
    if (digitsAt(pos) == 0) return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  errno = 0;
  const float value = std::strtof(number.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace calclib
