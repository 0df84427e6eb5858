// The whole program run in-process from a headless script, as a user runs
// it: what it ended with and the screen it left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct ProgramRun {
    bool script_ended = false;  // false: the program ended by itself
    int exit_code = -1;
    std::vector<std::uint8_t> screen;
};

// Fresh graphics and console, then shell::run_program with words under script.
ProgramRun run_program(const std::string& script, const std::vector<std::string>& words = {});

}  // namespace test_support
