// The process-wide arithmetic fault code: 200 division by zero, 205
// overflow, 207 invalid operation, 0 none. The Real48 operations record into
// it; in the x87 build the host's floating-point exception flags are folded
// in when it is consulted.
#pragma once

namespace platform {

// Records a fault code; the first fault since the last consultation is kept.
void record_math_fault(int code);

// Returns the fault recorded since the last consultation (0 for none) and
// clears it. In the x87 build a raised host flag gives its code (division by
// zero 200, overflow 205, invalid 207) and all host flags are cleared.
int consult_math_fault();

// Forgets any recorded fault and clears the host's exception flags.
void clear_math_fault();

// Makes the computation of `value` complete before whatever follows (a
// consultation above all): the compiler may neither drop the operation nor
// move it past this point, so its host flags are raised in time.
template <class T>
inline void math_fence(const T& value) {
    asm volatile("" : : "m"(value) : "memory");
}

}  // namespace platform
