// The point picker and the picture shift: a marker drawn with thick lines
// over a saved patch of screen, moved by keys or dragged with the pointer.
#include "commands/picture_shift.h"

#include <array>
#include <cstdint>

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "ui/message_box.h"
#include "ui/pointer.h"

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

std::int16_t clamped_sum(std::int16_t a, int b) {
    int s = a + b;
    if (s > 32767) s = 32767;
    if (s < -32767) s = -32767;
    return static_cast<std::int16_t>(s);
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

void pick_shift(int& dx, int& dy) {
    ScreenPoint start{static_cast<std::int16_t>(platform::getmaxx() / 2),
                      static_cast<std::int16_t>(platform::getmaxy() / 2)};
    ScreenPoint end = pick_point(start, Marker::Cross);
    dx = end.x - start.x;
    dy = end.y - start.y;
}

void shift_picture() {
    int dx = 0, dy = 0;
    pick_shift(dx, dy);
    auto& g = document::graph;
    g.shift_x = clamped_sum(g.shift_x, dx);
    g.shift_y = clamped_sum(g.shift_y, dy);
    ui::clear_screen();
}

}  // namespace commands
