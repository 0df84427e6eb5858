// Drawing the layer labels of the legend; moving them is the view
// control's business and lives beside it.
#include "render/legend.h"

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/picture_device.h"
#include "ui/pointer.h"
#include "ui/screen_metrics.h"

namespace render {

LabelBox label_box(int layer) {
    const auto& l = document::graph.layers[layer];
    const int x = platform::picture_x(l.label_x), y = platform::picture_y(l.label_y);
    const int dx = platform::picture_dx(1), dy = platform::picture_dy(1);
    return {x - dx, y - dy, x + platform::textwidth(l.name) + dx, y + platform::picture_dy(ui::screen.line_height)};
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
    platform::setfillstyle(fill.pattern, fill.color);
    platform::setcolor(l.color);
    platform::outtextxy(platform::picture_x(l.label_x), platform::picture_y(l.label_y), l.name);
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
