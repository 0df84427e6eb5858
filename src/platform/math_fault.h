// The process-wide arithmetic fault code: 200 division by zero, 205
// overflow, 207 invalid operation, 0 none. The Real48 operations record into
// it; in the x87 build the host's floating-point exception flags are folded
// in when it is consulted.
#pragma once

namespace platform {

// Records a fault code; the first fault since the last consultation is kept.
void record_math_fault(int code);

// Returns the fault recorded since the last consultation (0 for none) and clears it.
int consult_math_fault();

// Forgets any recorded fault and clears the host's exception flags.
void clear_math_fault();

}  // namespace platform
