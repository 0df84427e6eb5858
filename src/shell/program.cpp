// Start-up of both programs: the units in their fixed order, the command
// line, graphics, the pointer and the graph document, then menu cycles
// until Quit; every end passes the exit handler. The x87 build first checks
// that long double is the 80-bit extended format it is meant to compute with.
#include "shell/program.h"

#include <limits>
#include <new>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/host.h"
#include "platform/run_error.h"
#include "platform/signals.h"
#include "shell/batch.h"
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

const char* const USAGE_LINE =
    " [MOUSE|NOMOUSE] [SWAP] [MCGALOW|CGALOW|CGAHIGH|EGA|VGA|HERCULES] [LASER] [GRAPH.VXF]";

const char* const ENVIRONMENT_LINES[] = {
    "Environment:",
    "  LAYERPLOT_BACKEND=headless  run without a window, input from LAYERPLOT_SCRIPT",
    "  LAYERPLOT_SCRIPT=FILE       the keys and clicks of a headless run",
    "  LAYERPLOT_HEAP=BYTES        the memory the program may use (256 MiB)",
    "  LAYERPLOT_FPS=N             animation frames a second at most (30, 0: no limit)",
    "  LAYERPLOT_PRINTER=FILE      where printer output goes (LPT1.PRN)",
};

const char* const EXIT_CODE_LINES[] = {
    "Exit codes of --render, --animate and --play:",
    "  0  the picture or animation is written whole",
    "  1  nothing written (the reason is on standard error)",
    "  3  written, but a message on standard error (such as \"Too complicated\")",
    "     says that the picture is incomplete",
    "  130  ended by Ctrl+C between frames; nothing written",
    "Exit codes of --convert: 0 written, 1 nothing written (the reason on standard error)",
};

int show_help(const std::vector<std::string>&) {
    const std::string program = platform::program_name();
    platform::text_write_line("usage: " + program + USAGE_LINE);
    for (const std::string& line : command_form_usage(program)) platform::text_write_line(line);
    for (const char* line : EXIT_CODE_LINES) platform::text_write_line(line);
    for (const char* line : ENVIRONMENT_LINES) platform::text_write_line(line);
    return 0;
}

int show_version(const std::vector<std::string>&) {
    platform::text_write_line(std::string(platform::program_name()) + " " + LAYERPLOT_VERSION);
    return 0;
}

// The options that answer at once, wherever they stand among the words and
// before anything else runs. The command-line forms have words of their own
// (is_command_form); any other word starting with "--" is refused.
struct OptionForm {
    const char* word;
    int (*run)(const std::vector<std::string>& words);
};

const OptionForm OPTION_FORMS[] = {
    {"--help", show_help},
    {"--version", show_version},
};

// The first row of the table whose word is among the words, or nullptr.
const OptionForm* answering_option(const std::vector<std::string>& words) {
    for (const OptionForm& form : OPTION_FORMS)
        for (const std::string& word : words)
            if (word == form.word) return &form;
    return nullptr;
}

// A word starting with "--" that nothing knows: one line on standard error.
bool refused_option(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        if (word.rfind("--", 0) != 0) continue;
        platform::error_write_line(std::string(platform::program_name()) + ": unknown option " + word +
                                   " (--help lists what there is)");
        return true;
    }
    return false;
}

// After the two lines of a failed start: where no window could be opened,
// how to get one or to run without one.
void explain_display_failure() {
    if (startup.graphics_result != platform::grNotDetected) return;
    if (platform::host_backend() != platform::BackendKind::sdl) return;
    platform::text_write_line("No window could be opened: set DISPLAY to a running display, "
                              "or LAYERPLOT_BACKEND=headless to run without one");
}

// A graph named on the command line is loaded and drawn before the first
// menu cycle, as Load.. does; one that cannot be loaded is one line on the
// screen and standard error, and the program starts with the new graph.
void open_start_graph() {
    if (startup.graph_file.empty()) return;
    std::string error;
    if (load_named_graph(startup.graph_file, error))
        draw_loaded_graph();
    else
        platform::text_write_line(error);
}

// The graph of the command line, then the menu cycles until the user
// confirms Quit.
void menu_cycles() {
    open_start_graph();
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

namespace {

int start_and_run(const std::vector<std::string>& words) {
    if (const OptionForm* option = answering_option(words)) return option->run(words);
    const bool command_form = is_command_form(words);
    if (!command_form && refused_option(words)) return 2;
    std::string error;
    if (!platform::check_environment(error)) {
        platform::error_write_line(std::string(platform::program_name()) + ": " + error);
        return 2;
    }
#if defined(LAYERPLOT_REAL87)
    if (std::numeric_limits<long double>::digits != 64) {
        platform::text_write_line("Numeric co-processor required");
        return 255;
    }
#endif
    platform::install_signal_handlers();
    if (command_form) return command_form_main(words, platform::program_name());
    if (!platform::host_start(error)) {
        platform::text_write_line(error);
        return 1;
    }
    const int code = run_program(words);
    if (code != 0) explain_display_failure();
    return code;
}

// Memory ran out before the main procedure catches run-time errors.
int no_memory_to_start() {
    platform::write_no_memory_to_start();
    exit_handler();
    return 203;
}

}  // namespace

// Memory that runs out before the main procedure takes over ends the run
// through the exit path with the run-time error's code, not an abort.
int program_main(int argc, char** argv) {
    if (!platform::room_to_start()) return no_memory_to_start();
    try {
        return start_and_run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        return no_memory_to_start();
    }
}

}  // namespace shell
