// Drawing the layer labels of the legend; moving them is the view
// control's business and lives beside it. A layer coloured by value shows,
// under its name, the ramp between the two end values of its range.
#include "render/legend.h"

#include <algorithm>
#include <string>

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/math_fault.h"
#include "platform/number_text.h"
#include "platform/picture_device.h"
#include "render/colour_ramp.h"
#include "ui/pointer.h"
#include "ui/screen_metrics.h"

namespace render {

namespace {

constexpr int RAMP_STEP_PX = 8;  // the width of one colour of the ramp, screen pixels
constexpr int GAP_PX = 3;        // between an end value and the ramp

bool shows_ramp(int layer) { return colours_by_value() && colour_ramp.ranges[layer].known; }

// The end values as the number fields show them. Writing a value beyond the
// text's reach records a fault that belongs to no drawing.
std::string value_text(long double v) {
    const std::string text = platform::real_to_text(Real(v));
    platform::clear_math_fault();
    return text;
}

// The row under the name, in drawing pixels: its left and top corner, the
// end values' texts and the whole width.
struct RampRow {
    int left, top;
    std::string lo, hi;
    int width;
};

RampRow ramp_row(int layer) {
    const auto& l = document::graph.layers[layer];
    const ValueRange& range = colour_ramp.ranges[layer];
    RampRow row{platform::picture_x(l.label_x), platform::picture_y(l.label_y + ui::screen.line_height + 2),
                value_text(range.lo), value_text(range.hi), 0};
    const int ramp_width = static_cast<int>(ramp_colours().size()) * platform::picture_dx(RAMP_STEP_PX);
    row.width = platform::textwidth(row.lo) + 2 * platform::picture_dx(GAP_PX) + ramp_width + platform::textwidth(row.hi);
    return row;
}

// The low end, one bar of each colour of the ramp, the high end.
void draw_ramp(int layer) {
    const RampRow row = ramp_row(layer);
    const int step = platform::picture_dx(RAMP_STEP_PX), height = platform::picture_dy(ui::screen.line_height - 1);
    platform::setcolor(document::graph.layers[layer].color);
    platform::outtextxy(row.left, row.top, row.lo);
    int x = row.left + platform::textwidth(row.lo) + platform::picture_dx(GAP_PX);
    for (int colour : ramp_colours()) {
        platform::setfillstyle(platform::SOLID_FILL, colour);
        platform::bar(x, row.top, x + step - 1, row.top + height - 1);
        x += step;
    }
    platform::outtextxy(x + platform::picture_dx(GAP_PX), row.top, row.hi);
}

}  // namespace

LabelBox label_box(int layer) {
    const auto& l = document::graph.layers[layer];
    const int x = platform::picture_x(l.label_x), y = platform::picture_y(l.label_y);
    const int dx = platform::picture_dx(1), dy = platform::picture_dy(1);
    LabelBox box{x - dx, y - dy, x + platform::textwidth(l.name) + dx, y + platform::picture_dy(ui::screen.line_height)};
    if (shows_ramp(layer)) {
        const RampRow row = ramp_row(layer);
        box.right = std::max(box.right, row.left + row.width + dx);
        box.bottom = row.top + platform::picture_dy(ui::screen.line_height);
    }
    return box;
}

void draw_label(int layer) {
    const auto& l = document::graph.layers[layer];
    const LabelBox box = label_box(layer);
    ui::hide_pointer();
    platform::FillSettingsType fill;
    platform::getfillsettings(fill);
    platform::setfillstyle(platform::SOLID_FILL, 0);
    platform::setcolor(0);
    platform::bar3d(box.left, box.top, box.right, box.bottom, 0, false);
    platform::setcolor(l.color);
    platform::outtextxy(platform::picture_x(l.label_x), platform::picture_y(l.label_y), l.name);
    if (shows_ramp(layer)) draw_ramp(layer);
    platform::setfillstyle(fill.pattern, fill.color);
    ui::show_pointer();
}

void frame_label(int layer, int colour) {
    const LabelBox box = label_box(layer);
    ui::hide_pointer();
    platform::setcolor(colour);
    platform::rectangle(box.left, box.top, box.right, box.bottom);
    ui::show_pointer();
}

void draw_labels() {
    for (int i = 1; i <= document::graph.layer_count; ++i) draw_label(i);
}

}  // namespace render
