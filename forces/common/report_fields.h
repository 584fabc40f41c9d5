// Fixed-layout fields of the report files and the console tables:
// blanks, integers right-aligned in w characters, fixed-point numbers
// right-aligned in w characters with d decimals. A value that does not fit
// its field is written as w asterisks, so a wrong number never passes for a
// right one.
#pragma once

#include <cstdint>
#include <string>

namespace forces {

// n blanks (nX).
std::string Blanks(int n);

// An integer right-aligned in w characters (Iw).
std::string FieldI(std::int32_t value, int w);

// A real rounded to d decimals, right-aligned in w characters (Fw.d);
// with d = 0 the number ends in a point ("-1.", " 1.").
std::string FieldF(float value, int w, int d);

}  // namespace forces
