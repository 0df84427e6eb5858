// The command table and the calls out of the menu cycle. To wire a command,
// put its unit's function in the table; to wire a call, put the call in its
// body.
#include "shell/commands.h"

#include "commands/domain_editor.h"
#include "commands/fault_messages.h"
#include "commands/graph_commands.h"
#include "commands/label_mover.h"
#include "commands/layer_editor.h"
#include "commands/picture_shift.h"
#include "commands/playback.h"
#include "commands/recording.h"
#include "commands/point_picker.h"
#include "commands/settings_dialogs.h"
#include "commands/title_editor.h"
#include "commands/view_control.h"
#include "commands/view_drag.h"
#include "document/graph_document.h"
#include "files/animation_file.h"
#include "files/file_chooser.h"
#include "files/graph_file.h"
#include "commands/print_command.h"
#include "files/screen_copy.h"
#include "layers/operators.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "render/frame_loop.h"
#include "render/view.h"
#include "render/view_step.h"
#include "shell/menu_bar.h"
#include "shell/startup.h"
#include "ui/form.h"
#include "ui/screen_metrics.h"

namespace shell {
namespace {

// "Load..": a graph that was read is drawn at once.
void load_command() {
    bool opened = false;
    commands::load_graph(opened);
    if (opened) draw_loaded_graph();
}

// "Playback" draws on the hidden page when the command line asked for SWAP.
void playback_command() { commands::play_animation(startup.page_flipping); }

const render::FrameHook RECORDING_HOOK = {commands::begin_recording, commands::record_frame, commands::end_recording};

// The layer editor's change of display class: graphics closed and opened
// again in the class from the start-up directory, where the driver files are.
void reopen_graphics(int display_class) {
    startup.display_forced = true;
    ui::screen.display_class = static_cast<std::uint8_t>(display_class);
    platform::change_directory(startup.start_directory);
    platform::closegraph();
    graphics_setup();
}

void layer_editor_command() { commands::layer_editor(reopen_graphics); }

// Rows in menu order; 15 is the print row and becomes Quit in the menu
// without "priNt" (the menu bar maps that).
const Command COMMAND_TABLE[] = {
    {1, Framing::Draw, nullptr},
    {2, Framing::Animate, commands::select_frame_area},
    {3, Framing::View, commands::view_control},
    {4, Framing::HideAround, commands::shift_picture},
    {5, Framing::Plain, commands::edit_title},
    {6, Framing::DomainEditor, commands::domain_editor},
    {7, Framing::LayerEditor, layer_editor_command},
    {8, Framing::Plain, commands::options_dialog},
    {9, Framing::Redraw, commands::time_dialog},
    {10, Framing::Redraw, commands::vectors_dialog},
    {11, Framing::Redraw, commands::save_graph},
    {12, Framing::Redraw, load_command},
    {13, Framing::HideAround, playback_command},
    {14, Framing::Reset, nullptr},
    {15, Framing::Print, nullptr},
    {16, Framing::Quit, nullptr},
    {COMMAND_PRINT_ANYWAY, Framing::Print, nullptr},
};

}  // namespace

const Command* find_command(int number) {
    for (const Command& command : COMMAND_TABLE)
        if (command.number == number) return &command;
    return nullptr;
}

// Every picture derives the operator layers afresh from their operands, so
// that no layer is drawn from a formula its operand no longer has.
void run_frame_loop(bool animating) {
    layers::rebuild_operator_layers();
    commands::tell_expr_faults();
    render::draw_frames(animating);
}

void draw_loaded_graph() {
    run_frame_loop(false);
    ui::report_screen_changed();
}

void open_file_command(const std::string& path) {
    bool opened = false;
    commands::open_graph_file(path, opened);
    if (opened) draw_loaded_graph();
}

// A print to PDF draws the screen's picture, at the screen's scale.
void setup_projection() {
    const int kind = platform::printer_settings.printer_kind;
    render::projection_setup(menu.printing && kind != platform::PDF_FILE, kind);
}

bool ask_print() { return commands::print_menu(); }

void begin_print_picture() { commands::begin_print_picture(); }

void print_picture() { commands::print_screen(); }

int label_under_pointer() { return commands::label_at_pointer(); }

void drag_label_of(int layer) { commands::drag_label(layer); }

void move_labels_with_keys() { commands::move_labels_by_keys(); }

namespace {

constexpr commands::LiveTarget AT_MENU = {nullptr, true};

void view_is_final_view() {
    document::graph.final_view = document::graph.view_matrix;
    document::graph.final_zoom = document::graph.view_zoom;
}

}  // namespace

bool turn_view_by_drag() {
    commands::live_view_begin();
    if (!commands::drag_view(AT_MENU)) return false;
    view_is_final_view();
    return true;
}

void zoom_view_by_wheel(int notches) {
    commands::live_view_begin();
    commands::zoom_by_wheel(notches);
    commands::live_view_changed(AT_MENU);
    commands::live_view_finish(AT_MENU);
    view_is_final_view();
}

void set_menu_backdrop(void (*backdrop)()) { commands::set_live_backdrop(backdrop); }

void save_whole_screen() { files::save_screen(); }

void restore_whole_screen() { files::restore_screen(); }

void attach_recording() { render::set_frame_hook(RECORDING_HOOK); }

void clear_form() { ui::clear_form(); }

}  // namespace shell
