// The fixed layouts in which the console routines show and read numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calclib {

// A signed 16-bit value right-justified in 7 characters.
std::string IntegerField(std::int32_t value);

// The general number field of width `width` with `digits` significant
// digits: magnitudes from 0.1 up to 10^digits in fixed point followed by four
// blanks, others as [sign]0.dddddddE+xx; right-justified.
std::string GeneralField(float value, int width = 15, int digits = 7);

// Reads a real from a general number field: blanks are ignored; fixed or
// exponent form (E or D, or a signed exponent alone). Nothing when the field
// is not a number or its value is beyond single precision.
std::optional<float> ReadGeneralField(std::string_view field);

}  // namespace calclib
