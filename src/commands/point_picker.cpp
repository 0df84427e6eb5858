// The point picker and the frame-area selection: a marker drawn with thick
// lines over a saved patch of screen, moved by keys or dragged with the
// pointer, and the frame area's exclusive-or rectangle that follows the
// corner markers, with the prompt on the bottom line.
#include "commands/point_picker.h"

#include <array>
#include <string>
#include <utility>

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "ui/pointer.h"
#include "ui/screen_helpers.h"

namespace commands {

PickState pick_state;

namespace {

// The marker on screen: where it is and the patch of screen it covers.
struct MarkerPatch {
    Marker kind = Marker::Cross;
    int x = 0, y = 0;
    std::array<std::uint8_t, 512> under{};  // enough for 11 x 11 pixels at any depth
    bool saved = false;
};

struct Patch {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The patch a marker at (x, y) covers.
Patch patch_of(Marker kind, int x, int y) {
    switch (kind) {
        case Marker::TopLeft: return {x, y, x + 10, y + 10};
        case Marker::BottomRight: return {x - 10, y - 10, x, y};
        case Marker::Cross: break;
    }
    return {x - 5, y - 5, x + 5, y + 5};
}

void draw_marker(MarkerPatch& m) {
    Patch p = patch_of(m.kind, m.x, m.y);
    ui::hide_pointer();
    std::size_t size = platform::imagesize(p.left, p.top, p.right, p.bottom);
    m.saved = size > 0 && size <= m.under.size();
    if (m.saved) platform::getimage(p.left, p.top, p.right, p.bottom, m.under.data());
    platform::LineSettingsType old;
    platform::getlinesettings(old);
    platform::setlinestyle(platform::SOLID_LINE, 0, platform::THICK_WIDTH);
    platform::setcolor(platform::getmaxcolor());
    switch (m.kind) {
        case Marker::Cross:
            platform::line(m.x, m.y - 5, m.x, m.y + 5);
            platform::line(m.x - 5, m.y, m.x + 5, m.y);
            break;
        case Marker::TopLeft:
            platform::line(m.x + 1, m.y + 1, m.x + 9, m.y + 1);
            platform::line(m.x + 1, m.y + 1, m.x + 1, m.y + 9);
            break;
        case Marker::BottomRight:
            platform::line(m.x - 9, m.y - 1, m.x - 1, m.y - 1);
            platform::line(m.x - 1, m.y - 9, m.x - 1, m.y - 1);
            break;
    }
    platform::setlinestyle(old.linestyle, old.upattern, old.thickness);
    ui::show_pointer();
}

void erase_marker(MarkerPatch& m) {
    if (!m.saved) return;
    Patch p = patch_of(m.kind, m.x, m.y);
    ui::hide_pointer();
    platform::putimage(p.left, p.top, m.under.data(), platform::COPY_PUT);
    ui::show_pointer();
    m.saved = false;
}

// Moves the marker for an arrow key or Home, keeping its patch on screen.
void move_by_key(MarkerPatch& m, std::uint16_t scan) {
    int step = pick_state.pick_step;
    Patch p = patch_of(m.kind, m.x, m.y);
    int x = m.x, y = m.y;
    if (scan == ui::SCAN_HOME) {
        if (m.kind == Marker::TopLeft) x = 0, y = 0;
        if (m.kind == Marker::BottomRight) x = platform::getmaxx(), y = platform::getmaxy();
    } else if (scan == ui::SCAN_UP && p.top >= step) {
        y -= step;
    } else if (scan == ui::SCAN_LEFT && p.left >= step) {
        x -= step;
    } else if (scan == ui::SCAN_RIGHT && p.right + step <= platform::getmaxx()) {
        x += step;
    } else if (scan == ui::SCAN_DOWN && p.bottom + step <= platform::getmaxy()) {
        y += step;
    } else {
        return;
    }
    erase_marker(m);
    m.x = x;
    m.y = y;
    draw_marker(m);
}

// The button went down: the point follows the pointer until the release.
void pick_with_pointer(MarkerPatch& m, ScreenPoint& start) {
    erase_marker(m);
    ui::read_pointer();
    if (m.kind == Marker::Cross) {
        start.x = static_cast<std::int16_t>(ui::pointer.pointer_x);
        start.y = static_cast<std::int16_t>(ui::pointer.pointer_y);
    }
    ui::cursor_cross();
    ui::wait_buttons_up();
    ui::read_pointer();
    m.x = ui::pointer.pointer_x;
    m.y = ui::pointer.pointer_y;
    ui::cursor_arrow();
    draw_marker(m);
}

// The Enter key's symbol in the PC character set: an arrow and a hook.
const std::string ENTER_SYMBOL = "\x11\xD9";

void prompt(const std::string& corner) {
    ui::hide_pointer();
    ui::bottom_line("Move " + corner + " corner. Then press " + ENTER_SYMBOL + ".", platform::getmaxy());
    ui::show_pointer();
}

// Draws the frame area in thin solid lines, exclusive-or or plain.
void frame_rectangle(bool exclusive_or) {
    const auto& area = document::graph.frame_area;
    ui::hide_pointer();
    platform::LineSettingsType old;
    platform::getlinesettings(old);
    platform::setlinestyle(platform::SOLID_LINE, 0, platform::NORM_WIDTH);
    platform::setcolor(platform::getmaxcolor());
    if (exclusive_or) platform::setwritemode(platform::XOR_PUT);
    platform::rectangle(area[0], area[1], area[2], area[3]);
    platform::setwritemode(platform::COPY_PUT);
    platform::setlinestyle(old.linestyle, old.upattern, old.thickness);
    ui::show_pointer();
}

// Puts a and b in order, with a beep when they were not.
void order(std::int16_t& a, std::int16_t& b) {
    if (b >= a) return;
    ui::beep();
    std::swap(a, b);
}

}  // namespace

void pick_reset() { pick_state = PickState{}; }

ScreenPoint pick_point(ScreenPoint& start, Marker kind) {
    MarkerPatch m;
    m.kind = kind;
    m.x = start.x;
    m.y = start.y;
    draw_marker(m);
    std::uint8_t ch = 0;
    while (ch != ui::CHAR_ENTER && ch != ui::CHAR_ESC) {
        if (ui::pointer_button_down()) {
            pick_with_pointer(m, start);
            break;
        }
        ui::await_input();
        if (!ui::key_pressed()) continue;
        std::uint16_t scan = 0;
        ui::read_key(ch, scan);
        if (ch == ui::CHAR_SPACE)
            pick_state.pick_step = static_cast<std::int16_t>(pick_state.pick_step == 10 ? 1 : 10);
        else
            move_by_key(m, scan);
    }
    erase_marker(m);
    return {static_cast<std::int16_t>(m.x), static_cast<std::int16_t>(m.y)};
}

void select_frame_area() {
    auto& area = document::graph.frame_area;
    ui::full_viewport();
    prompt("top-left");
    frame_rectangle(true);
    ScreenPoint corner{area[0], area[1]};
    const ScreenPoint top_left = pick_point(corner, Marker::TopLeft);
    frame_rectangle(true);
    area[0] = top_left.x;
    area[1] = top_left.y;
    prompt("bottom-right");
    frame_rectangle(true);
    corner = {area[2], area[3]};
    const ScreenPoint bottom_right = pick_point(corner, Marker::BottomRight);
    frame_rectangle(true);
    area[2] = bottom_right.x;
    area[3] = bottom_right.y;
    ui::clear_bottom_line();
    order(area[0], area[2]);
    order(area[1], area[3]);
    frame_rectangle(false);
}

}  // namespace commands
