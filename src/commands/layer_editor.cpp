// The layer editor's key and pointer loop: the focus moves between the
// panel's fields, typed texts are compiled or converted as they are left,
// and the list switches, adds and deletes layers.
#include "commands/layer_editor.h"

#include "commands/fault_messages.h"
#include "commands/layer_panel.h"
#include "commands/value_limits.h"
#include "document/graph_document.h"
#include "expr/compiler.h"
#include "layers/operators.h"
#include "platform/graphics.h"
#include "platform/number_text.h"
#include "ui/line_editor.h"
#include "ui/list_rows.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/screen_helpers.h"
#include "ui/screen_metrics.h"

namespace commands {

LayerEditorState layer_editor_state;

namespace {

using document::graph;

LayerEditorState& st = layer_editor_state;

constexpr EditorColours MANY_COLOURS = {4, 15, 14, 1, 14, 1, 15, 7, 2};
constexpr EditorColours FEW_COLOURS = {1, 1, 1, 0, 1, 1, 1, 1, 4};

constexpr std::uint16_t SCAN_F7 = ui::SCAN_F1 + 6, SCAN_F8 = ui::SCAN_F1 + 7, SCAN_F9 = ui::SCAN_F1 + 8;

int current() { return document::layer_selection.current_layer; }
document::Layer& shown_layer() { return graph.layers[current()]; }

// What one pass of the loop acts on: a key, or a click turned into one.
struct Pass {
    std::uint8_t character = 0;
    std::uint16_t scan = 0;
    bool clicked = false;
    bool leave = false;
};

void load_choices() {
    const document::Layer& layer = shown_layer();
    st.operator_button = static_cast<std::int16_t>(layer.op + BUTTON_FUNC);
    st.kind_button = layer.is_surface ? BUTTON_SURFACE : BUTTON_VECTOR;
    st.shown_button = static_cast<std::int16_t>(BUTTON_HIDE + (layer.shown ? 1 : 0));
    st.flow_texts = {platform::real_to_text(layer.flow_increment), platform::int_to_text(layer.flow_iterations)};
}

void store_choices() {
    document::Layer& layer = shown_layer();
    layer.op = static_cast<std::uint8_t>(st.operator_button - BUTTON_FUNC);
    layer.is_surface = st.kind_button == BUTTON_SURFACE;
    layer.shown = st.shown_button != BUTTON_HIDE;
}

void refresh() {
    draw_panel();
    show_focus();
}

void redraw_all() {
    draw_surround();
    draw_layer_list();
    st.hovered_row = static_cast<std::int16_t>(current());
    ui::mark_row(current(), true);
    refresh();
}

void show_layer(int n) {
    if (n < 1 || n > graph.layer_count || n == current()) return;
    store_choices();
    ui::mark_row(st.hovered_row, false);
    document::layer_selection.current_layer = static_cast<std::int16_t>(n);
    load_choices();
    st.hovered_row = static_cast<std::int16_t>(n);
    ui::mark_row(n, true);
    refresh();
}

void mark_hovered(int row) {
    if (row == st.hovered_row) return;
    ui::mark_row(st.hovered_row, false);
    st.hovered_row = static_cast<std::int16_t>(row);
    ui::mark_row(row, true);
}

void mark_row_under_pointer() {
    if (!ui::pointer.pointer_present || !pointer_in_list()) return;
    for (int n = 1; n <= list_row_count(); ++n)
        if (ui::pointer_on_row(n)) mark_hovered(n);
}

// Waits for a key (true) or a button (false); the row under the pointer is
// marked meanwhile. A key that comes while the program waits is read once
// the row under the pointer is marked; the answer is not asked for again, so
// a script's next line never comes before the key is read.
bool wait_for_input() {
    for (;;) {
        if (ui::key_pressed()) return true;
        ui::await_input();
        if (ui::pointer_button_down()) return false;
        mark_row_under_pointer();
    }
}

// ---- Accepting typed texts --------------------------------------------------

// A flow value must be above 0, an increment one a graph file does not
// store as 0, a count no more than the largest; false after the error box.
bool accept_flow(int field, std::string& text) {
    const Real value = platform::text_to_real(text);
    if (!(value > Real(0))) {
        ui::error_box("Error:", "Ilegal value.");
        return false;
    }
    document::Layer& layer = shown_layer();
    if (field == FIELD_FLOW_INCREMENT) {
        if (refuse_tiny_step(value)) return false;
        layer.flow_increment = value;
    } else {
        if (refuse_above_largest(value)) return false;
        layer.flow_iterations = static_cast<std::int16_t>(real_trunc(value));
    }
    st.flow_texts[field - FIELD_FLOW_INCREMENT] = text;
    return true;
}

// Stores the text of an expression and compiles it; false after the syntax
// error box, with the cursor column on the fault.
bool accept_expression(int field, const std::string& text) {
    const int k = field - FIELD_EXPR1 + 1;
    const int fault = expr::set_expression(shown_layer().expr[k], text);
    tell_expr_faults();
    if (fault <= 0) return true;
    ui::error_box("Error:", k == 1 ? "Syntax error in function" : "   Syntax error in function");
    st.cursor_column = static_cast<std::int16_t>(fault);
    return false;
}

bool accept_text(int field, std::string& text) {
    if (field == FIELD_NAME) {
        shown_layer().name = text;
        draw_list_row(current());
        ui::mark_row(current(), true);
        return true;
    }
    if (field == FIELD_FLOW_INCREMENT || field == FIELD_FLOW_ITERATIONS) {
        st.cursor_column = 1;
        return accept_flow(field, text);
    }
    return accept_expression(field, text);
}

std::string text_of(int field) {
    const document::Layer& layer = shown_layer();
    if (field == FIELD_NAME) return layer.name;
    if (field == FIELD_FLOW_INCREMENT || field == FIELD_FLOW_ITERATIONS) return st.flow_texts[field - FIELD_FLOW_INCREMENT];
    return layer.expr[field - FIELD_EXPR1 + 1].text;
}

// Edits the focused text field from the key of the pass until its text is
// accepted; the pass then goes on with the key that ended the editing. The
// text starts marked; a refused one is edited again unmarked, from its
// fault. A refused text waits for the buttons to come up, so a held click
// cannot bring the box back again and again.
void edit_text_field(Pass& pass) {
    const int field = st.current_field;
    std::string text = text_of(field);
    for (bool marked = true;; marked = false) {
        int x = 0, y = 0, width = 0;
        text_strip(field, x, y, width);
        platform::setcolor(st.colours.edit);
        ui::show_field(x, y, width, text, st.cursor_column, marked);
        ui::edit_line(text, pass.scan, pass.character, pass.clicked, st.cursor_column, marked);
        ui::full_viewport();
        st.cursor_column = 1;
        if (accept_text(field, text)) break;
        ui::wait_buttons_up();
        pass.scan = 0;
        pass.character = 0;
    }
    st.cursor_column = 1;
}

// ---- Keys -------------------------------------------------------------------

void set_operand(char digit) {
    const int value = digit - '0';
    if (value >= current()) {
        ui::error_box("Error:", "Illegal Value");
        return;
    }
    document::Layer& layer = shown_layer();
    std::int16_t& operand = st.current_field == FIELD_BASE ? layer.base
                            : st.current_field == FIELD_OPR1 ? layer.opr1
                                                              : layer.opr2;
    operand = static_cast<std::int16_t>(value);
}

void step_choice(int direction) {
    const int field = st.current_field;
    if (!is_radio_field(field)) return;
    if (field == FIELD_OPERATOR && current() == 1) return;
    std::int16_t& choice = field == FIELD_OPERATOR ? st.operator_button
                           : field == FIELD_KIND ? st.kind_button
                                                 : st.shown_button;
    const int first = first_button(field), count = last_button(field) - first + 1;
    choice = static_cast<std::int16_t>(first + (choice - first + direction + count) % count);
}

void move_focus(int direction) {
    store_choices();
    st.current_field = static_cast<std::int16_t>((st.current_field - 1 + direction + FIELD_COUNT) % FIELD_COUNT + 1);
}

void after_table_change() {
    load_choices();
    redraw_all();
}

// F9: a copy of the current layer after it, its label two text lines lower.
void insert_layer_key() {
    if (!document::insert_layer(2 * ui::screen.line_height)) ui::error_box("Error:", " Cannot Copy");
}

// F10: the current layer goes once the user has said yes; the only layer stays.
void delete_layer_key() {
    if (graph.layer_count <= 1) {
        ui::error_box("Error:", " Cannot Delete ");
        return;
    }
    std::string answer;
    ui::ask_box(false, answer, "Delete this layer?", "(y/n)", true);
    if (answer == "y" || answer == "Y") document::delete_layer();
}

void scan_key(std::uint16_t scan) {
    if (scan == ui::SCAN_TAB || scan == ui::SCAN_DOWN) move_focus(1);
    else if (scan == ui::SCAN_UP) move_focus(-1);
    else if (scan == ui::SCAN_LEFT) step_choice(-1);
    else if (scan == ui::SCAN_RIGHT) step_choice(1);
    else if (scan >= ui::SCAN_F1 && scan <= SCAN_F7) show_layer(scan - ui::SCAN_F1 + 1);
    else if (scan == SCAN_F8) {
        store_choices();
        layers::rebuild_operator_layers();
        tell_expr_faults();
        load_choices();
    } else if (scan == SCAN_F9) {
        store_choices();
        insert_layer_key();
        after_table_change();
    } else if (scan == ui::SCAN_F10) {
        store_choices();
        delete_layer_key();
        after_table_change();
    }
}

void step_colour() {
    document::Layer& layer = shown_layer();
    layer.color = static_cast<std::int16_t>(layer.color + 1 > st.highest_colour ? 1 : layer.color + 1);
    draw_list_row(current());
    ui::mark_row(st.hovered_row, true);
}

void character_key(std::uint8_t character) {
    if (character == 'B' || character == 'b') {
        ui::screen.background_colour = static_cast<std::int16_t>((ui::screen.background_colour + 1) % 16);
        platform::setbkcolor(ui::screen.background_colour);
    } else if (character == ui::CHAR_ENTER || character == ui::CHAR_SPACE) {
        if (st.current_field == FIELD_COLOUR) step_colour();
        if (st.current_field == FIELD_OPERATOR) {
            store_choices();
            layers::build_operator_layer(current());
            tell_expr_faults();
        }
    }
}

// ---- Pointer ----------------------------------------------------------------

void click_button(int b, Pass& pass) {
    const int field = field_of_button(b);
    if (field == FIELD_OPERATOR && current() == 1) {
        ui::beep();
        return;
    }
    if (field != st.current_field) store_choices();
    st.current_field = static_cast<std::int16_t>(field);
    if (field == FIELD_OPERATOR) st.operator_button = static_cast<std::int16_t>(b);
    if (field == FIELD_KIND) st.kind_button = static_cast<std::int16_t>(b);
    if (field == FIELD_SHOWN) st.shown_button = static_cast<std::int16_t>(b);
    if (!is_text_field(field)) pass.character = ui::CHAR_SPACE;
}

void click_list(Pass& pass) {
    const int layers_shown = graph.layer_count;
    for (int n = 1; n <= list_row_count(); ++n) {
        if (!ui::pointer_on_row(n)) continue;
        if (n <= layers_shown) show_layer(n);
        if (n == layers_shown + 2) pass.scan = SCAN_F8;
        if (n == layers_shown + 3) pass.scan = SCAN_F9;
        if (n == layers_shown + 4) pass.scan = ui::SCAN_F10;
        if (n == layers_shown + 5) pass.character = ui::CHAR_ESC;
        return;
    }
}

void click(Pass& pass) {
    const int b = button_at(ui::pointer.pointer_x, ui::pointer.pointer_y);
    if (b != 0) click_button(b, pass);
    else if (pointer_in_list()) click_list(pass);
    else pass.leave = true;
    ui::wait_buttons_up();
}

Pass next_pass() {
    Pass pass;
    if (wait_for_input()) {
        ui::read_key(pass.character, pass.scan);
        const bool pad_arrow = (pass.character == '2' && pass.scan == ui::SCAN_DOWN) ||
                               (pass.character == '8' && pass.scan == ui::SCAN_UP);
        if (pad_arrow) pass.character = 0;
    } else {
        pass.clicked = true;
        click(pass);
    }
    return pass;
}

// One pass of the loop; false when the user leaves.
bool run_pass() {
    Pass pass = next_pass();
    if (pass.leave) return false;
    const bool keeps_mark = pass.scan == ui::SCAN_UP || pass.scan == ui::SCAN_DOWN || pass.scan == ui::SCAN_ENTER;
    if (!keeps_mark) mark_hovered(current());
    const int field = st.current_field;
    if (field >= FIELD_BASE && field <= FIELD_OPR2 && pass.character >= '0' && pass.character <= '9')
        set_operand(static_cast<char>(pass.character));
    if (is_text_field(field) && pass.character != ui::CHAR_ESC && !pass.clicked) edit_text_field(pass);
    scan_key(pass.scan);
    character_key(pass.character);
    refresh();
    return pass.character != ui::CHAR_ESC;
}

// ---- Entry and leaving ------------------------------------------------------

struct Entry {
    bool substituted = false;
    int display_class = 0, background = 0, edit_colour = 0;
};

Entry enter(ReopenGraphics reopen) {
    if (current() > graph.layer_count) document::layer_selection.current_layer = 1;
    st.highest_colour = static_cast<std::int16_t>(platform::getmaxcolor());
    Entry entry{false, ui::screen.display_class, ui::screen.background_colour, ui::screen.edit_colour};
    if (entry.display_class == ui::CLASS_CGA_LOW && reopen != nullptr) {
        entry.substituted = true;
        st.colour_names = true;
        reopen(ui::CLASS_CGA_HIGH);
        ui::show_pointer();
    }
    const int cls = ui::screen.display_class;
    st.colours = cls == ui::CLASS_EGA || cls == ui::CLASS_VGA ? MANY_COLOURS : FEW_COLOURS;
    ui::screen.edit_colour = static_cast<std::int16_t>(st.colours.edit);
    load_choices();
    redraw_all();
    return entry;
}

// Leaving builds the current layer from its chosen operator and every other
// operator layer again, so that layers derived from an edited text follow it.
void leave(const Entry& entry, ReopenGraphics reopen) {
    store_choices();
    layers::rebuild_operator_layers();
    tell_expr_faults();
    refresh();
    ui::screen.edit_colour = static_cast<std::int16_t>(entry.edit_colour);
    if (entry.substituted) {
        reopen(entry.display_class);
        ui::screen.background_colour = static_cast<std::int16_t>(entry.background);
        platform::setbkcolor(entry.background);
        st.colour_names = false;
    }
    ui::full_viewport();
    ui::show_pointer();
}

}  // namespace

void layer_editor_reset() { layer_editor_state = LayerEditorState{}; }

void layer_editor(ReopenGraphics reopen) {
    const Entry entry = enter(reopen);
    while (run_pass()) {
    }
    leave(entry, reopen);
}

}  // namespace commands
