// The domain editor: the nine fields of one domain, the oblique picture of
// its axes, grid points and box redrawn after each change, the domain row,
// the command list and the loop over keys and clicks.
#include "commands/domain_editor.h"

#include <cctype>

#include "commands/value_limits.h"
#include "document/graph_document.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/number_text.h"
#include "ui/line_editor.h"
#include "ui/list_rows.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/screen_helpers.h"
#include "ui/screen_metrics.h"

namespace commands {

// Runs a modal screen that edits one domain of the live document in place. A pass of the loop
// takes a click or a key, which leads to a command, a change of domain or a field edit; a changed
// text erases the picture, updates the document, then has bounds, scale and drawing worked out
// again. One shared state object carries focus, pending key and geometry between these steps, and
// its field records are copies refilled from the document. The domain mark, and the picture during
// an edit, must be erased before the values behind them change, because erasing repeats the same
// drawing in colour 0.
DomainEditorState domain_editor_state;

namespace {

using document::graph;

DomainEditorState& st = domain_editor_state;

constexpr int FIELD_TOTAL = 9;
// A walk along one axis of the picture stops here, like the largest grid.
constexpr int MOST_GRID_POINTS = LARGEST_WHOLE;

int char_width() { return ui::screen.char_width; }
int line_height() { return ui::screen.line_height; }
// The right 21 character columns hold the commands and fields. With a character width of 8 and
// getmaxx 639 the list starts at 471 and the picture ends at 453.
int list_left() { return platform::getmaxx() - 21 * char_width(); }
int picture_right() { return list_left() - char_width() - 10; }
int picture_bottom() { return platform::getmaxy() - 3 * line_height(); }
int domain_row_y() { return platform::getmaxy() - 2 * line_height(); }
// Index of the edited domain, read afresh at each call because commands change it in mid-run; 0 is
// the common domain, 1 and up belong to layers.
int d() { return st.edited_domain; }

// ---- The picture ------------------------------------------------------------

void compute_bounds() {
    // The range is widened to take in 0, so that each axis is drawn through the origin: a domain
    // from 2 to 5 gives an axis from 0 to 5.
    for (int k = 1; k <= 3; ++k) {
        st.low[k] = platform::real_min(Real(0), graph.domain_min[d()][k]);
        st.high[k] = platform::real_max(Real(0), graph.domain_max[d()][k]);
    }
}

// Needs the picture's centre and aspect set beforehand. Half the z span is added to both
// directions because project shifts z by half a unit right and up. For -1..1 on all axes both sums
// are 3; with the centre at 200, 150 the scale is 1.5 * min(50, 66.7) = 75, so the box fills at
// most three quarters of the picture.
void compute_scale() {
    const auto& mn = graph.domain_min[d()];
    const auto& mx = graph.domain_max[d()];
    const Real hz = (mx[3] - mn[3]) / Real(2), mz = (mx[3] + mn[3]) / Real(2);
    const Real across_y = mx[2] - mn[2] + hz, across_x = mx[1] - mn[1] + hz;
    // A domain loaded flat in both directions has no size to fit; it is drawn at scale 1.
    if (across_y > Real(0) && across_x > Real(0))
        st.scale = Real(1.5) * platform::real_min(st.centre_y / across_y, st.centre_x / across_x);
    else
        st.scale = 1;
    // The projected box runs from min x + min z / 2 to max x + max z / 2; moving its midpoint to 0
    // puts the box, not the origin, in the middle of the picture.
    st.offset_x = -(mx[1] + mn[1] + mz) / Real(2) * st.scale;
    st.offset_y = (mx[2] + mn[2] + mz) / Real(2) * st.scale * st.aspect;
}

// Oblique projection, with y turned over because pixel rows count downwards. At scale 75, centre
// 200, 150, aspect 1 and no offset, the points (1, 1, 0) and (0, 0, 2) both land on pixel 275, 75.
void project(Real x, Real y, Real z, int& px, int& py) {
    px = real_round(st.offset_x + st.centre_x + (x + z / Real(2)) * st.scale);
    py = real_round(st.offset_y + st.centre_y - (y + z / Real(2)) * st.scale * st.aspect);
}

void segment(Real x1, Real y1, Real z1, Real x2, Real y2, Real z2) {
    int ax = 0, ay = 0, bx = 0, by = 0;
    project(x1, y1, z1, ax, ay);
    project(x2, y2, z2, bx, by);
    platform::line(ax, ay, bx, by);
}

// Lies one pixel inside the frame that draw_editor puts around the picture, so clipped lines and
// erasing in colour 0 leave that frame whole.
void picture_viewport() { platform::setviewport(1, 1, picture_right() - 1, picture_bottom() - 1, platform::CLIP_ON); }

// The point of axis k at value v (the other coordinates 0).
void axis_point(int k, Real v, Real& x, Real& y, Real& z) {
    x = k == 1 ? v : Real(0);
    y = k == 2 ? v : Real(0);
    z = k == 3 ? v : Real(0);
}

void draw_axes(int colour) {
    static const char* const LETTERS[4] = {"", "x", "y", "z"};
    platform::setcolor(colour);
    for (int k = 1; k <= 3; ++k) {
        Real x1, y1, z1, x2, y2, z2;
        axis_point(k, st.low[k], x1, y1, z1);
        axis_point(k, st.high[k], x2, y2, z2);
        segment(x1, y1, z1, x2, y2, z2);
        int px = 0, py = 0;
        // The letter stands at the high end, which is the origin itself when the domain's maximum
        // is below 0.
        project(x2, y2, z2, px, py);
        platform::outtextxy(px, py, LETTERS[k]);
    }
}

void grid_point(int k, Real v) {
    Real x, y, z;
    axis_point(k, v, x, y, z);
    int px = 0, py = 0;
    project(x, y, z, px, py);
    platform::outtextxy(px - char_width() / 2, py - line_height() / 2, ".");
}

// The grid values of each axis; a step that no longer moves the value ends
// the walk, as the drawers do.
void draw_grid_points(int colour) {
    platform::setcolor(colour);
    for (int k = 1; k <= 3; ++k) {
        const Real mn = graph.domain_min[d()][k], mx = graph.domain_max[d()][k];
        // A single subdivision has no walk: its one point is the middle of the range, so 0 to 4
        // gives 2.
        if (graph.domain_subdivisions[d()][k] == 1) {
            grid_point(k, (mn + mx) / Real(2));
            continue;
        }
        const Real step = graph.domain_step[d()][k];
        Real v = mn;
        for (int n = 0; v <= mx && n < MOST_GRID_POINTS; ++n) {
            grid_point(k, v);
            const Real next = v + step;
            // Written as a negated comparison so that a step of 0, or one lost in rounding, stops
            // here instead of drawing the same point up to the limit.
            if (!(next > v)) break;
            v = next;
        }
    }
}

void draw_box(int colour) {
    const auto& mn = graph.domain_min[d()];
    const auto& mx = graph.domain_max[d()];
    platform::setcolor(colour);
    const Real xs[2] = {mn[1], mx[1]}, ys[2] = {mn[2], mx[2]}, zs[2] = {mn[3], mx[3]};
    // Each pass draws the four edges of the face at one z; the loops after it join the two faces
    // with the remaining four edges.
    for (int i = 0; i < 2; ++i) {
        const Real z = zs[i];
        segment(xs[0], ys[0], z, xs[1], ys[0], z);
        segment(xs[1], ys[0], z, xs[1], ys[1], z);
        segment(xs[1], ys[1], z, xs[0], ys[1], z);
        segment(xs[0], ys[1], z, xs[0], ys[0], z);
    }
    for (Real x : xs)
        for (Real y : ys) segment(x, y, zs[0], x, y, zs[1]);
}

// Axes, grid points and box in their colours, or all in colour 0 to erase.
void draw_picture(bool erase) {
    // Erasing works only while bounds, scale and document still hold the values of the last
    // drawing, since the same pixels are computed again.
    ui::hide_pointer();
    picture_viewport();
    draw_axes(erase ? 0 : 1);
    draw_grid_points(erase ? 0 : 15);
    draw_box(erase ? 0 : 13);
    ui::full_viewport();
    ui::show_pointer();
}

// ---- Fields -----------------------------------------------------------------

void fill_field_records() {
    const int P = list_left();
    for (int k = 1; k <= 3; ++k) {
        const int top = (k + 2) * 2 * line_height() + line_height() / 2 + 12, bottom = top + 3 * line_height() / 2;
        // Fields 1 to 6 alternate minimum and maximum for x, y and z, and 7 to 9 are the
        // subdivisions. Axis 2 thus owns fields 3, 4 and 8; the editing code turns a field number
        // back into its axis by this order.
        st.domain_fields[2 * k - 1] = {P, P + 9 * char_width(), top, bottom, platform::real_to_text(graph.domain_min[d()][k])};
        st.domain_fields[2 * k] = {P + 11 * char_width(), P + 20 * char_width(), top, bottom, platform::real_to_text(graph.domain_max[d()][k])};
        const int sub_top = (k + 7) * 2 * line_height();
        st.domain_fields[6 + k] = {P, P + 20 * char_width(), sub_top, sub_top + 3 * line_height() / 2,
                                   platform::int_to_text(graph.domain_subdivisions[d()][k])};
    }
}

void show_field_text(int f) {
    const DomainField& field = st.domain_fields[f];
    platform::setcolor(1);
    ui::show_field(field.left + char_width(), field.top - line_height() / 3 - 3, field.right - field.left - 2 * char_width(), field.text, 1, false);
}

void show_field_without_cursor(int f) {
    show_field_text(f);
    ui::erase_field_cursor();
    ui::full_viewport();
}

void frame_field(int f, bool on) {
    // Field 0 means that no field has the focus, so callers may pass the current focus without
    // testing it.
    if (f < 1) return;
    const DomainField& field = st.domain_fields[f];
    ui::hide_pointer();
    ui::full_viewport();
    platform::setcolor(on ? platform::getmaxcolor() : 0);
    // Drawn two pixels outside the field's own border, so taking the focus frame away in colour 0
    // leaves the border standing.
    platform::rectangle(field.left - 2, field.top - 2, field.right + 2, field.bottom + 2);
    ui::show_pointer();
}

void draw_fields() {
    const int P = list_left();
    platform::setcolor(1);
    for (int f = 1; f <= FIELD_TOTAL; ++f) {
        const DomainField& field = st.domain_fields[f];
        platform::rectangle(field.left, field.top, field.right, field.bottom);
    }
    static const char* const LETTERS[4] = {"", "x", "y", "z"};
    for (int k = 1; k <= 3; ++k) {
        // The axis letter goes before the minimum field and the subdivision field; the maximum
        // field shares the letter of its row.
        for (int f : {2 * k - 1, 6 + k}) {
            const DomainField& field = st.domain_fields[f];
            platform::outtextxy(field.left - char_width() - 2, field.top + line_height() / 2, LETTERS[k]);
        }
    }
    platform::outtextxy(P + 3, st.domain_fields[1].top - 3 * line_height() / 2, "  Min        Max");
    platform::outtextxy(P + 3, st.domain_fields[7].top - 3 * line_height() / 2, "   Subdivisions");
    for (int f = 1; f <= FIELD_TOTAL; ++f) show_field_without_cursor(f);
}

// ---- The command list and the domain row ------------------------------------

void draw_command_list() {
    const int P = list_left();
    // The common domain offers only Done, as the other two commands relate a layer's domain to the
    // common one.
    st.domain_command_count = st.edited_domain >= 1 ? 3 : 1;
    ui::list_box = {static_cast<std::int16_t>(P), 1, static_cast<std::int16_t>(20 * char_width()),
                    static_cast<std::int16_t>((line_height() + 4) * (st.domain_command_count + 1))};
    platform::setfillstyle(platform::SOLID_FILL, 0);
    // Clears the height of the longest list whatever the count is now, so that going from three
    // commands to one leaves no old rows behind.
    platform::bar(P - 2, 0, platform::getmaxx(), 1 + (line_height() + 4) * 4 + 2);
    const ui::ListBox& box = ui::list_box;
    ui::frame_box(box.left, box.top, box.left + box.width, box.top + box.height, 0, false);
    static const char* const ROWS[4] = {"", "Done", "Use common domain", "Copy common domain"};
    for (int r = 1; r <= st.domain_command_count; ++r) ui::list_row_text(ROWS[r], r, 1);
}

void draw_mark(bool on) {
    // Entries are three characters wide and the box starts one character before its entry: for
    // domain 2 it begins five characters after list_left, with the digit at the sixth.
    // handle_click uses the same arithmetic, so the two must change together. The place follows
    // edited_domain, so the old mark has to be removed before that changes.
    const int x = st.edited_domain * 3 * char_width() + list_left() - char_width(), y = domain_row_y() - 2;
    ui::hide_pointer();
    platform::setcolor(on ? 1 : 0);
    platform::rectangle(x, y, x + 3 * char_width(), y + line_height() + 4);
    ui::show_pointer();
}

void draw_domain_row() {
    const int P = list_left(), y = domain_row_y();
    platform::setcolor(1);
    platform::outtextxy(P - platform::textwidth("Domain for layer >"), y, "Domain for layer\x1A");
    std::string entries = "Co ";
    for (int i = 1; i <= graph.layer_count; ++i) entries += platform::int_to_text(i) + "  ";
    platform::outtextxy(P, y, entries);
}

// Redraws everything for the edited domain. The order matters: bounds and centre come before
// compute_scale, the scale before the picture, and the field records before the fields drawn from
// them.
void draw_editor() {
    ui::hide_pointer();
    ui::full_viewport();
    draw_command_list();
    compute_bounds();
    const int W = picture_right(), bottom = picture_bottom();
    st.centre_x = W / 2;
    st.centre_y = bottom / 2;
    platform::setfillstyle(platform::SOLID_FILL, 0);
    platform::bar(0, 0, W, bottom);
    platform::setcolor(11);
    platform::rectangle(0, 0, W, bottom);
    fill_field_records();
    draw_fields();
    ui::show_pointer();
    compute_scale();
    draw_picture(false);
    draw_domain_row();
    draw_mark(true);
    // Opening a layer's domain is enough to make it the layer's own, even when no field is
    // changed.
    if (st.edited_domain >= 1) graph.layers[st.edited_domain].own_domain = true;
}

// ---- Commands -----------------------------------------------------------------

void highlight(int row, bool on) {
    if (row >= 1) ui::mark_row(row, on);
}

// Unmarks the old row before marking the new one. Callers that have just redrawn the list set
// command_cursor to 0 first, as no row is marked then.
void set_cursor(int row) {
    highlight(st.command_cursor, false);
    st.command_cursor = static_cast<std::int16_t>(row);
    highlight(row, true);
}

void use_common_domain() {
    draw_mark(false);
    graph.layers[st.edited_domain].own_domain = false;
    // Must be 0 before draw_editor runs, which would otherwise set own_domain again. The layer's
    // stored bounds are left as they are.
    st.edited_domain = 0;
    st.command_cursor = 0;
    draw_editor();
    set_cursor(1);
}

void copy_common_domain() {
    // Bounds, step and subdivisions are copied together so that they keep matching one another.
    // The layer still has its own domain afterwards, and later changes to the common one do not
    // reach it.
    const int to = st.edited_domain;
    for (int k = 1; k <= 3; ++k) {
        graph.domain_min[to][k] = graph.domain_min[0][k];
        graph.domain_max[to][k] = graph.domain_max[0][k];
        graph.domain_step[to][k] = graph.domain_step[0][k];
        graph.domain_subdivisions[to][k] = graph.domain_subdivisions[0][k];
    }
    st.command_cursor = 0;
    draw_editor();
    set_cursor(3);
}

void run_command(int row) {
    if (row == 1) st.done = true;
    // Row 0, which Enter passes while a field has the focus, matches no command and does nothing.
    if (st.domain_command_count < 3) return;
    if (row == 2) use_common_domain();
    if (row == 3) copy_common_domain();
}

void choose_domain(int i) {
    if (i == st.edited_domain) return;
    // The mark and the focus frame are removed while the state still names the old domain and
    // field.
    draw_mark(false);
    frame_field(st.domain_field, false);
    st.edited_domain = static_cast<std::int16_t>(i);
    st.command_cursor = 0;
    draw_editor();
    draw_mark(true);
    st.domain_field = 0;
    set_cursor(1);
}

// ---- Editing a field ----------------------------------------------------------

// The whole number of a subdivision field; false for a text that is not one.
bool whole_number(const std::string& text, long& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // An empty text, spaces alone or a lone sign hold no digits and are refused; so is a space
    // after the number, by the digit test below.
    if (i == text.size()) return false;
    value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        // Digits past the seventh are checked but no longer added, so a long text cannot overflow:
        // "12345678" gives 1234567, and the value stays below ten million.
        if (value < 1000000) value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    return true;
}

void apply_bound(int f, std::string& text) {
    // Field 3 gives axis 2 and, being odd, its minimum; field 4 gives axis 2 and its maximum.
    const int k = (f + 1) / 2;
    Real& bound = f % 2 == 1 ? graph.domain_min[d()][k] : graph.domain_max[d()][k];
    const Real old = bound;
    bound = platform::text_to_real(text);
    // The new bound is stored first so that one comparison serves both kinds of field; equal
    // bounds fail it too, and the old value is put back.
    if (graph.domain_min[d()][k] < graph.domain_max[d()][k]) return;
    bound = old;
    ui::error_box("Max must be greater than Min", "No change made.");
}

// A count below 1 becomes 1 with its box; a count above the largest, or one
// whose step a graph file would store as 0, is refused with its box and the
// axis keeps its subdivisions.
void apply_subdivisions(int f, const std::string& text) {
    const int k = f - 6;
    long n = 0;
    const bool refused = !whole_number(text, n) || n <= 0;
    if (refused) n = 1;
    if (refuse_above_largest(Real(static_cast<std::int32_t>(n)))) return;
    const Real span = graph.domain_max[d()][k] - graph.domain_min[d()][k];
    // Counts are of points, so there is one step fewer: 5 points over -1 to 1 are 0.5 apart. With
    // one point the step is the whole span, which avoids dividing by 0.
    const Real step = n > 1 ? span / Real(static_cast<std::int32_t>(n - 1)) : span;
    if (refuse_tiny_step(step)) return;
    // Stored only after both refusals have been passed, so count and step change together or not
    // at all.
    graph.domain_subdivisions[d()][k] = static_cast<std::int16_t>(n);
    graph.domain_step[d()][k] = step;
    if (refused) ui::error_box("Error: Must be at least", " 1 subdivision.");
}

// Edits field f once; gives the key that ended it.
void edit_field(int f, std::uint8_t& character, std::uint16_t& scan) {
    highlight(st.command_cursor, false);
    st.command_cursor = 0;
    frame_field(f, true);
    show_field_text(f);
    std::string text = st.domain_fields[f].text;
    character = 0;
    scan = 0;
    ui::edit_line(text, scan, character, st.clicked, 1, true);
    ui::full_viewport();
    // A text left as it was is not read back, so a stored bound is not replaced by the number its
    // shown text stands for.
    if (text != st.domain_fields[f].text) {
        draw_picture(true);
        if (f <= 6) apply_bound(f, text);
        else apply_subdivisions(f, text);
        compute_bounds();
        compute_scale();
        draw_picture(false);
    }
    // Refilled from the document, so a refused or corrected entry is replaced by the value in
    // force.
    fill_field_records();
    show_field_without_cursor(f);
}

bool pending_kind(std::uint16_t scan) {
    return (scan >= ui::SCAN_F1 && scan <= ui::SCAN_F1 + 5) || scan == ui::SCAN_F10 || scan == ui::SCAN_UP ||
           scan == ui::SCAN_DOWN;
}

// After an edit: Esc leaves, a function or arrow key is acted on next.
void after_edit(std::uint8_t character, std::uint16_t scan) {
    if (character == ui::CHAR_ESC) {
        st.done = true;
        return;
    }
    // Other keys that end an edit are dropped here; only F1 to F6, F10, Up and Down are kept for
    // the next pass.
    if (!pending_kind(scan)) return;
    st.pending = true;
    st.pending_character = character;
    st.pending_scan = scan;
}

// ---- The loop -------------------------------------------------------------------

// Down goes from the commands to field 1 and on to field 9, then back to
// command 1; Up the other way. Fields are numbered after the commands here.
void move_focus(std::uint16_t scan) {
    // With three commands the positions run from 1 to 12: field 9 is 12, and Down from there gives
    // 1. When a field is reached its command row stays marked until edit_field unmarks it.
    const int commands_shown = st.domain_command_count, total = commands_shown + FIELD_TOTAL;
    int at = st.command_cursor >= 1 ? st.command_cursor : commands_shown + st.domain_field;
    at = scan == ui::SCAN_UP ? (at == 1 ? total : at - 1) : (at == total ? 1 : at + 1);
    frame_field(st.domain_field, false);
    if (at <= commands_shown) {
        st.domain_field = 0;
        set_cursor(at);
        return;
    }
    st.domain_field = static_cast<std::int16_t>(at - commands_shown);
}

// Arrow keys move the focus; each field reached is edited, again while its
// edits end on Enter, until a key other than an arrow ends one.
void arrow_keys(std::uint8_t character, std::uint16_t scan) {
    // An edit ended by a click also leaves the loop, with clicked still set, so that run_pass
    // handles the click next.
    while ((scan == ui::SCAN_UP || scan == ui::SCAN_DOWN) && character != ui::CHAR_ESC && !st.clicked) {
        move_focus(scan);
        if (st.domain_field == 0) return;
        do {
            edit_field(st.domain_field, character, scan);
        } while (character == ui::CHAR_ENTER && !st.clicked);
        st.pending = false;
        if (character == ui::CHAR_ESC) {
            st.done = true;
            return;
        }
        if (scan == ui::SCAN_UP || scan == ui::SCAN_DOWN) continue;
        after_edit(character, scan);
    }
}

bool inside(const DomainField& field, int x, int y) {
    return x > field.left && x < field.right && y > field.top && y < field.bottom;
}

void handle_click() {
    ui::wait_buttons_up();
    st.clicked = false;
    // The position is read once, so a field edit started below cannot change which field or domain
    // this click meant.
    const int x = ui::pointer.pointer_x, y = ui::pointer.pointer_y;
    // The count is read again on each turn: after the common domain is chosen it drops to 1 and
    // the loop ends.
    for (int r = 1; r <= st.domain_command_count && !st.done; ++r)
        if (ui::pointer_on_row(r)) run_command(r);
    for (int f = 1; f <= FIELD_TOTAL && !st.done; ++f) {
        if (!inside(st.domain_fields[f], x, y)) continue;
        frame_field(st.domain_field, false);
        st.domain_field = static_cast<std::int16_t>(f);
        std::uint8_t character = 0;
        std::uint16_t scan = 0;
        edit_field(f, character, scan);
        after_edit(character, scan);
    }
    if (st.done) return;
    for (int i = 0; i <= graph.layer_count; ++i) {
        const int left = i * 3 * char_width() + list_left() - char_width();
        if (y > domain_row_y() - 2 && x > left && x < left + 3 * char_width()) {
            st.pending = false;
            choose_domain(i);
        }
    }
}

void handle_key(std::uint8_t character, std::uint16_t scan) {
    if (character == 'B' || character == 'b') {
        ui::screen.background_colour = static_cast<std::int16_t>(ui::screen.background_colour >= 15 ? 0 : ui::screen.background_colour + 1);
        platform::setbkcolor(ui::screen.background_colour);
    }
    // F3 chooses layer 3's domain, and does nothing when the graph has fewer than three layers.
    if (scan >= ui::SCAN_F1 && scan <= ui::SCAN_F1 + 5 && scan - ui::SCAN_F1 + 1 <= graph.layer_count)
        choose_domain(scan - ui::SCAN_F1 + 1);
    if (scan == ui::SCAN_F10) choose_domain(0);
    if (character == ui::CHAR_ESC || character == 'D' || character == 'd') st.done = true;
    if (st.domain_command_count == 3 && (character == 'U' || character == 'u')) use_common_domain();
    if (st.domain_command_count == 3 && (character == 'C' || character == 'c')) copy_common_domain();
    if (character == ui::CHAR_ENTER && scan == ui::SCAN_ENTER) run_command(st.command_cursor);
    // Does nothing unless the key is an arrow, and is skipped once the editor is to close.
    if (!st.done) arrow_keys(character, scan);
}

void run_pass() {
    ui::full_viewport();
    // A click that ended a field edit is handled even if the button is already up again.
    if (ui::pointer.pointer_present && (st.clicked || ui::pointer_button_down())) handle_click();
    if (st.done) return;
    if (!st.pending) ui::await_input();
    if (!st.pending && !ui::key_pressed()) return;
    std::uint8_t character = st.pending_character;
    std::uint16_t scan = st.pending_scan;
    if (!st.pending) ui::read_key(character, scan);
    // Cleared before the key is handled, because handling it may edit a field and leave a new
    // pending key.
    st.pending = false;
    st.pending_character = 0;
    st.pending_scan = 0;
    handle_key(character, scan);
}

void report_graphics_error() {
    const int code = platform::graphresult();
    if (code == platform::grOk) return;
    platform::text_write_line("Error: Contact Corvan Graphics");
    platform::text_write_line("Please give this code: 63-" + std::to_string(code));
}

}  // namespace

// Assigns into the existing object, so the st reference stays bound to it.
void domain_editor_reset() { domain_editor_state = DomainEditorState{}; }

void domain_editor() {
    // The domain is kept from the last use, but the graph may have fewer layers by now; the common
    // domain always exists.
    if (st.edited_domain > graph.layer_count) st.edited_domain = 0;
    st.aspect = ui::screen.display_class == ui::CLASS_CGA_HIGH ? Real(0.5) : Real(1);
    st.domain_field = 0;
    st.command_cursor = 0;
    st.done = false;
    st.clicked = false;
    st.pending = false;
    draw_editor();
    set_cursor(1);
    while (!st.done) run_pass();
    ui::full_viewport();
    report_graphics_error();
}

}  // namespace commands
