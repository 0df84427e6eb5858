// Runs code in-process under the headless backend from a script, the way
// the real program runs from LAYERPLOT_SCRIPT: the script's end is turned
// into a test-only exception that ends the run here.
#pragma once

#include <functional>
#include <string>

namespace test_support {

// Resets the platform's input units, starts the headless backend with the
// script and calls program until the script is used up (true) or program
// returns by itself (false). A script that does not parse fails the test.
bool run_headless(const std::string& script, const std::function<void()>& program);

// Starts the headless backend with an empty script whose end does nothing,
// for tests that poll keys or the pointer without a script; call
// reset_platform afterwards.
void start_headless_polling();

// The host and the shell's platform units (shell::reset_platform_units) to
// their start; the script's end throws again.
void reset_platform();

}  // namespace test_support
