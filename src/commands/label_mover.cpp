// Moving the layer labels: by dragging with the pointer or step by step with
// the arrow keys, each label kept by its top-left corner in the document.
#include "commands/label_mover.h"

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "render/legend.h"
#include "ui/pointer.h"
#include "ui/screen_metrics.h"

namespace commands {

LabelMoverState label_mover;

void label_mover_reset() { label_mover = LabelMoverState{}; }
namespace {

document::Layer& layer_of(int i) { return document::graph.layers[i]; }

int name_width(int i) { return platform::textwidth(layer_of(i).name); }

void blank_label(int i) {
    render::LabelBox b = render::label_box(i);
    ui::hide_pointer();
    platform::setfillstyle(platform::SOLID_FILL, 0);
    platform::setcolor(0);
    platform::bar3d(b.left, b.top, b.right, b.bottom, 0, false);
    ui::show_pointer();
}

// Places the pointer at a screen pixel; the driver counts x twice over in class 0.
void place_pointer(int x, int y) {
    ui::move_pointer(platform::display_class() == ui::CLASS_CGA_LOW ? 2 * x : x, y);
}

// Moves label i one step for an arrow key when it stays inside the limits;
// false for any other key.
bool step_label(int i, std::uint16_t scan) {
    document::Layer& l = layer_of(i);
    int step = label_mover.label_step;
    int x = l.label_x, y = l.label_y;
    switch (scan) {
        case ui::SCAN_LEFT: if (step < x) x -= step; break;
        case ui::SCAN_UP: if (step < y) y -= step; break;
        case ui::SCAN_RIGHT: if (x + step + name_width(i) < platform::getmaxx()) x += step; break;
        case ui::SCAN_DOWN: if (y + step < platform::getmaxy()) y += step; break;
        default: return false;
    }
    blank_label(i);
    l.label_x = static_cast<std::int16_t>(x);
    l.label_y = static_cast<std::int16_t>(y);
    return true;
}

}  // namespace

int label_at_pointer() {
    int found = 0, px = ui::pointer.pointer_x, py = ui::pointer.pointer_y;
    for (int i = 1; i <= document::graph.layer_count; ++i) {
        const document::Layer& l = layer_of(i);
        if (l.label_x <= px && px <= l.label_x + name_width(i) + 1 && l.label_y <= py &&
            py <= l.label_y + ui::screen.line_height)
            found = i;
    }
    return found;
}

void drag_label(int i) {
    document::Layer& l = layer_of(i);
    place_pointer(l.label_x, l.label_y - ui::screen.line_height / 2);
    ui::cursor_underline();
    ui::wait_buttons_up();
    blank_label(i);
    ui::read_pointer();
    l.label_x = static_cast<std::int16_t>(ui::pointer.pointer_x);
    l.label_y = static_cast<std::int16_t>(ui::pointer.pointer_y);
    render::draw_label(i);
    ui::init_pointer();
    place_pointer(l.label_x, l.label_y);
}

void move_labels_by_keys() {
    int count = document::graph.layer_count;
    if (count < 1) return;
    int i = 1;
    render::frame_label(i, 1);
    while (i <= count) {
        std::uint8_t ch = 0;
        std::uint16_t scan = 0;
        ui::read_key(ch, scan);
        if (ch == ui::CHAR_ENTER || ch == ui::CHAR_ESC) {
            render::frame_label(i, 0);
            return;
        }
        if (ch == ui::CHAR_SPACE) {
            label_mover.label_step = static_cast<std::int16_t>(11 - label_mover.label_step);
            continue;
        }
        if (scan == ui::SCAN_TAB) {
            render::frame_label(i, 0);
            ++i;
        } else if (!step_label(i, scan)) {
            continue;
        }
        if (i <= count) {
            render::draw_label(i);
            render::frame_label(i, 1);
        }
    }
}

}  // namespace commands
