// Signals of the host: Ctrl+C and SIGTERM ask for the normal end, which the
// next poll carries out; fatal signals end the process at once with one line
// on standard error and exit code 128 + the signal, touching no file.
#pragma once

namespace platform {

// Installs the handlers for SIGINT, SIGTERM and the fatal signals (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT).
void install_signal_handlers();

// The signal that asked for the end (SIGINT or SIGTERM), or 0; cleared by reading.
int take_termination_request();

}  // namespace platform
