// Entry point of both programs; everything else lives in the shell.
#include "shell/program.h"

int main(int argc, char** argv) { return shell::program_main(argc, argv); }
