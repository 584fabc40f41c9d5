// Number texts: reals to texts and back.
//
// A real is written from its shortest decimal text that reads back as the
// same real (at most nine significant digits), and the rounding by half a
// unit of the last place is done on those decimal digits, so the texts show
// the number that was typed or computed and never drift.
#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace shell {

namespace {

constexpr int kTextWidth = 80;
// Digits that stand beyond this character position are written as '0'.
constexpr int kComputedPositions = 10;
constexpr int kExponentFormDecimals = 7;
constexpr int kNonFiniteExponent = 39;
constexpr int kDigitLimit = 37;

// value = d0.d1d2... x 10^exponent; digits hold "0" for zero.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

DecimalDigits ShortestDigits(float magnitude) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  std::string text(buffer, result.ptr);
  DecimalDigits decimal;
  std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') decimal.digits += text[i];
  }
  decimal.exponent = std::atoi(text.c_str() + e + 1);
  return decimal;
}

// The integer and fraction digits of the decimal number after adding half a
// unit of the last of `decimals` places and cutting the rest.
struct FixedDigits {
  std::string integer;   // no leading zeros, at least one digit
  std::string fraction;  // exactly `decimals` digits
};

FixedDigits RoundToPlaces(const DecimalDigits& decimal, int decimals) {
  // places[i] holds the digit of place top - i, from top down to low.
  const int top = std::max(decimal.exponent, 0) + 1;  // one spare place for the carry
  const int low = -(decimals + 1);
  std::vector<int> places(top - low + 1, 0);
  for (std::size_t k = 0; k < decimal.digits.size(); ++k) {
    int place = decimal.exponent - int(k);
    if (place < low) break;
    if (place <= top) places[top - place] = decimal.digits[k] - '0';
  }
  // Add 5 in the place after the last decimal and carry.
  int carry = 5;
  for (int i = int(places.size()) - 1; i >= 0 && carry != 0; --i) {
    int sum = places[i] + carry;
    places[i] = sum % 10;
    carry = sum / 10;
  }
  FixedDigits fixed;
  for (int place = top; place >= 0; --place) {
    int digit = places[top - place];
    if (fixed.integer.empty() && digit == 0 && place > 0) continue;
    fixed.integer += char('0' + digit);
  }
  for (int place = -1; place >= -decimals; --place) fixed.fraction += char('0' + places[top - place]);
  return fixed;
}

// Real digits stand only in the first 10 character positions of a fixed
// form; the digits beyond are written as '0'.
std::string ZeroBeyondComputedPositions(std::string layout) {
  for (std::size_t i = kComputedPositions; i < layout.size(); ++i) {
    if (layout[i] >= '0' && layout[i] <= '9') layout[i] = '0';
  }
  return layout;
}

// Writes the layout into the blank-padded text, never past the 80th character.
void PutLayout(const std::string& layout, Text80& text) {
  text = BlankText80();
  std::copy_n(layout.begin(), std::min<std::size_t>(layout.size(), kTextWidth), text.begin());
}

char SignOf(float value) { return value < 0 ? '-' : '+'; }

std::string FixedLayout(float value, int decimals) {
  FixedDigits fixed = RoundToPlaces(ShortestDigits(std::fabs(value)), decimals);
  return ZeroBeyondComputedPositions(SignOf(value) + fixed.integer + '.' + fixed.fraction);
}

std::string SignedDigits(std::int64_t integer) {
  std::string digits = std::to_string(integer < 0 ? -integer : integer);
  return (integer < 0 ? '-' : '+') + digits;
}

std::string ExponentLayout(float value) {
  DecimalDigits decimal = ShortestDigits(std::fabs(value));
  int exponent = decimal.exponent;
  decimal.exponent = 0;  // the mantissa d0.d1d2...
  FixedDigits fixed = RoundToPlaces(decimal, kExponentFormDecimals);
  if (fixed.integer == "10") {  // 9.99999995 rounds up to the next power of ten
    fixed.integer = "1";
    exponent += 1;
  }
  std::string mantissa = ZeroBeyondComputedPositions(SignOf(value) + fixed.integer + '.' + fixed.fraction);
  return mantissa + 'E' + SignedDigits(exponent);
}

std::string NonFiniteLayout(float value) {
  if (std::isnan(value)) return "+NAN";
  return value < 0 ? "-INF" : "+INF";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int DecimalExponent(float value) {
  if (!std::isfinite(value)) return kNonFiniteExponent;
  if (value == 0) return 0;
  return ShortestDigits(std::fabs(value)).exponent;
}

float Mantissa(float value) {
  if (!std::isfinite(value)) return value;
  return float(double(value) / std::pow(10.0, DecimalExponent(value)));
}

void FormatReal(float value, Text80& text, int format) {
  if (!std::isfinite(value)) {
    PutLayout(NonFiniteLayout(value), text);
  } else if (format >= 0) {
    // More decimals than the text can hold would only be cut again.
    PutLayout(FixedLayout(value, std::min(format, kTextWidth)), text);
  } else {
    PutLayout(ExponentLayout(value), text);
  }
}

void StripZeroFraction(Text80& text) {
  auto point = std::find(text.begin(), text.end(), '.');
  if (point == text.end()) return;
  auto end = point + 1;
  while (end != text.end() && *end != ' ' && *end != 'E') {
    if (*end != '0') return;
    ++end;
  }
  auto rest = std::copy(end, text.end(), point);
  std::fill(rest, text.end(), ' ');
}

void RealToText(float value, Text80& text, int format) {
  FormatReal(value, text, format);
  StripZeroFraction(text);
  if (text[0] == '+') {
    std::copy(text.begin() + 1, text.end(), text.begin());
    text[kTextWidth - 1] = ' ';
  }
}

bool TextToReal(const Text80& text, float& value) {
  int position = 0;
  return ScanNumber(text.data(), kTextWidth, position, value) == NumberScan::kOk;
}

void IntToSignedText(Text80& text, std::int32_t integer) {
  text = BlankText80();
  std::string digits = SignedDigits(integer);
  std::copy(digits.begin(), digits.end(), text.begin());
}

NumberScan ScanNumber(const char* text, int length, int& position, float& value) {
  value = 0;
  // Every look at a character must stay inside the text.
  auto current = [&](char& c) {
    if (position >= length) return false;
    c = text[position];
    return true;
  };
  char c;
  if (!current(c)) return NumberScan::kPastEnd;
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    ++position;
    if (!current(c)) return NumberScan::kPastEnd;
  }
  double digits = 0;  // every digit, as digits x 10 plus the next
  int count = 0;
  bool significant = false;
  while (IsDigit(c)) {
    digits = digits * 10 + (c - '0');
    if (c != '0') significant = true;
    if (significant) ++count;
    ++position;
    if (!current(c)) return NumberScan::kPastEnd;
  }
  int fractionDigits = 0;
  if (c == '.') {
    ++position;
    if (!current(c)) return NumberScan::kPastEnd;
    while (IsDigit(c)) {
      digits = digits * 10 + (c - '0');
      ++fractionDigits;
      if (c != '0') significant = true;
      if (!significant) --count;
      ++position;
      if (!current(c)) return NumberScan::kPastEnd;
    }
  }
  int exponent = 0;
  if (c == 'E') {
    ++position;
    if (!current(c)) return NumberScan::kPastEnd;
    bool exponentNegative = false;
    if (c == '+' || c == '-') {
      exponentNegative = c == '-';
      ++position;
      if (!current(c)) return NumberScan::kPastEnd;
    }
    while (IsDigit(c)) {
      if (exponent < 100000) exponent = exponent * 10 + (c - '0');  // far beyond any limit already
      ++position;
      if (!current(c)) return NumberScan::kPastEnd;
    }
    if (exponentNegative) exponent = -exponent;
  }
  if (count > kDigitLimit || count + exponent >= kDigitLimit) return NumberScan::kOutOfRange;
  double magnitude = digits * std::pow(10.0, exponent - fractionDigits);
  value = float(negative ? -magnitude : magnitude);
  return NumberScan::kOk;
}

}  // namespace shell
