// Dragging the picture to turn the view and the wheel to zoom it: each new
// pointer position turns by the motion since the last one and draws one live
// picture, so motions that come while a picture is drawn are never queued.
#include "commands/view_drag.h"

#include <cstdlib>

#include "document/graph_document.h"
#include "render/view.h"
#include "ui/pointer.h"

namespace commands {

namespace {

constexpr int HALF_DEGREES_PER_TURN = 720;

struct PointerAt {
    int x = 0, y = 0;
};

PointerAt pointer_at() { return {ui::pointer.pointer_x, ui::pointer.pointer_y}; }

bool moved_from(PointerAt a, PointerAt b, int px) { return std::abs(a.x - b.x) >= px || std::abs(a.y - b.y) >= px; }

// The plane turn (a, b) by n pixels of motion, applied to the graph's view.
void turn_in_plane(int n_px, int a, int b, int sign) {
    if (n_px == 0) return;
    Matrix3 turn;
    render::mat_rotation(turn, drag_radians_per_px() * Real(n_px), a, b, sign);
    render::mat_multiply_into(turn, document::graph.view_matrix);
}

}  // namespace

Real drag_radians_per_px() { return Real(8) * real_arctan(Real(1)) / Real(HALF_DEGREES_PER_TURN); }

void turn_by_drag(int dx_px, int dy_px) {
    // The turned x grows to the right, y upward and z toward the viewer.
    turn_in_plane(dx_px, 1, 3, -1);
    turn_in_plane(dy_px, 2, 3, 1);
}

void zoom_by_wheel(int notches) {
    auto& g = document::graph;
    for (; notches > 0; --notches) g.view_zoom = g.view_zoom / Real(0.8);
    for (; notches < 0; ++notches) g.view_zoom = g.view_zoom * Real(0.8);
}

bool drag_view(const LiveTarget& target) {
    ui::read_pointer();
    const PointerAt start = pointer_at();
    PointerAt last = start;
    bool dragging = false;
    while (ui::pointer_button_down()) {
        const PointerAt now = pointer_at();
        if (!dragging) dragging = moved_from(now, start, DRAG_START_PX);
        if (dragging && moved_from(now, last, 1)) {
            turn_by_drag(now.x - last.x, now.y - last.y);
            last = now;
            live_view_changed(target);
        } else if (dragging) {
            live_view_settle(target);
        }
        ui::await_input();
    }
    if (dragging) live_view_finish(target);
    return dragging;
}

}  // namespace commands
