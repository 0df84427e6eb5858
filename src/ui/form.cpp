// The form engine: draws the rows of the field table in a framed box, keeps
// the screen under it, and runs the marker, the hot letters, the pointer and
// the line editor over the rows until the form is closed.
#include "ui/form.h"

#include "platform/graphics.h"
#include "platform/number_text.h"
#include "ui/line_editor.h"
#include "ui/pointer.h"
#include "ui/screen_helpers.h"
#include "ui/screen_metrics.h"

namespace ui {

FormState form;

namespace {

FormField& field(int i) { return form.form_fields[i]; }

int char_width() { return screen.char_width; }
int rh() { return screen.row_height; }

// The rows of EGA and VGA are taller than a text line; their texts sit lower.
int extra() {
    return screen.display_class == CLASS_EGA || screen.display_class == CLASS_VGA ? rh() / 2 - 3 : 0;
}

int label_top(int i) { return (1 + i) * rh() + 4 * i + extra(); }
int row_centre(int i) { return (2 + i) * rh() + 4 * i - rh() / 2; }

int box_left() { return 5 * char_width(); }
int box_top() { return rh(); }
int box_right() { return 32 * char_width(); }
int box_bottom() { return (form.form_count + 3) * rh() + 4 * form.form_count; }

bool is_entry(int kind) { return kind == FORM_NUMBER || kind == FORM_WHOLE || kind == FORM_TEXT; }
bool is_choice(int kind) { return kind == FORM_CHECK || kind == FORM_RADIO || kind == FORM_CLOSING_RADIO; }
bool is_radio(int kind) { return kind == FORM_RADIO || kind == FORM_CLOSING_RADIO; }

// Rows the marker can stand on: every kind but headings, separators and
// kinds that draw nothing.
bool holds_marker(int i) {
    const int kind = field(i).kind;
    return is_entry(kind) || is_choice(kind) || kind == FORM_BUTTON || kind == FORM_COLOUR;
}

int strip_x(int kind) { return (kind == FORM_TEXT ? 17 : 20) * char_width(); }
int strip_width(int kind) { return (kind == FORM_TEXT ? 13 : 6) * char_width(); }

// The whole number shown for a kind-8 field: truncated toward zero, kept
// inside the 32-bit range so that showing never faults.
std::int32_t whole_part(Real number) {
    if (number >= Real(2147483647L)) return 2147483647;
    if (number <= Real(-2147483647L)) return -2147483647;
    return real_trunc(number);
}

std::string shown_text(const FormField& f) {
    if (f.kind == FORM_NUMBER) return platform::real_to_text(f.number);
    if (f.kind == FORM_WHOLE) return platform::int_to_text(whole_part(f.number));
    return f.text;
}

void write_text(int x, int y, const std::string& text, int colour) {
    platform::setcolor(colour);
    platform::outtextxy(x, y, text);
}

// The value in its strip, as the line editor shows it; the strip's text
// line is the label's line.
void show_value(int i) {
    const FormField& f = field(i);
    platform::setcolor(screen.edit_colour);
    show_field(strip_x(f.kind), label_top(i) - screen.line_height, strip_width(f.kind), shown_text(f), 1, false);
    full_viewport();
}

struct Square {
    int x1, y1, x2, y2;
};

Square check_square(int i) {
    const int yc = row_centre(i), half = rh() / 2;
    return {7 * char_width() - 5, yc - half + 1, 7 * char_width() + 5, yc + half - 1};
}

Square colour_bar(int i) {
    const int yc = row_centre(i), half = rh() / 2;
    return {6 * char_width() - 1, yc - half + 2, (31 * char_width()) / 2 - 1, yc + half + extra() / 2 - 2};
}

void draw_cross(int i) {
    const Square s = check_square(i);
    platform::setcolor(field(i).value ? platform::getmaxcolor() : 0);
    platform::line(s.x1, s.y1, s.x2, s.y2);
    platform::line(s.x1, s.y2, s.x2, s.y1);
    frame_box(s.x1, s.y1, s.x2, s.y2, 1, true);
}

void draw_choice(int i) {
    const FormField& f = field(i);
    draw_cross(i);
    write_text(10 * char_width(), label_top(i), f.label, 1);
    if (!f.note.empty()) write_text(10 * char_width(), label_top(i) + screen.line_height / 2, f.note, 1);
}

void draw_colour(int i) {
    const Square b = colour_bar(i);
    frame_box(b.x1, b.y1, b.x2, b.y2, field(i).colour, false);
    write_text(20 * char_width(), label_top(i), field(i).label, 1);
}

void draw_button(int i) {
    const std::string text = "[" + field(i).label + "]";
    write_text(18 * char_width() - platform::textwidth(text) / 2, label_top(i), text, 1);
}

void draw_separator(int i) {
    platform::setcolor(1);
    platform::line(box_left() + 1, row_centre(i), box_right() - 2, row_centre(i));
}

void draw_row(int i) {
    const FormField& f = field(i);
    switch (f.kind) {
        case FORM_HEADING: write_text(7 * char_width(), label_top(i), f.label, 1); break;
        case FORM_CHECK: case FORM_RADIO: case FORM_CLOSING_RADIO: draw_choice(i); break;
        case FORM_BUTTON: draw_button(i); break;
        case FORM_SEPARATOR: draw_separator(i); break;
        case FORM_COLOUR: draw_colour(i); break;
        case FORM_NUMBER: case FORM_WHOLE: case FORM_TEXT:
            show_value(i);
            write_text(6 * char_width(), label_top(i), f.label, 1);
            break;
        default: break;
    }
}

void draw_frames() {
    platform::setcolor(1);
    platform::rectangle(box_left(), box_top(), box_right(), box_bottom());
    platform::rectangle(box_left(), box_top(), box_right() - 1, box_bottom() - 1);
}

void draw_rows() {
    hide_pointer();
    for (int i = 1; i <= form.form_count; ++i) draw_row(i);
    draw_frames();
    show_pointer();
}

void marker_rectangle(int x1, int y1, int x2, int y2, int colour) {
    platform::setcolor(colour);
    platform::rectangle(x1, y1, x2, y2);
}

// The marker of row i in the highest colour (on) or colour 0 (off).
void draw_marker(int i, bool on) {
    const int kind = field(i).kind, colour = on ? platform::getmaxcolor() : 0;
    const int yc = row_centre(i), half = rh() / 2;
    hide_pointer();
    if (is_entry(kind)) {
        const int y = yc + extra() - half;
        write_text(strip_x(kind) - char_width() - 7, y, "[", colour);
        write_text(strip_x(kind) + strip_width(kind) + 2, y, "]", colour);
    } else if (is_choice(kind)) {
        marker_rectangle(7 * char_width() - 7, yc - half, 7 * char_width() + 7, yc + half, colour);
    } else if (kind == FORM_BUTTON) {
        marker_rectangle(6 * char_width(), yc - half - 1, 31 * char_width(), yc + half + extra() / 2, colour);
    } else if (kind == FORM_COLOUR) {
        const Square b = colour_bar(i);
        marker_rectangle(b.x1 - 1, b.y1 - 1, b.x2 + 1, b.y2 + 1, colour);
        marker_rectangle(b.x1 - 2, b.y1 - 2, b.x2 + 2, b.y2 + 2, colour);
    }
    show_pointer();
}

// Moves the marker to row i and shows the value of an entry there.
void make_current(int i) {
    draw_marker(form.form_current, false);
    form.form_current = static_cast<std::int16_t>(i);
    draw_marker(i, true);
    if (is_entry(field(i).kind)) show_value(i);
}

// The next row from `from` in direction step (+1 or -1) that holds the
// marker, wrapping at the ends; `from` itself when no row does.
int next_row(int from, int step) {
    int i = from;
    for (int n = 0; n < form.form_count; ++n) {
        i += step;
        if (i > form.form_count) i = 1;
        if (i < 1) i = form.form_count;
        if (holds_marker(i)) return i;
    }
    return from;
}

void start_on_a_field() {
    if (form.form_current > form.form_count || form.form_current < 1) form.form_current = 1;
    if (!holds_marker(form.form_current)) form.form_current = static_cast<std::int16_t>(next_row(form.form_current, 1));
    draw_marker(form.form_current, true);
    if (is_entry(field(form.form_current).kind)) show_value(form.form_current);
}

// Space on a radio button: it alone of its run of consecutive radio buttons is set.
void choose_radio(int i) {
    int first = i, last = i;
    while (first > 1 && is_radio(field(first - 1).kind)) --first;
    while (last < form.form_count && is_radio(field(last + 1).kind)) ++last;
    hide_pointer();
    for (int j = first; j <= last; ++j) {
        field(j).value = j == i;
        draw_cross(j);
    }
    show_pointer();
}

void run_push_button() {
    if (form.push_button_action == nullptr) return;
    const bool changed_before = take_screen_changed();
    form.push_button_action();
    full_viewport();
    // The action may have cleared the screen instead of putting back what it covered.
    const bool changed = take_screen_changed();
    if (changed) {
        draw_rows();
        draw_marker(form.form_current, true);
    }
    if (changed || changed_before) report_screen_changed();
}

// Space on the current row; the key becomes Enter when a closing radio
// button ends the form, none after a push button.
void act_on_current(std::uint8_t& key, bool& changed) {
    const int i = form.form_current;
    FormField& f = field(i);
    switch (f.kind) {
        case FORM_CHECK:
            f.value = !f.value;
            changed = true;
            hide_pointer();
            draw_cross(i);
            show_pointer();
            break;
        case FORM_RADIO: choose_radio(i); break;
        case FORM_CLOSING_RADIO:
            choose_radio(i);
            key = CHAR_ENTER;
            break;
        case FORM_BUTTON:
            run_push_button();
            key = 0;
            break;
        case FORM_COLOUR:
            f.colour = static_cast<std::int16_t>(f.colour >= platform::getmaxcolor() ? 0 : f.colour + 1);
            hide_pointer();
            draw_colour(i);
            show_pointer();
            break;
        default: break;
    }
}

// Reads a whole number's text as a number; 0 when it is none.
Real whole_from_text(const std::string& text) {
    std::string copy = text;
    return platform::text_to_real(copy);
}

// The line editor on the current entry, starting with key; key and scan
// become the key that ended it. A text no key changed keeps the stored
// value, which the shown text may only round (a fraction in a whole-number row).
void edit_current(std::uint8_t& key, std::uint16_t& scan) {
    FormField& f = field(form.form_current);
    if (key == CHAR_SPACE) {
        key = 0;
        scan = 0;
    }
    std::string text = shown_text(f);
    bool clicked = false;
    edit_line(text, scan, key, clicked, 1, true);
    if (line_editor.edited) {
        if (f.kind == FORM_NUMBER) f.number = platform::text_to_real(text);
        else if (f.kind == FORM_WHOLE) f.number = whole_from_text(text);
        else f.text = text;
    }
    full_viewport();
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Every other row whose hot letter (its label's first unless it names
// another) is the key becomes current in turn, so the last one wins.
void hot_letter(std::uint8_t key) {
    for (int i = 1; i <= form.form_count; ++i) {
        const std::string& label = field(i).label;
        if (i == form.form_current || label.empty() || !holds_marker(i)) continue;
        const char hot = field(i).hot != 0 ? field(i).hot : label[0];
        if (upper(hot) == upper(static_cast<char>(key))) make_current(i);
    }
}

bool inside_box(int x, int y) { return x >= box_left() && x <= box_right() && y >= box_top() && y <= box_bottom(); }

// A click, once the button is up: Space on the row under the pointer, Esc
// outside the box, nothing elsewhere in it.
void take_click(std::uint8_t& key) {
    if (!pointer_button_down()) return;
    wait_buttons_up();
    read_pointer();
    const int x = pointer.pointer_x, y = pointer.pointer_y;
    for (int i = 1; i <= form.form_count; ++i) {
        const int dy = y - row_centre(i);
        if (6 * char_width() < x && x < 32 * char_width() && dy > -5 && dy < 5 && holds_marker(i)) {
            make_current(i);
            key = CHAR_SPACE;
        }
    }
    if (!inside_box(x, y)) key = CHAR_ESC;
}

void step_marker(std::uint16_t scan) {
    if (scan == SCAN_UP || scan == SCAN_HOME) make_current(next_row(form.form_current, -1));
    else if (scan == SCAN_DOWN || scan == SCAN_END) make_current(next_row(form.form_current, 1));
}

void open_box() {
    hide_pointer();
    full_viewport();
    form.under = save_area(box_left(), box_top(), box_right(), box_bottom());
    if (form.under.image == nullptr) beep();
    platform::setviewport(box_left(), box_top(), box_right(), box_bottom(), platform::CLIP_ON);
    platform::clearviewport();
    full_viewport();
    show_pointer();
}

void close_box() {
    hide_pointer();
    full_viewport();
    restore_area(form.under);
    show_pointer();
}

}  // namespace

void form_reset() {
    release_area(form.under);
    form = FormState{};
}

void clear_form() {
    for (FormField& f : form.form_fields) f.note.clear();
}

void run_form(bool& changed) {
    changed = false;
    if (form.form_count < 1) return;
    if (form.form_count > FORM_FIELDS) form.form_count = FORM_FIELDS;
    open_box();
    draw_rows();
    start_on_a_field();
    for (;;) {
        std::uint8_t key = 0;
        std::uint16_t scan = 0;
        take_click(key);
        if (key == 0) await_input();
        if (key == 0 && key_pressed()) read_key(key, scan);
        if (key == CHAR_SPACE) act_on_current(key, changed);
        if (is_entry(field(form.form_current).kind)) edit_current(key, scan);
        if (key != CHAR_SPACE && key != 0) hot_letter(key);
        step_marker(scan);
        if (key == CHAR_ENTER || key == CHAR_ESC) break;
    }
    close_box();
}

}  // namespace ui
