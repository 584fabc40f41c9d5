// Number texts of the shell: reals written as 80-character texts in fixed
// or exponent form, texts read back as reals, signed integer texts, and the
// decimal exponent that the formula language guards its arithmetic with.
#pragma once

#include <cstdint>

#include "utilities.h"

namespace shell {

// The decimal exponent e of the value: 1 <= |value| / 10^e < 10, 0 for 0.
// The value is taken as its shortest decimal text that reads back as the
// same real, so a typed 1E-5 has the exponent -5 although the nearest real
// lies a little below 1.0E-5. An infinity or a NaN gives 39, one above the
// largest exponent of a finite real, so every range guard treats it as too large.
int DecimalExponent(float value);
// The value divided by 10 to the power DecimalExponent(value).
float Mantissa(float value);

// The value in fixed form with `format` decimals (format >= 0) or in
// exponent form with a 7-decimal mantissa (format < 0), the sign always
// written, rounded by adding half a unit of the last place and cutting;
// digits beyond character position 10 are written as '0'. The text is
// blank-padded and never longer than 80 characters. An infinity is written
// +INF or -INF and a NaN +NAN.
void FormatReal(float value, Text80& text, int format);
// FormatReal, then StripZeroFraction, then without a leading '+'.
void RealToText(float value, Text80& text, int format);
// Removes a fraction made only of zeros (or an empty one) together with its
// '.': 12.000 becomes 12, 1.0000000E+3 becomes 1E+3, 12.50 stays.
void StripZeroFraction(Text80& text);

// Reads a number from the first character: an optional sign, digits,
// optionally '.' and digits, optionally 'E', an optional sign and digits,
// stopping at the first character that does not fit. A text that begins
// with anything else reads as 0. Fails (value 0) when the number is out of
// range (see ScanNumber) or runs past the 80th character.
bool TextToReal(const Text80& text, float& value);

// '+' or '-' followed by the digits, blank-padded.
void IntToSignedText(Text80& text, std::int32_t integer);

// Result of ScanNumber.
enum class NumberScan {
  kOk,
  kOutOfRange,  // more than 37 significant digits, or 10^36 or more with the exponent
  kPastEnd,     // the number needed a character beyond the text's length
};

// Reads a number of the form described at TextToReal from text[position]
// on, where text holds `length` characters, and leaves `position` at the
// first character after it. The digit count (the digits before the point
// from the first significant one; for a number below 1 minus the zeros
// between the point and the first significant digit) must not exceed 37
// and, with the exponent added, must stay below 37: 9.9E35 is read, 1E36 is
// not. The value is 0 unless the result is kOk.
NumberScan ScanNumber(const char* text, int length, int& position, float& value);

}  // namespace shell
