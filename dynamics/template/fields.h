// Fixed-width number fields of the report files.
#pragma once

#include <string>

namespace dynamics {

// A real right-justified in `width` characters with `decimals` digits after
// the point, no exponent; with no decimals the point still ends the number
// ("1."). A leading zero is dropped when that alone makes it fit; a value
// that does not fit (or is not a number) fills the field with '*'.
std::string Fixed(float value, int width, int decimals);

// An integer right-justified in `width` characters ('*' when it does not fit).
std::string Integer(long value, int width);

// `count` blanks.
std::string Blanks(int count);

}  // namespace dynamics
