// The program from start to end: the start-up order, the main procedure and
// the exit path. Both return the process exit code.
#pragma once

#include <string>
#include <vector>

namespace shell {

// The whole program for argv: --help and --version, the x87 check, the host
// backend chosen from the environment, then run_program.
int program_main(int argc, char** argv);

// Start-up with these command-line words, the menu cycles until Quit is
// confirmed, and the exit path: 0 after Quit, 1 when graphics cannot open.
// The host backend must have been started.
int run_program(const std::vector<std::string>& words);

// The normal end: the start-up directory current again, graphics closed.
// Runs once however often it is called.
void exit_handler();

// The exit path may run again (for the next run in the same process).
void reset_exit_state();

// The one-line banner that is the first title.
extern const char* const BANNER;

}  // namespace shell
