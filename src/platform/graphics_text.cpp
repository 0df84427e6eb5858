// Text in the 8x8 font: glyphs drawn transparently in the current colour,
// clipped pixel by pixel; and the opaque character cells of the console.
#include <algorithm>
#include <cstring>

#include "platform/font8x8.h"
#include "platform/graphics_state.h"
#include "platform/picture_device.h"

namespace platform {

namespace {

// One glyph's set pixels at screen position (x, y), clipped.
void draw_glyph(const ClipRect& clip, long long x, long long y, unsigned char c, std::uint8_t colour) {
    const std::uint8_t* rows = glyph_rows(c);
    for (int r = 0; r < 8; ++r) {
        // Kept in long long so that a position near the int limits cannot overflow; the casts for
        // plot come only after the clip tests.
        long long py = y + r;
        if (py < clip.top || py > clip.bottom || rows[r] == 0) continue;
        for (int b = 0; b < 8; ++b) {
            long long px = x + b;
            // The top bit is the leftmost pixel: b = 0 tests 0x80 and b = 7 tests 0x01. Clear bits
            // are skipped, which leaves the background showing.
            if ((rows[r] & (0x80 >> b)) && px >= clip.left && px <= clip.right)
                plot(clip, static_cast<int>(px), static_cast<int>(py), colour, COPY_PUT);
        }
    }
}

void draw_text(int x, int y, const std::string& text) {
    const GraphicsState& g = graphics_state();
    if (!g.open) return;
    if (picture_device_active()) return picture_text(x, y, text);
    ClipRect clip = clip_rect();
    long long sx = static_cast<long long>(x) + g.view.left, sy = static_cast<long long>(y) + g.view.top;
    std::uint8_t colour = mode_colour(g.colour);
    // Taking each char as unsigned keeps bytes above 127 from turning negative before the glyph
    // lookup.
    for (unsigned char c : text) {
        draw_glyph(clip, sx, sy, c, colour);
        sx += 8;
    }
    visual_touched();
}

}  // namespace

void outtext(const std::string& text) {
    // Drawing comes first because it starts at the position that moverel then changes. The
    // position advances even when graphics is closed or the text is clipped away.
    draw_text(getx(), gety(), text);
    moverel(textwidth(text), 0);
}

void outtextxy(int x, int y, const std::string& text) { draw_text(x, y, text); }

int textwidth(const std::string& text) {
    return picture_device_active() ? picture_text_width(text) : 8 * static_cast<int>(text.size());
}

int textheight(const std::string& /*text*/) { return picture_device_active() ? picture_text_height() : 8; }

// Takes screen coordinates: neither the viewport nor the clip rectangle applies, only the screen
// edges. Clear bits are written as 0, so a cell replaces whatever was there.
void console_cell(int x, int y, unsigned char c, int colour) {
    const GraphicsState& g = graphics_state();
    if (!g.open) return;
    const std::uint8_t* rows = glyph_rows(c);
    std::uint8_t ink = mode_colour(colour);
    for (int r = 0; r < 8; ++r) {
        int py = y + r;
        if (py < 0 || py >= g.height) continue;
        for (int b = 0; b < 8; ++b) {
            int px = x + b;
            if (px >= 0 && px < g.width)
                active_pixels()[static_cast<std::size_t>(py) * g.width + px] = (rows[r] & (0x80 >> b)) ? ink : 0;
        }
    }
    visual_touched();
}

void scroll_screen_up(int rows) {
    const GraphicsState& g = graphics_state();
    if (!g.open || rows <= 0) return;
    // Without this limit a larger count would make the height difference negative, and it would
    // convert to a huge size below.
    rows = std::min(rows, g.height);
    std::uint8_t* pixels = active_pixels();
    std::size_t row_bytes = static_cast<std::size_t>(g.width);
    // The two ranges overlap, hence memmove. With height 480 and rows 8, 472 rows move up and the
    // last 8 are zeroed.
    std::memmove(pixels, pixels + rows * row_bytes, (g.height - rows) * row_bytes);
    std::memset(pixels + (g.height - rows) * row_bytes, 0, rows * row_bytes);
    visual_touched();
}

}  // namespace platform
