// The shared drawing helpers of the interface units.
#include "ui/screen_helpers.h"

#include "platform/graphics.h"
#include "platform/picture_device.h"
#include "ui/pointer.h"
#include "ui/screen_metrics.h"

namespace ui {

void bottom_line(const std::string& text, int baseline) {
    // Both sizes go through the picture scale, so the bar fits its text on a picture of another
    // size too.
    const int line_height = platform::picture_dy(screen.line_height), char_width = platform::picture_dx(screen.char_width);
    const int x = (platform::getmaxx() - platform::textwidth(text)) / 2;
    const int y = baseline - line_height;
    platform::setfillstyle(platform::SOLID_FILL, 0);
    // The right edge mirrors the left: with getmaxx 639, a text 80 wide and cells of 8, x is 279
    // and the bar runs from 271 to 368.
    platform::bar(x - char_width, y - platform::picture_dy(2), platform::getmaxx() + char_width - x, y + line_height);
    platform::setcolor(1);
    platform::outtextxy(x, y, text);
}

void clear_bottom_line() {
    hide_pointer();
    // clear_inside leaves out the border pixel, so -1 and the maximum plus 1 make the fill reach
    // the screen edges.
    clear_inside(-1, platform::getmaxy() - screen.line_height - 2, platform::getmaxx() + 1, platform::getmaxy() + 1);
    show_pointer();
}

void clear_inside(int x1, int y1, int x2, int y2) {
    // The caller's fill style is put back below; bottom_line and frame_box leave theirs changed.
    platform::FillSettingsType fill;
    platform::getfillsettings(fill);
    platform::setfillstyle(platform::SOLID_FILL, 0);
    platform::bar(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    platform::setfillstyle(fill.pattern, fill.color);
}

void invert_area(int x1, int y1, int x2, int y2) {
    constexpr std::size_t LIMIT = 500;
    unsigned char image[LIMIT];
    const std::size_t size = platform::imagesize(x1, y1, x2, y2);
    // Must come before getimage, which would otherwise write past the fixed buffer.
    if (size == 0 || size > LIMIT) return;
    platform::getimage(x1, y1, x2, y2, image);
    // putimage wants the top left corner, whichever way round the corners came. Inverting twice
    // restores the area.
    platform::putimage(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, image, platform::NOT_PUT);
}

void clear_screen() {
    hide_pointer();
    platform::cleardevice();
    show_pointer();
}

void full_viewport() { platform::setviewport(0, 0, platform::getmaxx(), platform::getmaxy(), platform::CLIP_OFF); }

void frame_box(int x1, int y1, int x2, int y2, int colour, bool frame_only) {
    if (frame_only) {
        platform::setcolor(colour);
        platform::rectangle(x1, y1, x2, y2);
        return;
    }
    // 255 selects the dotted fill and is never set as a colour.
    if (colour == 255) {
        platform::setcolor(1);
        platform::setfillstyle(platform::CLOSE_DOT_FILL, 1);
    } else {
        platform::setcolor(colour);
        platform::setfillstyle(platform::SOLID_FILL, colour);
    }
    platform::bar3d(x1, y1, x2, y2, 0, true);
    // bar3d outlines in the current colour, which may equal the fill, so the frame is drawn again
    // in 1.
    platform::setcolor(1);
    platform::rectangle(x1, y1, x2, y2);
}

}  // namespace ui
