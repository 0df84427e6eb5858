// The view control: lays out the indicator square and the pad, draws the
// buttons and their symbols, and turns, zooms or reverts the view on keys,
// clicks, drags and the wheel until the user leaves, with the picture drawn
// anew in each new view while the panel stays over it.
#include "commands/view_control.h"

#include <algorithm>
#include <utility>

#include "commands/live_view.h"
#include "commands/view_drag.h"
#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "render/axes.h"
#include "render/view.h"
#include "ui/pointer.h"
#include "ui/saved_area.h"
#include "ui/screen_helpers.h"
#include "ui/screen_metrics.h"

namespace commands {

ViewControlState view_control_state;

namespace {

// Scan codes of buttons 1..9, and the step rotation (0: none) each turns by.
struct PadKey {
    std::uint16_t scan;
    int step;
};
constexpr PadKey PAD_KEYS[10] = {
    {0, 0},
    {ui::SCAN_END, 1},  {ui::SCAN_DOWN, 2},  {ui::SCAN_PGDN, 0},
    {ui::SCAN_LEFT, 3}, {ui::SCAN_PAD5, 0},  {ui::SCAN_RIGHT, 6},
    {ui::SCAN_HOME, 4}, {ui::SCAN_UP, 5},    {ui::SCAN_PGUP, 0},
};
constexpr std::uint16_t SCAN_MAIN_ROW_5 = 6;
// The standard view: keypad 0 (Ins) or the main-row 0, and the strip under the pad.
constexpr std::uint16_t SCAN_MAIN_ROW_0 = 11;
constexpr const char* STANDARD_LABEL = "0: oblique";

int step_of(std::uint16_t scan) {
    for (const PadKey& key : PAD_KEYS)
        if (key.scan == scan) return key.step;
    return 0;
}

bool is_pad_key(std::uint16_t scan) {
    if (scan == 0) return false;
    for (const PadKey& key : PAD_KEYS)
        if (key.scan == scan) return true;
    return scan == SCAN_MAIN_ROW_5 || scan == SCAN_MAIN_ROW_0 || scan == ui::SCAN_INS;
}

bool inside(const PadRect& r, int x, int y) { return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom; }

// ---- Symbols ----------------------------------------------------------------

// How a symbol is mirrored: none, left to right, or top to bottom.
enum class Mirror { None, Across, Upright };

struct Symbol {
    int x0, y0;  // the button's centre
    Mirror mirror;
};

int mirrored_angle(int angle, Mirror m) {
    if (m == Mirror::Across) return 180 - angle;
    if (m == Mirror::Upright) return 360 - angle;
    return angle;
}

int in_turn(int angle) { return ((angle % 360) + 360) % 360; }

// An elliptic arc anticlockwise from `from` to `to`, split where it passes
// 0; ry 0 draws a circular arc of radius rx, corrected for the pixel aspect.
void symbol_arc(const Symbol& s, int from, int to, int rx, int ry) {
    int a = mirrored_angle(from, s.mirror), b = mirrored_angle(to, s.mirror);
    if (s.mirror != Mirror::None) std::swap(a, b);  // mirroring reverses the sense
    a = in_turn(a);
    b = in_turn(b);
    auto part = [&](int start, int end) {
        if (ry == 0)
            platform::arc(s.x0, s.y0, start, end, rx);
        else
            platform::ellipse(s.x0, s.y0, start, end, rx, ry);
    };
    if (b <= a) {
        part(a, 360);
        a = 0;
    }
    part(a, b);
}

// The vertical radius a circle of radius r shows in the open mode.
int round_radius_y(int r) {
    int xasp = 10000, yasp = 10000;
    platform::getaspectratio(xasp, yasp);
    return std::max(1, real_round(Real(r) * Real(xasp) / Real(yasp)));
}

// A three-stroke arrowhead on the ellipse (rx, ry) at angle, pointing the
// way the arc runs there (anticlockwise, before mirroring).
void symbol_arrowhead(const Symbol& s, int angle, int rx, int ry) {
    Real t = Real(angle) * real_arctan(Real(1)) / Real(45);
    Real c = real_cos(t), sn = real_sin(t);
    Real tip_x = Real(rx) * c, tip_y = -(Real(ry) * sn);                // screen offsets
    Real dir_x = -(Real(rx) * sn), dir_y = -(Real(ry) * c);             // direction of travel
    Real len = real_sqrt(dir_x * dir_x + dir_y * dir_y);
    if (len == Real(0)) return;
    dir_x = dir_x / len;
    dir_y = dir_y / len;
    Real back = 4, side = 3;
    int fx = s.mirror == Mirror::Across ? -1 : 1, fy = s.mirror == Mirror::Upright ? -1 : 1;
    auto px = [&](Real x) { return s.x0 + fx * real_round(x); };
    auto py = [&](Real y) { return s.y0 + fy * real_round(y); };
    int x1 = px(tip_x - back * dir_x + side * dir_y), y1 = py(tip_y - back * dir_y - side * dir_x);
    int x2 = px(tip_x - back * dir_x - side * dir_y), y2 = py(tip_y - back * dir_y + side * dir_x);
    int xt = px(tip_x), yt = py(tip_y);
    platform::line(xt, yt, x1, y1);
    platform::line(xt, yt, x2, y2);
    platform::line(x1, y1, x2, y2);
}

void black_bar(int x1, int y1, int x2, int y2) {
    platform::setfillstyle(platform::SOLID_FILL, 0);
    platform::bar(x1, y1, x2, y2);
}

// Horizontal radii are kept inside the button (fit is its half width less a margin).
void circular_arrow(const Symbol& s, int b, int cls, int fit) {
    int r = std::min(cls == ui::CLASS_CGA_HIGH ? 2 * b : b, fit);
    symbol_arc(s, 20, 340, r, 0);
    symbol_arrowhead(s, 340, r, round_radius_y(r));
}

void upright_arrow(const Symbol& s, int b, int cls, int fit) {
    int rx = std::min(cls == ui::CLASS_CGA_HIGH ? b : b / 2, fit), ry = b;
    symbol_arc(s, 30, 330, rx, ry);
    black_bar(s.x0 - rx - 1, s.y0 - 1, s.x0 + rx + 1, s.y0 + 1);
    symbol_arc(s, 10, 30, rx, ry);
    symbol_arc(s, 330, 350, rx, ry);
    symbol_arrowhead(s, 10, rx, ry);
}

void flat_arrow(const Symbol& s, int b, int cls, int fit) {
    bool wide = cls == ui::CLASS_CGA_HIGH || cls == ui::CLASS_HERCULES;
    int rx = std::min(wide ? 2 * b : b, fit), ry = cls == ui::CLASS_HERCULES ? b / 4 : b / 2;
    symbol_arc(s, 300, 240, rx, ry);
    black_bar(s.x0 - 1, s.y0 - ry - 1, s.x0 + 1, s.y0 + ry + 1);
    symbol_arc(s, 240, 255, rx, ry);
    symbol_arc(s, 290, 300, rx, ry);
    symbol_arrowhead(s, 290, rx, ry);
}

void draw_symbol(int n, const PadRect& r) {
    int b = (r.bottom - r.top) / 3, cls = platform::display_class();
    int x0 = (r.left + r.right) / 2, y0 = (r.top + r.bottom) / 2;
    int cw = ui::screen.char_width, fit = (r.right - r.left) / 2 - 3;
    platform::setcolor(1);
    switch (n) {
        case 1: circular_arrow({x0, y0, Mirror::None}, b, cls, fit); break;
        case 7: circular_arrow({x0, y0, Mirror::Across}, b, cls, fit); break;
        case 2: upright_arrow({x0, y0, Mirror::None}, b, cls, fit); break;
        case 8: upright_arrow({x0, y0, Mirror::Upright}, b, cls, fit); break;
        case 4: flat_arrow({x0, y0, Mirror::None}, b, cls, fit); break;
        case 6: flat_arrow({x0, y0, Mirror::Across}, b, cls, fit); break;
        case 5:
            platform::line(x0 - b, y0, x0 + b, y0);
            platform::line(x0, y0 - b, x0, y0 + b);
            break;
        case 3: platform::outtextxy(x0 - cw, y0, "In"); break;
        case 9: platform::outtextxy(x0 - 3 * cw / 2 + 2, y0, "Out"); break;
    }
}

// ---- Opening and closing -------------------------------------------------------

// The screen under the open panel, when it could be kept; held here rather
// than on the stack so that a reset can always give the block back.
ui::SavedArea under_panel;

// Get final view: the screen as it was when the panel opened, put back when
// the final view's live pictures are over.
ui::SavedArea screen_at_opening;

// What one opening of the panel keeps.
struct Session {
    std::int16_t kept_cx = 0, kept_cy = 0;  // the indicator centre outside the panel
    bool final_view = false;               // turning the final view of "Get final view"
    bool redrawn = false;                  // live pictures replaced the screen under the panel
};
Session session;

// The lowest row the panel covers: the square, or the standard view's strip below the pad.
int panel_bottom_row() { return std::max<int>(view_control_state.square.bottom, view_control_state.standard_label.bottom); }

void keep_screen() {
    const PadRect& sq = view_control_state.square;
    ui::release_area(under_panel);
    under_panel = ui::save_area(sq.left, sq.top, view_control_state.panel.right, panel_bottom_row());
}

// The strip under the pad that names the standard view's key; a click on it
// gives that view too.
void draw_standard_label() {
    const PadRect& r = view_control_state.standard_label;
    platform::setfillstyle(platform::SOLID_FILL, platform::getmaxcolor());
    platform::bar(r.left, r.top, r.right, r.bottom);
    platform::setcolor(0);
    platform::outtextxy(r.left + 4, r.top + 2, STANDARD_LABEL);
}

void draw_pad() {
    const PadRect& p = view_control_state.panel;
    platform::setfillstyle(platform::SOLID_FILL, platform::getmaxcolor());
    platform::bar(p.left, p.top, p.right, p.bottom);
    for (int n = 1; n <= 9; ++n) {
        PadRect r = pad_button(n);
        platform::setfillstyle(platform::SOLID_FILL, 0);
        platform::setcolor(1);
        platform::bar3d(r.left, r.top, r.right, r.bottom, 0, false);
        draw_symbol(n, r);
    }
    draw_standard_label();
}

// The square filled, the viewport its inside, the indicator centred in it.
void open_square() {
    const PadRect& sq = view_control_state.square;
    platform::setfillstyle(platform::SOLID_FILL, render::view.indicator_background);
    platform::setcolor(1);
    platform::bar3d(sq.left, sq.top, sq.right, sq.bottom, 0, false);
    platform::setviewport(sq.left + 1, sq.top + 1, sq.right - 1, sq.bottom - 1, platform::CLIP_ON);
    render::view.indicator_cx = static_cast<std::int16_t>((sq.right - sq.left) / 2);
    render::view.indicator_cy = static_cast<std::int16_t>((sq.bottom - sq.top) / 2);
}

// The panel over a new live picture: the picture under it kept anew, then
// the pad and the square with the indicator in the new view.
void panel_over_picture() {
    ui::hide_pointer();
    keep_screen();
    draw_pad();
    open_square();
    render::draw_view_indicator(document::graph.view_matrix, 1);
    ui::show_pointer();
}

LiveTarget panel_target() { return {panel_over_picture, !session.final_view}; }

// The view changed: the picture under the panel follows it.
void view_changed() {
    session.redrawn = true;
    ui::hide_pointer();
    live_view_changed(panel_target());
    ui::show_pointer();
}

// Closing after live pictures: the graph's view leaves its full picture on
// the screen; the final view puts back the screen it covered.
void close_after_pictures() {
    if (session.final_view) {
        ui::release_area(under_panel);
        if (!ui::restore_or_clear(screen_at_opening)) view_control_state.screen_cleared = true;
        return;
    }
    if (live_view.picture_current && under_panel.image != nullptr) {
        ui::restore_area(under_panel);
        return;
    }
    // No copy, or the picture under the panel is not finished: drawn whole.
    ui::release_area(under_panel);
    live_view.picture_current = false;
    live_view_finish({nullptr, true});
}

void close_panel() {
    ui::full_viewport();
    ui::hide_pointer();
    render::view.indicator_cx = session.kept_cx;
    render::view.indicator_cy = session.kept_cy;
    if (session.redrawn)
        close_after_pictures();
    else if (!ui::restore_or_clear(under_panel))
        view_control_state.screen_cleared = true;
    ui::release_area(screen_at_opening);
    ui::full_viewport();
    ui::show_pointer();
}

// z up, x and y toward the viewer, 30 degrees above the x-y plane: the rows
// are the screen's right, up and toward-the-viewer directions in graph space.
void standard_view(Matrix3& m) {
    const Real quarter = real_arctan(Real(1));  // 45 degrees
    const Real c45 = real_cos(quarter), s45 = real_sin(quarter);
    const Real elevation = quarter * Real(2) / Real(3);  // 30 degrees
    const Real ce = real_cos(elevation), se = real_sin(elevation);
    const Real rows[3][3] = {
        {-s45, c45, Real(0)},
        {-(se * c45), -(se * s45), ce},
        {ce * c45, ce * s45, se},
    };
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) m.at(r, c) = rows[r - 1][c - 1];
}

// One pass of the loop: the key the user gave (pointer first), or none. A
// click is not overwritten by a key typed while the button was held; that
// key waits for the next pass.
// A press on the pad, the square or the strip; the pointer reads in screen
// pixels, the buttons are laid out the same way.
bool on_panel(int x, int y) {
    const ViewControlState& s = view_control_state;
    return inside(s.square, x, y) || inside(s.panel, x, y) || inside(s.standard_label, x, y);
}

// A press: a button's key, the standard view from the strip, Enter for the
// rest of the panel or a click on the picture; a drag on the picture turns
// the view and gives no key.
void pointer_input(std::uint8_t& ch, std::uint16_t& scan) {
    ui::read_pointer();
    const int x = ui::pointer.pointer_x, y = ui::pointer.pointer_y;
    if (!on_panel(x, y)) {
        if (drag_view(panel_target()))
            session.redrawn = true;
        else
            ch = ui::CHAR_ENTER;
        return;
    }
    if (int n = pad_button_at(x, y); n != 0)
        scan = pad_button_scan(n);
    else if (inside(view_control_state.standard_label, x, y))
        scan = SCAN_MAIN_ROW_0;
    else
        ch = ui::CHAR_ENTER;
    ui::wait_buttons_up();
}

void next_input(std::uint8_t& ch, std::uint16_t& scan) {
    ch = 0;
    scan = 0;
    if (ui::pointer.pointer_present && ui::pointer_button_down()) {
        pointer_input(ch, scan);
        return;
    }
    if (int notches = ui::take_wheel(); notches != 0) {
        zoom_by_wheel(notches);
        view_changed();
        return;
    }
    live_view_pause(panel_target());
    // Keys typed ahead of the pictures are taken before the panel waits again.
    if (!ui::key_pressed()) ui::await_input();
    if (ui::key_pressed()) ui::read_key(ch, scan);
}

}  // namespace

void view_control_reset() {
    ui::release_area(under_panel);
    ui::release_area(screen_at_opening);
    session = Session{};
    view_control_state = ViewControlState{};
}

void pad_layout() {
    ViewControlState& s = view_control_state;
    int cls = platform::display_class();
    render::view.indicator_aspect = cls == ui::CLASS_CGA_HIGH ? Real(2.2) : Real(1.2);
    render::view.indicator_background = static_cast<std::int16_t>(
        cls == ui::CLASS_CGA_HIGH || cls == ui::CLASS_HERCULES ? 0 : platform::getmaxcolor());
    s.button_size = cls == ui::CLASS_CGA_LOW ? 21 : 30;
    s.button_divisor = cls == ui::CLASS_CGA_HIGH ? 2 : 1;
    s.spacing = static_cast<std::int16_t>(s.button_size / 3 + s.button_size);
    int a = platform::getmaxy() / 4;
    int w = real_round(Real(a) * render::view.indicator_aspect);
    s.square = {static_cast<std::int16_t>(render::view.indicator_cx - w), static_cast<std::int16_t>(render::view.indicator_cy - a),
                static_cast<std::int16_t>(render::view.indicator_cx + w), static_cast<std::int16_t>(render::view.indicator_cy + a)};
    s.panel.left = static_cast<std::int16_t>(s.square.right + 10);
    s.panel.right = static_cast<std::int16_t>(s.panel.left + 3 * s.spacing + 4);
    s.panel.top = s.square.top;
    s.panel.bottom = static_cast<std::int16_t>(s.panel.top + (3 * s.spacing) / s.button_divisor + 4);
    s.standard_label = {s.panel.left, static_cast<std::int16_t>(s.panel.bottom + 1), s.panel.right,
                        static_cast<std::int16_t>(s.panel.bottom + 12)};
}

PadRect pad_button(int n) {
    const ViewControlState& s = view_control_state;
    int row = (n - 1) / 3 + 1, column = (n - 1) % 3 + 1;
    PadRect r;
    r.left = static_cast<std::int16_t>(s.panel.left + 4 + s.spacing * (column - 1));
    r.top = static_cast<std::int16_t>(s.panel.top + 4 + (s.spacing * (3 - row)) / s.button_divisor);
    r.right = static_cast<std::int16_t>(r.left + s.button_size);
    r.bottom = static_cast<std::int16_t>(r.top + s.button_size / s.button_divisor);
    return r;
}

int pad_button_at(int x, int y) {
    for (int n = 1; n <= 9; ++n) {
        PadRect r = pad_button(n);
        if (r.left < x && x < r.right && r.top < y && y < r.bottom) return n;
    }
    return 0;
}

std::uint16_t pad_button_scan(int n) { return n >= 1 && n <= 9 ? PAD_KEYS[n].scan : 0; }

bool pad_key_action(std::uint16_t scan) {
    if (!is_pad_key(scan)) return false;
    auto& g = document::graph;
    if (int step = step_of(scan); step != 0) {
        render::mat_multiply_into(render::view.view_step[step], g.view_matrix);
    } else if (scan == ui::SCAN_PGUP) {
        g.view_zoom = g.view_zoom * Real(0.8);
    } else if (scan == ui::SCAN_PGDN) {
        g.view_zoom = g.view_zoom / Real(0.8);
    } else if (scan == SCAN_MAIN_ROW_0 || scan == ui::SCAN_INS) {
        standard_view(g.view_matrix);
        render::refresh_view_working();
    } else {  // keypad 5 or the main-row 5
        g.view_matrix = render::view.revert_view;
        g.view_zoom = render::view.revert_zoom;
        render::refresh_view_working();
    }
    return true;
}

namespace {

void run_panel(bool final_view) {
    view_control_state.screen_cleared = false;
    session = Session{};
    session.final_view = final_view;
    session.kept_cx = render::view.indicator_cx;
    session.kept_cy = render::view.indicator_cy;
    live_view_begin();
    ui::full_viewport();
    pad_layout();
    ui::hide_pointer();
    // The final view's pictures cover the dialog; the screen is put back after them.
    ui::release_area(screen_at_opening);
    if (final_view) screen_at_opening = ui::save_area(0, 0, platform::getmaxx(), platform::getmaxy());
    keep_screen();
    if (under_panel.image == nullptr) ui::beep();
    draw_pad();
    open_square();
    render::draw_view_indicator(document::graph.view_matrix, 1);
    ui::show_pointer();
    std::uint8_t ch = 0;
    std::uint16_t scan = 0;
    do {
        next_input(ch, scan);
        if (is_pad_key(scan)) {
            render::draw_view_indicator(document::graph.view_matrix, render::view.indicator_background);
            pad_key_action(scan);
            render::draw_view_indicator(document::graph.view_matrix, 1);
            view_changed();
        }
    } while (ch != ui::CHAR_ENTER && ch != ui::CHAR_ESC);
    close_panel();
}

}  // namespace

void view_control() { run_panel(false); }

void final_view_control() { run_panel(true); }

}  // namespace commands
