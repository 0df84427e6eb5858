// Start-up of both programs: the units in their fixed order, the command
// line, graphics, the pointer and the graph document, then menu cycles
// until Quit; every end passes the exit handler. The x87 build first checks
// that long double is the 80-bit extended format it is meant to compute with.
#include "shell/program.h"

#include <limits>

#include "document/graph_document.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/host.h"
#include "platform/math_fault.h"
#include "shell/commands.h"
#include "shell/menu_bar.h"
#include "shell/startup.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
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
            return true;
        }
        if (word == "--version") {
            platform::text_write_line(std::string(program_name()) + " 1.0");
            return true;
        }
    }
    return false;
}

void initialise_units() {
    platform::clear_math_fault();
    ui::reset_screen_metrics();
    ui::reset_pointer_state();
    ui::reset_line_editor();
    ui::reset_message_boxes();
    platform::set_console_text_colour(13);
    reset_menu_state();
    reset_startup_state();
    exit_state = ExitState{};
    initialise_later_units();
}

void heap_error() { ui::beep(); }

void start_document() {
    document::reset_graph();
    document::graph.arrow_style = 0;
    document::graph.normalize_vectors = true;
    document::graph.vector_scale = 1.0;
    document::graph.title = BANNER;
}

// Everything from the open screen to the title on the bottom line.
void after_graphics() {
    startup.print_item_shown =
        ui::screen.display_class != ui::CLASS_CGA_LOW && ui::screen.display_class != ui::CLASS_CGA_HIGH;
    document::graph.frame_area = {0, 0, static_cast<std::int16_t>(platform::getmaxx()),
                                  static_cast<std::int16_t>(platform::getmaxy())};
    ui::screen.edit_colour = static_cast<std::int16_t>(platform::getmaxcolor());
    ui::pointer.pointer_refused = startup.pointer_option_given && !startup.pointer_wanted;
    ui::init_pointer();
    menu_layout();
    clear_form();
    start_document();
    menu.printing = false;
    setup_projection();
    menu.menu_shown = true;
    platform::setcolor(1);
    ui::bottom_line(document::graph.title, platform::getmaxy());
}

}  // namespace

void exit_handler() {
    if (exit_state.done) return;
    exit_state.done = true;
    platform::change_directory(startup.start_directory);
    platform::restorecrtmode();
    platform::closegraph();
}

int run_program(const std::vector<std::string>& words) {
    initialise_units();
    platform::set_exit_handler(exit_handler);
    platform::set_heap_error_handler(heap_error);
    startup.start_directory = platform::current_directory();
    parse_command_line(words);
    document::graph.shift_x = 0;
    document::graph.shift_y = 0;
    startup.label_step = 10;
    if (!graphics_setup()) {
        exit_handler();
        return 1;
    }
    after_graphics();
    do {
        startup.quit_requested = false;
        main_loop(startup.quit_requested);
    } while (!startup.quit_requested);
    exit_handler();
    return 0;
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
    std::string error;
    if (!platform::host_start(error)) {
        platform::text_write_line(error);
        return 1;
    }
    return run_program(words);
}

}  // namespace shell
