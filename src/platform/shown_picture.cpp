// The picture a window shows, pointer included (never drawn into the
// framebuffer itself, so the program's own pixels stay as it drew them).
#include "platform/shown_picture.h"

#include <algorithm>
#include <array>

#include "platform/framebuffer.h"
#include "platform/mouse.h"

namespace platform {

namespace {

// The pointer's part in screen row y, drawn into that row's pixels.
void draw_pointer_row(std::uint32_t* row, int width, int y) {
    const MouseCursor& c = mouse_cursor();
    const int mask_row = y - (c.y_px - c.hot_y);
    if (mask_row < 0 || mask_row >= 16) return;
    for (int col = 0; col < 16; ++col) {
        int x = c.x_px - c.hot_x + col;
        if (x < 0 || x >= width) continue;
        int bit = 15 - col;
        std::uint32_t& p = row[x];
        if (((c.masks[mask_row] >> bit) & 1) == 0) p = 0;
        if (((c.masks[16 + mask_row] >> bit) & 1) != 0) p ^= 0xFFFFFF;
    }
}

}  // namespace

void compose_shown_picture(std::vector<std::uint32_t>& pixels, int width, int height) {
    pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) compose_shown_row(&pixels[static_cast<std::size_t>(y) * width], width, y);
}

void compose_shown_row(std::uint32_t* row, int width, int y) {
    const Framebuffer& fb = framebuffer();
    const std::vector<std::uint8_t>& page = fb.pages[fb.visual_page & 1];
    const std::size_t begin = static_cast<std::size_t>(width) * y;
    // A copy of its own, which the row's stores cannot touch: the loop then
    // keeps it in registers.
    const std::array<std::uint32_t, 16> palette = fb.palette_rgb;
    const std::size_t count = page.size() > begin ? std::min<std::size_t>(width, page.size() - begin) : 0;
    const std::uint8_t* colours = page.data() + begin;
    for (std::size_t x = 0; x < count; ++x) row[x] = palette[colours[x] & 15];
    if (mouse_cursor().visible) draw_pointer_row(row, width, y);
}

}  // namespace platform
