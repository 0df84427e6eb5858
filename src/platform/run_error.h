// Run-time errors with the run time's codes: 200 division by zero, 201 range,
// 202 stack, 203 heap, 204 invalid state, 205..207 floating point, below 200
// input/output. The arithmetic codes are recorded for the evaluator and
// execution goes on; the others end the run through the main procedure.
#pragma once

namespace platform {

// What the main procedure catches: the code of a run-time error that ends the run.
struct RunError {
    int code;
};

// Raises run-time error code. 202, 203 and 208 or above end the run at once;
// every other code is recorded as the math fault and the fault callback says
// whether execution continues (no callback: it continues). Returns only when
// it continues.
void run_error(int code);

// Writes "NAME: not enough memory to start (run-time error 203)" on
// standard error without allocating anything.
void write_no_memory_to_start();

// The callback run_error asks (the shell's fault_callback); null for none.
void set_fault_callback(bool (*callback)(int code));

}  // namespace platform
