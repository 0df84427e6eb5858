// The in-process headless runner for tests.
#include "support/headless_run.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host.h"
#include "shell/units.h"

namespace test_support {

namespace {

// Thrown by the script end handler; only tests ever throw it.
struct ScriptEnded {};

// A used-up script ends a run once; with the host started afresh (on no
// script) the next poll outside a runner ends again, and so throws again.
void end_run() {
    platform::host_unit_reset();
    throw ScriptEnded{};
}

// In the test binaries a script that runs out never ends the process: a test
// that polls outside run_headless then fails with this exception instead of
// passing by an early exit code 0.
const bool end_handler_installed = [] {
    platform::set_script_end_handler(end_run);
    return true;
}();

}  // namespace

void keep_going() {}

void start_headless_polling() {
    reset_platform();
    std::string error;
    EXPECT_TRUE(platform::headless_start("", error)) << error;
    platform::set_script_end_handler(keep_going);
}

void reset_platform() {
    platform::host_unit_reset();
    // A quiet end set for one test must not make a later test's stray poll pass.
    platform::set_script_end_handler(end_run);
    (void)end_handler_installed;
    shell::reset_platform_units();
}

bool run_headless(const std::string& script, const std::function<void()>& program) {
    reset_platform();
    std::string error;
    bool parsed = platform::headless_start(script, error);
    EXPECT_TRUE(parsed) << error;
    if (!parsed) return false;
    try {
        program();
    } catch (const ScriptEnded&) {
        return true;
    }
    return false;
}

}  // namespace test_support

namespace {

// A test binary started by hand behaves as under CTest: headless unless the
// environment says otherwise, so no test opens a window by accident.
const bool headless_by_default = [] {
    setenv("LAYERPLOT_BACKEND", "headless", 0);
    return true;
}();

}  // namespace
