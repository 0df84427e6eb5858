// The layer editor's panel and list. Positions are in character columns and
// rows of the display class, relative to the panel's corners, so the one
// table serves every class.
#include "commands/layer_panel.h"

#include <string>

#include "commands/layer_editor.h"
#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/number_text.h"
#include "ui/line_editor.h"
#include "ui/list_rows.h"
#include "ui/pointer.h"
#include "ui/screen_helpers.h"
#include "ui/screen_metrics.h"

namespace commands {
namespace {

using document::graph;

LayerEditorState& st = layer_editor_state;

int cw() { return ui::screen.char_width; }
int rh() { return ui::screen.row_height; }
int lh() { return ui::screen.line_height; }

int current() { return document::layer_selection.current_layer; }
document::Layer& shown_layer() { return graph.layers[current()]; }

// Fields in order with their first button; field f owns buttons
// FIELD_FIRST_BUTTON[f] up to the next field's first less one.
constexpr int FIELD_FIRST_BUTTON[FIELD_COUNT + 2] = {0, 1, 2, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25};

// What each operator forces and lights, indexed by operator code in LayerOp
// order: the kind (1 Surface, 0 Vector, -1 the user's) and the bright labels.
struct OperatorLabels {
    int forced_kind;
    bool surface_bright, vector_sketch_bright, flow_bright, base_bright, opr2_bright;
};
constexpr OperatorLabels OPERATOR_LABELS[10] = {
    {-1, true, true, false, true, false},   // Func
    {1, true, false, false, false, true},   // Dot
    {0, false, true, false, true, true},    // Cros
    {0, false, true, false, true, false},   // Grad
    {1, true, false, false, false, false},  // Divr
    {0, false, true, false, true, false},   // Curl
    {1, true, false, false, false, false},  // Lapl
    {0, false, false, false, true, false},  // Dt
    {0, false, false, false, true, false},  // D2t
    {1, false, false, true, true, false},   // Flow
};

// The symbol and word lines across the buttons of Dot to Flow (code page 437).
const std::string SYMBOL_LINE = "\xF9    x    \x1F    \x1F\xF9   \x1Fx   \x1F\xFD   dt  d\xFDt   F";
const std::string WORD_LINE = "dot  cros grad divr curl lapl           flow";

// Colour names of the substituted mode, by colour number.
const char* const COLOUR_NAMES[5] = {"blue", "cyan", "magenta", "white", "blue"};

const OperatorLabels& labels() {
    const int op = st.operator_button - BUTTON_FUNC;
    return OPERATOR_LABELS[op >= 0 && op <= 9 ? op : 0];
}

int label_colour(bool bright) { return bright ? st.colours.bright : st.colours.dim; }

int text_x(const Button& r, const std::string& text) { return (r.left + r.right - platform::textwidth(text)) / 2 + 1; }

// Writes text centred on the last text line of button b.
void bottom_label(int b, const std::string& text, int colour) {
    const Button r = button_rect(b);
    platform::setcolor(colour);
    platform::outtextxy(text_x(r, text), r.bottom - st.colours.raise_px - lh() + 1, text);
}

// The number under a label in a button two rows high; where a row is one
// text line it sits on the bottom line, clear of the label above it.
void value_label(int b, const std::string& text) {
    const Button r = button_rect(b);
    const int raise = rh() > lh() ? st.colours.raise_px : 0;
    platform::setcolor(st.colours.bright);
    platform::outtextxy(text_x(r, text), r.bottom - raise - lh() + 1, text);
}

// Writes text centred on the first text line of button b.
void top_label(int b, const std::string& text, int colour) {
    const Button r = button_rect(b);
    platform::setcolor(colour);
    platform::outtextxy(text_x(r, text), r.top + (rh() > lh() ? 3 : 1), text);
}

// A small sheet seen from above the corner: the sketch on the Surface button.
void surface_sketch(int colour) {
    const Button r = button_rect(BUTTON_SURFACE);
    const int x = r.left + 2 * cw(), y = r.top + 3, w = 4 * cw(), h = (r.bottom - r.top) / 2 - 4;
    platform::setcolor(colour);
    platform::line(x, y + h, x + w, y + h);
    platform::line(x + w, y + h, x + w + cw(), y);
    platform::line(x + w + cw(), y, x + cw(), y);
    platform::line(x + cw(), y, x, y + h);
    platform::line(x + cw() / 2, y + h / 2, x + w + cw() / 2, y + h / 2);
}

void arrow(int x1, int y1, int x2, int y2) {
    platform::line(x1, y1, x2, y2);
    platform::line(x2, y2, x2 - 3, y2);
    platform::line(x2, y2, x2, y2 + 3);
}

// Two arrows: the sketch on the Vector button.
void vector_sketch(int colour) {
    const Button r = button_rect(BUTTON_VECTOR);
    const int x = r.left + 2 * cw(), y = r.top + 3, h = (r.bottom - r.top) / 2 - 4;
    platform::setcolor(colour);
    arrow(x, y + h, x + 2 * cw(), y);
    arrow(x + 2 * cw(), y + h, x + 4 * cw(), y);
}

// The operator row; its words are dim on layer 1, whose operator is fixed.
// Where a row is one text line high the symbols go to the buttons' top, so
// that they stand above the words instead of on them.
void draw_operator_row() {
    const Button func = button_rect(BUTTON_FUNC), dot = button_rect(BUTTON_FUNC + 1);
    const int symbol_dy = rh() > lh() ? lh() - 1 : 1;
    platform::setcolor(st.colours.bright);
    platform::outtextxy(func.left + 2 * cw(), func.top + symbol_dy, "f");
    platform::outtextxy(func.left + cw() / 2, func.bottom - lh() - 1, "func");
    platform::setcolor(label_colour(current() != 1));
    platform::outtextxy(dot.left + 2 * cw(), dot.top + symbol_dy, SYMBOL_LINE);
    platform::outtextxy(dot.left + cw(), dot.bottom - lh() - 1, WORD_LINE);
}

// Where the operator forces a kind, the kind is chosen for the user.
void force_kind() {
    const int forced = labels().forced_kind;
    if (forced == 1) st.kind_button = BUTTON_SURFACE;
    if (forced == 0) st.kind_button = BUTTON_VECTOR;
}

void draw_kind_and_numbers() {
    const OperatorLabels& lit = labels();
    const document::Layer& layer = shown_layer();
    surface_sketch(label_colour(lit.surface_bright));
    vector_sketch(label_colour(lit.vector_sketch_bright));
    bottom_label(BUTTON_SURFACE, "Surface", label_colour(lit.surface_bright));
    bottom_label(BUTTON_VECTOR, "Vector", st.colours.bright);
    top_label(14, "Flow inc.", label_colour(lit.flow_bright));
    top_label(15, "Flow Itrs", label_colour(lit.flow_bright));
    top_label(16, "Base", label_colour(lit.base_bright));
    top_label(17, "Opr1", st.colours.bright);
    top_label(18, "Opr2", label_colour(lit.opr2_bright));
    value_label(16, platform::int_to_text(layer.base));
    value_label(17, platform::int_to_text(layer.opr1));
    value_label(18, platform::int_to_text(layer.opr2));
}

// A text field's value written where its strip lies, without a cursor.
void field_text(int field, const std::string& text, int colour) {
    int x = 0, y = 0, width = 0;
    text_strip(field, x, y, width);
    platform::setcolor(colour);
    platform::outtextxy(x + 1, y + lh(), text.substr(0, static_cast<std::size_t>(width / cw())));
}

std::string colour_label(const document::Layer& layer) {
    if (st.colour_names && layer.color >= 0 && layer.color <= 4) return COLOUR_NAMES[layer.color];
    return "color";
}

void draw_texts() {
    const document::Layer& layer = shown_layer();
    platform::setcolor(st.colours.bright);
    const Button panel = panel_rect();
    platform::outtextxy(panel.left + 4, panel.top + 4, "#" + platform::int_to_text(current()));
    field_text(FIELD_NAME, layer.name, layer.color);
    field_text(FIELD_FLOW_INCREMENT, st.flow_texts[0], st.colours.bright);
    field_text(FIELD_FLOW_ITERATIONS, st.flow_texts[1], st.colours.bright);
    for (int k = 1; k <= 3; ++k) field_text(FIELD_EXPR1 + k - 1, layer.expr[k].text, st.colours.bright);
    bottom_label(BUTTON_HIDE, "Hide", st.colours.list_text);
    bottom_label(BUTTON_HIDE + 1, "Show", st.colours.list_text);
    bottom_label(BUTTON_COUNT, colour_label(layer), layer.color);
}

void draw_outlines() {
    platform::setcolor(st.colours.outline);
    for (int b = 1; b <= BUTTON_COUNT; ++b) {
        const Button r = button_rect(b);
        platform::rectangle(r.left, r.top, r.right, r.bottom);
    }
    platform::setcolor(st.colours.chosen);
    for (int b : {static_cast<int>(st.operator_button), static_cast<int>(st.kind_button),
                  static_cast<int>(st.shown_button)}) {
        const Button r = button_rect(b);
        platform::rectangle(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    }
}

// The button of a field that shows the focus: the choice in a radio group.
int focus_button(int field) {
    if (field == FIELD_OPERATOR) return st.operator_button;
    if (field == FIELD_KIND) return st.kind_button;
    if (field == FIELD_SHOWN) return st.shown_button;
    return first_button(field);
}

int row_count_layers() { return graph.layer_count; }

}  // namespace

Button panel_rect() { return {5 * cw() - 5, 2 * rh() - 3, 54 * cw() + 5, 22 * rh() - 1}; }

Button button_rect(int b) {
    const Button p = panel_rect();
    const int P = p.left, T = p.top, R = p.right, c = cw(), r = rh();
    const int bottom_top = p.bottom - r - 8, bottom_end = p.bottom - 3;
    if (b == 1) return {P + 5 * c, T, P + 25 * c, T + r + 5};
    if (b >= 2 && b <= 11) return {P + 1 + (b - 2) * 5 * c, T + 2 * r, P + 1 + (b - 1) * 5 * c, T + 4 * r};
    if (b == 12 || b == 13) return {P + 2 + (b - 12) * 8 * c, T + 5 * r, P + 2 + (b - 11) * 8 * c, T + 8 * r};
    if (b == 14) return {R - 22 * c, T + 5 * r, R - 12 * c, T + 7 * r};
    if (b == 15) return {R - 11 * c, T + 5 * r, R - c, T + 7 * r};
    if (b >= 16 && b <= 18) return {R - (18 - (b - 16) * 6) * c, T + 9 * r, R - (13 - (b - 16) * 6) * c, T + 11 * r};
    if (b >= 19 && b <= 21) {
        const int top = T + (12 + 2 * (b - 19)) * r;
        return {P + 5, top, R - 5, top + r + 5};
    }
    if (b == 22) return {P + c, bottom_top, P + 6 * c, bottom_end};
    if (b == 23) return {P + 6 * c, bottom_top, P + 11 * c, bottom_end};
    return {R - 10 * c, bottom_top, R - c, bottom_end};
}

int field_of_button(int b) {
    for (int f = 1; f <= FIELD_COUNT; ++f)
        if (b < FIELD_FIRST_BUTTON[f + 1]) return f;
    return FIELD_COUNT;
}

int first_button(int field) { return FIELD_FIRST_BUTTON[field]; }
int last_button(int field) { return FIELD_FIRST_BUTTON[field + 1] - 1; }

bool is_text_field(int field) {
    return field == FIELD_NAME || field == FIELD_FLOW_INCREMENT || field == FIELD_FLOW_ITERATIONS ||
           (field >= FIELD_EXPR1 && field <= FIELD_EXPR3);
}

bool is_radio_field(int field) { return field == FIELD_OPERATOR || field == FIELD_KIND || field == FIELD_SHOWN; }

int button_at(int x, int y) {
    for (int b = 1; b <= BUTTON_COUNT; ++b) {
        const Button r = button_rect(b);
        if (x > r.left && x < r.right && y > r.top && y < r.bottom) return b;
    }
    return 0;
}

int list_row_count() { return row_count_layers() + 5; }

void draw_list_row(int layer) {
    ui::fill_row(layer);
    const document::Layer& l = graph.layers[layer];
    ui::list_row_text("F" + platform::int_to_text(layer) + "]  " + l.name.substr(0, 9), layer, l.color);
}

void draw_layer_list() {
    ui::list_box = {static_cast<std::int16_t>(61 * cw()), static_cast<std::int16_t>(2 * rh() - 6),
                    static_cast<std::int16_t>(16 * cw()),
                    static_cast<std::int16_t>((lh() + 4) * (list_row_count() + 1))};
    const ui::ListBox& box = ui::list_box;
    ui::hide_pointer();
    ui::frame_box(box.left, box.top, box.left + box.width, box.top + box.height, 0, false);
    for (int n = 1; n <= row_count_layers(); ++n) draw_list_row(n);
    const char* const commands_rows[] = {"-------------", "F8]  Update", "F9]  Add Layer", "F10] Delete ", "Esc] Done"};
    for (int i = 0; i < 5; ++i) ui::list_row_text(commands_rows[i], row_count_layers() + 1 + i, st.colours.list_text);
    ui::show_pointer();
}

bool pointer_in_list() {
    const ui::ListBox& box = ui::list_box;
    const int x = ui::pointer.pointer_x, y = ui::pointer.pointer_y;
    return x >= box.left && x <= box.left + box.width && y >= box.top && y <= box.top + box.height;
}

void draw_surround() {
    ui::hide_pointer();
    ui::full_viewport();
    platform::setfillstyle(platform::SOLID_FILL, st.colours.surround);
    platform::bar(0, 0, platform::getmaxx(), platform::getmaxy());
    ui::show_pointer();
}

void text_strip(int field, int& x, int& y, int& width) {
    const Button r = button_rect(first_button(field));
    const bool two_lines = field == FIELD_FLOW_INCREMENT || field == FIELD_FLOW_ITERATIONS;
    const int raise = two_lines && rh() == lh() ? 0 : st.colours.raise_px;
    x = r.left + cw() / 2;
    y = r.bottom - raise - 2 * lh();
    width = r.right - r.left - cw();
}

void draw_panel() {
    ui::hide_pointer();
    ui::full_viewport();
    const Button p = panel_rect();
    platform::setfillstyle(platform::SOLID_FILL, 0);
    platform::bar(p.left, p.top, p.right, p.bottom);
    platform::setcolor(st.colours.outline);
    platform::rectangle(p.left, p.top, p.right, p.bottom);
    if (labels().forced_kind >= 0) force_kind();
    draw_operator_row();
    draw_kind_and_numbers();
    draw_texts();
    draw_outlines();
    ui::show_pointer();
}

void show_focus() {
    const int field = st.current_field;
    const document::Layer& layer = shown_layer();
    ui::hide_pointer();
    if (is_text_field(field)) {
        int x = 0, y = 0, width = 0;
        text_strip(field, x, y, width);
        std::string text = field == FIELD_NAME ? layer.name
                           : field == FIELD_FLOW_INCREMENT ? st.flow_texts[0]
                           : field == FIELD_FLOW_ITERATIONS ? st.flow_texts[1]
                                                      : layer.expr[field - FIELD_EXPR1 + 1].text;
        platform::setcolor(st.colours.edit);
        ui::show_field(x, y, width, text, st.cursor_column, true);
        ui::full_viewport();
    }
    const Button r = button_rect(focus_button(field));
    platform::setcolor(st.colours.focus);
    platform::rectangle(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
    const int cls = ui::screen.display_class;
    if (is_radio_field(field) && (cls == ui::CLASS_CGA_HIGH || cls == ui::CLASS_HERCULES))
        ui::invert_area(r.left + 3, r.top + 3, r.right - 3, r.bottom - 3);
    ui::show_pointer();
}

}  // namespace commands
