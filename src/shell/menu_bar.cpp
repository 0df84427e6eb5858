// The menu bar and the menu cycle: follows the pointer over the rows, takes
// arrows, Enter, Space and the key letters, and runs the chosen command
// through the command table with the bar hidden or restored as it needs.
#include "shell/menu_bar.h"

#include "commands/graph_commands.h"
#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/host.h"
#include "shell/commands.h"
#include "shell/startup.h"
#include "ui/list_rows.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/screen_helpers.h"
#include "ui/screen_metrics.h"

namespace shell {

MenuState menu;

namespace {

struct MenuRow {
    const char* text;
    char key;  // the capital letter inside the text
    std::int16_t command;
};

// Rows in order; the print row is left out in the two-colour and
// low-resolution CGA modes, and Quit then takes row and command 15.
constexpr MenuRow MENU_ROWS[] = {
    {"Draw", 'D', 1},      {"Animate", 'A', 2},  {"View..", 'V', 3},    {"sHift..", 'H', 4},
    {"Title..", 'T', 5},   {"doMain..", 'M', 6}, {"laYers..", 'Y', 7},  {"Options..", 'O', 8},
    {"tIme..", 'I', 9},    {"veCtors..", 'C', 10}, {"Save..", 'S', 11}, {"Load..", 'L', 12},
    {"Playback", 'P', 13}, {"Reset..", 'R', 14}, {"priNt", 'N', 15},    {"Quit", 'Q', 16},
};
constexpr int PRINT_ROW = 15;

// The row shown at position n (1-based) of the bar.
const MenuRow& row_at(int n) {
    if (!startup.print_item_shown && n >= PRINT_ROW) return MENU_ROWS[PRINT_ROW];  // Quit
    return MENU_ROWS[n - 1];
}

bool is_row(int n) { return n >= 1 && n <= menu.menu_item_count; }

// The command a key letter makes current, or 0.
int command_of_letter(std::uint8_t character) {
    const char upper = (character >= 'a' && character <= 'z') ? static_cast<char>(character - 32) : static_cast<char>(character);
    for (int n = 1; n <= menu.menu_item_count; ++n)
        if (row_at(n).key == upper) return n;
    if (upper == 'N') return COMMAND_PRINT_ANYWAY;
    return 0;
}

void release_image() {
    ui::release_area(menu.under);
}

void mark_current(bool on) {
    if (menu.menu_shown && is_row(menu.current_row)) ui::mark_row(menu.current_row, on);
}

// What the commands' framings share within one cycle.
struct Cycle {
    bool leave = false;
    bool draw = false;
    bool animate = false;  // the drawing after the cycle is an animation
    bool* quit_requested = nullptr;
};

void hide_menu_around(void (*action)()) {
    const bool was_shown = menu.menu_shown;
    if (was_shown) toggle_menu();
    action();
    if (was_shown) toggle_menu();
}

// Forgets earlier changes: what the command now run does to the screen under
// the menu bar decides how the menu comes back.
void watch_screen_under_menu() { ui::take_screen_changed(); }

void bring_menu_back() {
    if (ui::take_screen_changed()) {
        menu.menu_shown = true;
        show_menu();
    } else {
        mark_current(true);
    }
}

bool answered_yes(const std::string& answer) { return answer == "y" || answer == "Y"; }

void clear_whole_screen() { ui::clear_screen(); }

// Reset.. and Quit first settle a changed graph: saved, dropped, or the
// command given up.
void reset_command() {
    if (!commands::changes_settled()) return;
    std::string answer;
    ui::ask_box(false, answer, "Kill this graph?", "Are you sure? (y/n)", true);
    if (!answered_yes(answer)) return;
    document::reset_graph();
    commands::mark_graph_unchanged();
    hide_menu_around(clear_whole_screen);
}

void quit_command(Cycle& cycle) {
    cycle.leave = true;
    if (!commands::changes_settled()) return;
    std::string answer;
    ui::ask_box(false, answer, "Quit. Are you sure?", "(y/n)", true);
    if (answered_yes(answer)) *cycle.quit_requested = true;
}

void print_command(int number, Cycle& cycle) {
    if (!startup.print_item_shown && number != COMMAND_PRINT_ANYWAY) {
        quit_command(cycle);
        return;
    }
    if (ask_print()) {
        cycle.leave = true;
        cycle.draw = true;
        menu.printing = true;
    }
}

void view_command(const Command& command) {
    watch_screen_under_menu();
    mark_current(false);
    command.action();
    document::graph.final_view = document::graph.view_matrix;
    document::graph.final_zoom = document::graph.view_zoom;
    bring_menu_back();
}

void editor_command(const Command& command) {
    watch_screen_under_menu();
    mark_current(false);
    save_whole_screen();
    if (command.framing == Framing::DomainEditor) ui::clear_screen();
    command.action();
    if (command.framing == Framing::LayerEditor) restore_whole_screen();
    menu_layout();
    if (command.framing == Framing::DomainEditor) restore_whole_screen();
    platform::setbkcolor(ui::screen.background_colour);
    bring_menu_back();
}

void animate_command(const Command& command, Cycle& cycle) {
    if (document::graph.save_frames_to_disk && command.action != nullptr) hide_menu_around(command.action);
    cycle.animate = true;
    cycle.leave = true;
    cycle.draw = true;
}

// Runs a command; a number without a command does nothing.
void run_command(int number, Cycle& cycle) {
    const Command* command = find_command(number);
    if (command == nullptr) return;
    switch (command->framing) {
        case Framing::Draw: cycle.leave = cycle.draw = true; return;
        case Framing::Animate: animate_command(*command, cycle); return;
        case Framing::Reset: reset_command(); return;
        case Framing::Print: print_command(number, cycle); return;
        case Framing::Quit: quit_command(cycle); return;
        default: break;
    }
    if (command->action == nullptr) return;
    switch (command->framing) {
        case Framing::View: view_command(*command); break;
        case Framing::HideAround: hide_menu_around(command->action); break;
        case Framing::DomainEditor: case Framing::LayerEditor: editor_command(*command); break;
        case Framing::Redraw:
            watch_screen_under_menu();
            command->action();
            bring_menu_back();
            break;
        default: command->action(); break;
    }
}

void make_current(int row) {
    if (row == menu.current_row) return;
    ui::hide_pointer();
    mark_current(false);
    menu.current_row = static_cast<std::int16_t>(row);
    mark_current(true);
    ui::show_pointer();
}

// The pointer lies on the shown bar (on a row or its frame).
bool on_menu_bar() {
    const int x = ui::pointer.pointer_x, y = ui::pointer.pointer_y;
    return menu.menu_shown && x >= menu.left - 1 && x <= menu.left + menu.width + 1 && y >= menu.top &&
           y <= menu.top + menu.height;
}

// Follows the pointer; true when a click on a row asks to run it.
bool follow_pointer() {
    ui::read_pointer();
    int on_row = 0;
    if (menu.menu_shown)
        for (int n = 1; n <= menu.menu_item_count; ++n)
            if (ui::pointer_on_row(n)) on_row = n;
    const bool button = ui::pointer.pointer_buttons != 0;
    if (on_row != 0) {
        make_current(on_row);
        if (!button) return false;
        ui::wait_buttons_up();
        return true;
    }
    if (!button) return false;
    const int label = label_under_pointer();
    if (label != 0) {
        drag_label_of(label);
    } else if (on_menu_bar() || !turn_view_by_drag()) {
        ui::wait_buttons_up();
        toggle_menu();
    }
    return false;
}

void step_row(int delta) {
    int row = menu.current_row + delta;
    if (!is_row(menu.current_row)) row = delta > 0 ? 1 : menu.menu_item_count;
    if (row > menu.menu_item_count) row = 1;
    if (row < 1) row = menu.menu_item_count;
    mark_current(false);
    menu.current_row = static_cast<std::int16_t>(row);
    mark_current(true);
}

void next_background() {
    ui::screen.background_colour = static_cast<std::int16_t>((ui::screen.background_colour + 1) % 16);
    platform::setbkcolor(ui::screen.background_colour);
}

// Any other key than Space and the arrows; true when it asks to run a command.
bool other_key(std::uint8_t character, std::uint16_t scan) {
    mark_current(false);
    bool enter = false;
    const int command = command_of_letter(character);
    if (character == ui::CHAR_ENTER) {
        enter = true;
    } else if (command != 0) {
        menu.current_row = static_cast<std::int16_t>(command);
        enter = true;
    } else if (character == 'B' || character == 'b') {
        next_background();
    } else if (scan == ui::SCAN_TAB) {
        move_labels_with_keys();
    }
    mark_current(true);
    return enter;
}

// Reads a waiting key; true when it asks to run the current command.
bool take_key() {
    if (!ui::key_pressed()) return false;
    std::uint8_t character = 0;
    std::uint16_t scan = 0;
    ui::read_key(character, scan);
    if (character == ui::CHAR_ENTER && !menu.menu_shown) character = ui::CHAR_SPACE;
    if (character == ui::CHAR_SPACE) {
        toggle_menu();
        return false;
    }
    if (character == 0 && scan == ui::SCAN_DOWN) {
        step_row(1);
        return false;
    }
    if (character == 0 && scan == ui::SCAN_UP) {
        step_row(-1);
        return false;
    }
    return other_key(character, scan);
}

// One pass of the cycle: pointer, then keys, then the command asked for.
// A graph file handed to the browser page is opened and drawn as Load.. does.
void cycle_pass(Cycle& cycle) {
    bool enter = false;
    if (ui::pointer.pointer_present) enter = follow_pointer();
    if (!enter) ui::await_input();
    if (int notches = ui::take_wheel(); notches != 0) zoom_view_by_wheel(notches);
    if (take_key()) enter = true;
    std::string requested;
    if (platform::take_open_request(requested)) {
        watch_screen_under_menu();
        open_file_command(requested);
        bring_menu_back();
    }
    if (platform::close_requested()) {
        quit_command(cycle);
    } else if (enter) {
        run_command(menu.current_row, cycle);
    }
    ui::full_viewport();
}

void after_cycle(const Cycle& cycle) {
    ui::hide_pointer();
    release_image();
    if (menu.printing) {
        begin_print_picture();
        setup_projection();
        ui::clear_screen();
    }
    // A graph saved while it was animated animates on its next Draw.
    if (cycle.draw) run_frame_loop(cycle.animate || document::graph.animate_next_draw);
    document::graph.animate_next_draw = false;
    if (menu.printing) {
        menu.printing = false;
        print_picture();
        setup_projection();
    }
    ui::show_pointer();
}

}  // namespace

void reset_menu_state() {
    release_image();
    menu = MenuState{};
}

void menu_layout() {
    const int cw = ui::screen.char_width, lh = ui::screen.line_height;
    menu.menu_item_count = startup.print_item_shown ? 16 : 15;
    menu.width = static_cast<std::int16_t>(cw * 14);
    menu.left = static_cast<std::int16_t>(platform::getmaxx() - menu.width - cw);
    menu.top = static_cast<std::int16_t>(lh);
    menu.height = static_cast<std::int16_t>((lh + 4) * (menu.menu_item_count + 1));
    ui::list_box = {menu.left, menu.top, menu.width, menu.height};
    ui::full_viewport();
}

void draw_menu() {
    ui::hide_pointer();
    ui::frame_box(menu.left - 1, menu.top, menu.left + menu.width + 1, menu.top + menu.height - 1, 0, false);
    for (int n = 1; n <= menu.menu_item_count; ++n) ui::list_row_text(row_at(n).text, n, 1);
    ui::show_pointer();
}

void show_menu() {
    if (!menu.menu_shown) return;
    ui::hide_pointer();
    release_image();
    const int x1 = menu.left - 1, y1 = menu.top, x2 = menu.left + menu.width + 1, y2 = menu.top + menu.height;
    menu.under = ui::save_area(x1, y1, x2, y2);
    if (menu.under.image == nullptr) ui::beep();
    draw_menu();
    mark_current(true);
    ui::show_pointer();
}

void toggle_menu() {
    ui::hide_pointer();
    menu.menu_shown = !menu.menu_shown;
    if (menu.menu_shown) {
        show_menu();
    } else if (menu.under.image != nullptr) {
        ui::full_viewport();
        ui::restore_area(menu.under);
    }
    ui::show_pointer();
}

namespace {

// The bar back over a live picture drawn at the menu or under the view panel.
void menu_over_picture() {
    if (menu.menu_shown) show_menu();
}

}  // namespace

void main_loop(bool& quit_requested) {
    set_menu_backdrop(menu_over_picture);
    menu.printing = false;
    ui::full_viewport();
    menu.current_row = 1;
    show_menu();
    Cycle cycle;
    cycle.quit_requested = &quit_requested;
    while (!cycle.leave) cycle_pass(cycle);
    after_cycle(cycle);
}

}  // namespace shell
