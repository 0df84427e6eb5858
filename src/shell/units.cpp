// One reset of every unit in start-up order, and the start of a run that the
// program, its batch forms and the tests share.
#include "shell/units.h"

#include "commands/domain_editor.h"
#include "commands/graph_commands.h"
#include "commands/label_mover.h"
#include "commands/layer_editor.h"
#include "commands/playback.h"
#include "commands/point_picker.h"
#include "commands/recording.h"
#include "commands/live_view.h"
#include "commands/view_control.h"
#include "document/graph_document.h"
#include "expr/algebra.h"
#include "expr/faults.h"
#include "files/animation_file.h"
#include "files/file_chooser.h"
#include "files/image_export.h"
#include "files/screen_copy.h"
#include "layers/layer_chain.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/math_fault.h"
#include "platform/mouse.h"
#include "platform/picture_device.h"
#include "platform/printer.h"
#include "platform/run_error.h"
#include "platform/sound.h"
#include "render/colour_ramp.h"
#include "render/frame_loop.h"
#include "render/vector_drawer.h"
#include "render/view.h"
#include "render/view_step.h"
#include "shell/batch.h"
#include "shell/commands.h"
#include "shell/error_recovery.h"
#include "shell/menu_bar.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "ui/form.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/message_policy.h"
#include "ui/pointer.h"
#include "ui/screen_helpers.h"
#include "ui/screen_metrics.h"

namespace shell {

// The graphics library is left alone: opening graphics starts it afresh, and
// a test may have set how detection or opening is to go.
void reset_platform_units() {
    platform::console_unit_reset();
    // No fault may reach a callback left by an earlier run; run_program installs the callback
    // again once graphics are open.
    platform::set_fault_callback(nullptr);
    platform::keyboard_unit_reset();
    platform::mouse_unit_reset();
    platform::sound_unit_reset();
    platform::heap_unit_reset();
    platform::dos_unit_reset();
    platform::printer_unit_reset();
    platform::picture_device_reset();
    platform::clear_math_fault();
}

namespace {

void reset_ui_units() {
    ui::reset_screen_metrics();
    ui::reset_pointer_state();
    ui::reset_line_editor();
    ui::reset_message_boxes();
    ui::reset_message_policy();
    ui::form_reset();
}

void reset_model_units() {
    expr::reset_algebra_state();
    expr::reset_expr_faults();
    // Assigning a fresh object puts each member back to its default, so a field added to the
    // struct needs no line here.
    document::graph = document::GraphDocument{};
    document::layer_selection = document::LayerSelection{};
    layers::layer_chain_reset();
}

void reset_picture_units() {
    render::view_unit_reset();
    render::view_step_reset();
    render::frame_loop_reset();
    render::colour_ramp_reset();
    render::vector_drawer = render::VectorDrawerState{};
    files::reset_file_chooser();
    files::reset_animation_file();
    files::reset_screen_copy();
    files::reset_gif_export();
    commands::view_control_reset();
    commands::live_view_reset();
    commands::pick_reset();
    commands::label_mover_reset();
    commands::layer_editor_reset();
    commands::domain_editor_reset();
    commands::reset_recording();
    commands::reset_playback();
    commands::graph_commands_reset();
}

// Only signals the shortage; the caller still has to cope with the missing block, as show_menu
// does when it tests under.image.
void heap_error() { ui::beep(); }

void start_document() {
    // Must come first, as the assignments below lay the start values over the reset graph. Reset..
    // calls reset_graph directly and does not pass through here.
    document::reset_graph();
    document::graph.arrow_style = 0;
    document::graph.normalize_vectors = true;
    document::graph.vector_scale = 1.0;
    document::graph.title = BANNER;
}

// Everything from the open screen to the title on the bottom line.
void after_graphics() {
    // Must be settled before menu_layout, which takes 16 rows with the print item and 15 without.
    // At line height 8 that makes the bar (8 + 4) * 17 = 204 or (8 + 4) * 16 = 192 pixels high.
    startup.print_item_shown =
        ui::screen.display_class != ui::CLASS_CGA_LOW && ui::screen.display_class != ui::CLASS_CGA_HIGH;
    // getmaxx and getmaxy are the last column and row, not counts: a 640 by 480 screen gives 0, 0,
    // 639, 479.
    document::graph.frame_area = {0, 0, static_cast<std::int16_t>(platform::getmaxx()),
                                  static_cast<std::int16_t>(platform::getmaxy())};
    ui::screen.edit_colour = static_cast<std::int16_t>(platform::getmaxcolor());
    // Only an explicit NOMOUSE as the last pointer word refuses the pointer; with no such word
    // pointer_option_given is false. Set ahead of init_pointer so that the refusal is known there.
    ui::pointer.pointer_refused = startup.pointer_option_given && !startup.pointer_wanted;
    ui::init_pointer();
    // Needs the open mode and the metrics of graphics_setup: with getmaxx 639 and character width
    // 8 the bar is 112 wide and its left edge is 639 - 112 - 8 = 519.
    menu_layout();
    clear_form();
    start_document();
    menu.printing = false;
    setup_projection();
    menu.menu_shown = true;
    platform::setcolor(1);
    ui::bottom_line(document::graph.title, platform::getmaxy());
    // Follows the start values, so that they are not taken for a user's change when Reset.. or
    // Quit asks changes_settled.
    commands::mark_graph_unchanged();
}

}  // namespace

void reset_all_units() {
    reset_platform_units();
    reset_ui_units();
    reset_model_units();
    reset_picture_units();
    reset_menu_state();
    reset_startup_state();
    // Without this a second run in the same process would find the exit already done, and
    // exit_handler would return at once.
    reset_exit_state();
    reset_recovery();
    reset_batch_state();
    // Holds until graphics_setup picks a colour from the range of the opened mode.
    platform::set_console_text_colour(13);
}

void start_units() {
    // Has to precede parse_command_line, whose results go into startup and ui::screen, both reset
    // here.
    reset_all_units();
    platform::set_exit_handler(exit_handler);
    platform::set_graph_writer(commands::write_graph_copy);
    platform::set_heap_error_handler(heap_error);
    // Recorded after the reset of startup; exit_handler changes back to this directory at the end.
    startup.start_directory = platform::current_directory();
}

bool open_graphics(int display_class) {
    // A class other than CLASS_DETECT is marked as forced, or graphics_setup would put it back to
    // CLASS_DETECT and run detection. CLASS_DETECT itself leaves display_forced as it was.
    if (display_class != ui::CLASS_DETECT) {
        startup.display_forced = true;
        ui::screen.display_class = static_cast<std::uint8_t>(display_class);
    }
    if (!graphics_setup()) return false;
    after_graphics();
    return true;
}

}  // namespace shell
