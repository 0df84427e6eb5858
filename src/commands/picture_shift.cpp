// The picture shift of "sHift..": the cross of the point picker moved from
// the screen centre, its displacement added to the picture's shift.
#include "commands/picture_shift.h"

#include <cstdint>

#include "commands/point_picker.h"
#include "document/graph_document.h"
#include "platform/graphics.h"
#include "ui/screen_helpers.h"

namespace commands {

namespace {

std::int16_t clamped_sum(std::int16_t a, int b) {
    int s = a + b;
    if (s > 32767) s = 32767;
    if (s < -32767) s = -32767;
    return static_cast<std::int16_t>(s);
}

}  // namespace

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
