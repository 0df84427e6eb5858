// The program run from a script, for tests that drive it through its menu.
#include "support/program_run.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "shell/program.h"
#include "support/headless_run.h"
#include "support/open_screen.h"

namespace test_support {

ProgramRun run_program(const std::string& script, const std::vector<std::string>& words) {
    platform::reset_graphics();
    platform::console_unit_reset();
    ProgramRun result;
    result.script_ended = run_headless(script, [&] { result.exit_code = shell::run_program(words); });
    result.screen = visual_page();
    return result;
}

}  // namespace test_support
