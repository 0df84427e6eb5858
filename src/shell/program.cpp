// Start-up of both programs: the units in their fixed order, the command
// line, graphics, the pointer and the graph document, then menu cycles
// until Quit; every end passes the exit handler. The x87 build first checks
// that long double is the 80-bit extended format it is meant to compute with.
#include "shell/program.h"

#include <limits>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/real.h"
#include "platform/run_error.h"
#include "platform/signals.h"
#include "shell/command_forms.h"
#include "shell/commands.h"
#include "shell/error_recovery.h"
#include "shell/menu_bar.h"
#include "shell/startup.h"
#include "shell/units.h"
#include "ui/screen_metrics.h"

namespace shell {

const char* const BANNER = "LayerPlot - surfaces, fields and flows";

namespace {

struct ExitState {
    bool done = false;
};
ExitState exit_state;

const char* program_name() { return REAL_IS_48 ? "layerplot" : "layerplot87"; }

// --help and --version answer at once, as on any system here; true when one was given.
bool answered_option(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        if (word == "--help") {
            platform::text_write_line(std::string("usage: ") + program_name() +
                                      " [MOUSE|NOMOUSE] [SWAP] [MCGALOW|CGALOW|CGAHIGH|EGA|VGA|HERCULES] [LASER]");
            for (const std::string& line : command_form_usage(program_name())) platform::text_write_line(line);
            return true;
        }
        if (word == "--version") {
            platform::text_write_line(std::string(program_name()) + " 1.0");
            return true;
        }
    }
    return false;
}

// The menu cycles until the user confirms Quit.
void menu_cycles() {
    do {
        startup.quit_requested = false;
        main_loop(startup.quit_requested);
    } while (!startup.quit_requested);
}

}  // namespace

void exit_handler() {
    if (exit_state.done) return;
    exit_state.done = true;
    if (recovery.fatal_code != 0 && platform::framebuffer().open) non_recoverable_screen(recovery.fatal_code);
    platform::change_directory(startup.start_directory);
    platform::restorecrtmode();
    platform::closegraph();
}

void reset_exit_state() { exit_state = ExitState{}; }

int run_program(const std::vector<std::string>& words) {
    start_units();
    attach_recording();
    parse_command_line(words);
    if (!open_graphics(ui::screen.display_class)) {
        exit_handler();
        return 1;
    }
    platform::set_fault_callback(fault_callback);
    const int code = run_main_procedure(menu_cycles);
    recovery.fatal_code = code;
    platform::set_exit_code(code);
    exit_handler();
    return code;
}

int program_main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (answered_option(words)) return 0;
#if defined(LAYERPLOT_REAL87)
    if (std::numeric_limits<long double>::digits != 64) {
        platform::text_write_line("Numeric co-processor required");
        return 255;
    }
#endif
    platform::install_signal_handlers();
    if (is_command_form(words)) return command_form_main(words, program_name());
    std::string error;
    if (!platform::host_start(error)) {
        platform::text_write_line(error);
        return 1;
    }
    return run_program(words);
}

}  // namespace shell
