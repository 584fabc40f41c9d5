// Fixed-layout fields of the report files and the console tables: blanks,
// integers right-aligned in w characters, fixed-point numbers right-aligned
// in w characters with d decimals. A value that does not fit its field is
// written as w asterisks, so a wrong number never passes for a right one.
#pragma once

#include <cstdint>
#include <string>

#include "number_text.h"

namespace forces {

// The force reports write a value that rounds to zero without its minus
// sign and keep the leading zero of a value below 1.
inline constexpr calcprog::FixedStyle kFieldStyle{.dropsLeadingZeroToFit = false, .signsZero = false};

// n blanks (nX).
using calcprog::Blanks;

// An integer right-aligned in w characters (Iw).
inline std::string FieldI(std::int32_t value, int w) { return calcprog::Integer(value, w); }

// A real rounded to d decimals, right-aligned in w characters (Fw.d);
// with d = 0 the number ends in a point ("-1.", " 1.").
inline std::string FieldF(float value, int w, int d) { return calcprog::Fixed(value, w, d, kFieldStyle); }

}  // namespace forces
