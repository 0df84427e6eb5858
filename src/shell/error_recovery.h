// Error recovery: the fault callback that lets arithmetic faults pass and
// shows "Error #" for the others, the main procedure's catch of run-time
// errors, and the non-recoverable error screen that offers to save the work.
#pragma once

namespace shell {

struct RecoveryState {
    int fatal_code = 0;  // the run-time error the run is ending on, 0 for none
};

extern RecoveryState recovery;

void reset_recovery();

// True (continue) for the arithmetic codes 200, 205, 206 and 207 (taken
// modulo 256); any other code shows "Error #" with the code and gives false.
bool fault_callback(int code);

// Runs body, turning a run-time error that ends the run into its code: a
// RunError its own, running out of memory 203, any other exception 204
// (shown in the "Error #" box as run_error shows 204).
// Returns 0 when body returns.
int run_main_procedure(void (*body)());

// After a run-time error: the screen that names the code and asks whether to
// save; y or Y opens "Save..". Needs graphics open.
void non_recoverable_screen(int code);

}  // namespace shell
