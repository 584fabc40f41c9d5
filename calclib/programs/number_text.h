// Fixed-width number fields of the report files and the console tables.
#pragma once

#include <string>

namespace calcprog {

// How a program writes the values at the edges of a fixed-point field.
struct FixedStyle {
  // "0.5" becomes ".5" when only that makes it fit its field.
  bool dropsLeadingZeroToFit = true;
  // A negative value that rounds to zero keeps its minus sign ("-0.000").
  bool signsZero = true;
};

// A real right-justified in `width` characters with `decimals` digits after
// the point, no exponent; with no decimals the point still ends the number
// ("1."). A value that does not fit (or is not a number) fills the field
// with '*', so a wrong number never passes for a right one.
std::string Fixed(float value, int width, int decimals, const FixedStyle& style = {});

// An integer right-justified in `width` characters ('*' when it does not fit).
std::string Integer(long value, int width);

// `count` blanks (none for a count below 1).
std::string Blanks(int count);

}  // namespace calcprog
