// The program from start to end: the start-up order, the main procedure and
// the exit path. Returns the process exit code.
#pragma once

namespace shell {

int program_main(int argc, char** argv);

}  // namespace shell
