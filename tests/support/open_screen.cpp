// The test screen of the interface units.
#include "platform/console.h"
#include "platform/font8x8.h"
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
    // The display class and the highest colour are asked for after initgraph, so that they belong
    // to the mode just opened.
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
    // Page bytes run from 0 to 255, so -1 equals no colour number and count_colour may be given a
    // rectangle that reaches over the edge.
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

namespace {

// The text's glyphs with their top left corner at (x, y) of page.
bool text_at(const std::vector<std::uint8_t>& page, int width, const std::string& text, int x, int y) {
    // The first set pixel gives the ink. From then on set pixels must have that colour and clear
    // ones must not, so the text is found in whatever colour it was drawn.
    int ink = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t* rows = platform::glyph_rows(static_cast<unsigned char>(text[i]));
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                // Cells stand 8 pixels apart: with the text at (100, 50), row 3, column 2 of the
                // second character is pixel (110, 53). Nothing is checked here, so the caller must
                // keep the whole text inside the page.
                const int seen = page[static_cast<std::size_t>(y + r) * width + x + 8 * static_cast<int>(i) + c];
                const bool set = (rows[r] >> (7 - c)) & 1;
                if (set && ink < 0) ink = seen;
                if (set != (seen == ink)) return false;
            }
    }
    // A text without a set pixel, the empty one included, counts as not shown.
    return ink >= 0;
}

}  // namespace

bool screen_shows(const std::string& text) {
    const platform::Framebuffer& fb = platform::framebuffer();
    const std::vector<std::uint8_t>& page = fb.pages[fb.visual_page];
    const int span = 8 * static_cast<int>(text.size());
    // Every pixel position is tried, not just multiples of 8. The bounds keep each cell on the
    // page, as text_at needs: at 480 lines the last y is 472, and a text wider than the screen is
    // never tried.
    for (int y = 0; y + 8 <= fb.height; ++y)
        for (int x = 0; x + span <= fb.width; ++x)
            if (text_at(page, fb.width, text, x, y)) return true;
    return false;
}

}  // namespace test_support
