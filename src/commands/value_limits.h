// The limits a typed value must keep to be stored as it was typed: whole
// counts fit a 16-bit count, and a step must not be written as "0".
#pragma once

#include "platform/real.h"

namespace commands {

inline constexpr int LARGEST_WHOLE = 32767;

// True, after "Error:" / "Largest value is 32767", when value is above it.
bool refuse_above_largest(Real value);

// True, after "Error:" / "Smallest step is 0.001", when step is above 0 but
// its text (the one a graph file stores) is "0".
bool refuse_tiny_step(Real step);

}  // namespace commands
