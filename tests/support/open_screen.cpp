// The test screen of the interface units.
#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "support/open_screen.h"
#include "ui/line_editor.h"
#include "ui/pointer.h"
#include "ui/screen_metrics.h"

namespace test_support {

void open_screen(int driver, int mode) {
    platform::reset_graphics();
    platform::console_unit_reset();
    platform::initgraph(driver, mode, "");
    ui::reset_screen_metrics();
    ui::reset_pointer_state();
    ui::reset_line_editor();
    ui::screen.display_class = static_cast<std::uint8_t>(platform::display_class());
    ui::screen.line_height = 8;
    ui::screen.char_width = 8;
    ui::screen.edit_colour = static_cast<std::int16_t>(platform::getmaxcolor());
    ui::init_pointer();
}

std::vector<std::uint8_t> visual_page() {
    const platform::Framebuffer& fb = platform::framebuffer();
    return fb.pages[fb.visual_page];
}

int pixel(int x, int y) {
    const platform::Framebuffer& fb = platform::framebuffer();
    if (x < 0 || y < 0 || x >= fb.width || y >= fb.height) return -1;
    return fb.pages[fb.visual_page][static_cast<std::size_t>(y) * fb.width + x];
}

int count_colour(int x1, int y1, int x2, int y2, int colour) {
    int count = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (pixel(x, y) == colour) ++count;
    return count;
}

}  // namespace test_support
