// Number text: every number the user sees or types and every number a graph
// file stores passes through these conversions (at most three decimals, no
// exponent, no trailing zeros), and the small helpers on Real of the dialogs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/real.h"

namespace platform {

// The decimal text of x rounded to three decimals, halves away from zero,
// without trailing zeros ("2", "-0.25", "1234.568"; "0" for anything that
// rounds to zero). |x| must be below 2147483.6475: a larger magnitude
// records 207 and gives the largest text of that sign, "2147483.647" or
// "-2147483.647".
std::string real_to_text(Real x);

// Decimal digits with "-" in front of negatives, no padding, no plus sign.
std::string int_to_text(std::int32_t n);

// The number written in text, after leading blanks: optional sign, digits,
// optional "." and digits, optional exponent; nothing may follow. 0 when the
// text is not such a number or its value lies beyond the range of Real.
// A leading "." of the caller's text is changed to "0." in place.
Real text_to_real(std::string& text);

Real real_max(Real a, Real b);  // b when a <= b, else a
Real real_min(Real a, Real b);  // a when a < b, else b
void real_swap(Real& a, Real& b);

}  // namespace platform
