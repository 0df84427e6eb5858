// The frame-area selection: an exclusive-or rectangle over the picture that
// follows the corner markers, with the prompt on the bottom line.
#include "commands/point_picker.h"

#include <string>
#include <utility>

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "render/picture_shift.h"
#include "ui/message_box.h"
#include "ui/pointer.h"

namespace commands {

namespace {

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

void select_frame_area() {
    auto& area = document::graph.frame_area;
    ui::full_viewport();
    prompt("top-left");
    frame_rectangle(true);
    render::ScreenPoint corner{area[0], area[1]};
    const render::ScreenPoint top_left = render::pick_point(corner, render::Marker::TopLeft);
    frame_rectangle(true);
    area[0] = top_left.x;
    area[1] = top_left.y;
    prompt("bottom-right");
    frame_rectangle(true);
    corner = {area[2], area[3]};
    const render::ScreenPoint bottom_right = render::pick_point(corner, render::Marker::BottomRight);
    frame_rectangle(true);
    area[2] = bottom_right.x;
    area[3] = bottom_right.y;
    ui::clear_bottom_line();
    order(area[0], area[2]);
    order(area[1], area[3]);
    frame_rectangle(false);
}

}  // namespace commands
