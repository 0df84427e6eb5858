// The picture a window shows, pointer included (never drawn into the
// framebuffer itself, so the program's own pixels stay as it drew them).
#include "platform/shown_picture.h"

#include <algorithm>

#include "platform/framebuffer.h"
#include "platform/mouse.h"

namespace platform {

namespace {

// The pointer's part within rows first_row..end_row - 1.
void draw_pointer(std::vector<std::uint32_t>& pixels, int width, int first_row, int end_row) {
    const MouseCursor& c = mouse_cursor();
    for (int row = 0; row < 16; ++row) {
        int y = c.y_px - c.hot_y + row;
        if (y < first_row || y >= end_row) continue;
        for (int col = 0; col < 16; ++col) {
            int x = c.x_px - c.hot_x + col;
            if (x < 0 || x >= width) continue;
            int bit = 15 - col;
            std::uint32_t& p = pixels[static_cast<std::size_t>(y) * width + x];
            if (((c.masks[row] >> bit) & 1) == 0) p = 0;
            if (((c.masks[16 + row] >> bit) & 1) != 0) p ^= 0xFFFFFF;
        }
    }
}

}  // namespace

void compose_shown_picture(std::vector<std::uint32_t>& pixels, int width, int height) {
    pixels.resize(static_cast<std::size_t>(width) * height);
    compose_shown_rows(pixels, width, height, 0, height);
}

void compose_shown_rows(std::vector<std::uint32_t>& pixels, int width, int height, int first_row, int end_row) {
    const Framebuffer& fb = framebuffer();
    const std::vector<std::uint8_t>& page = fb.pages[fb.visual_page & 1];
    const std::size_t begin = static_cast<std::size_t>(width) * first_row;
    const std::size_t end = std::min({static_cast<std::size_t>(width) * end_row, pixels.size(), page.size()});
    for (std::size_t i = begin; i < end; ++i) pixels[i] = fb.palette_rgb[page[i] & 15];
    if (mouse_cursor().visible) draw_pointer(pixels, width, first_row, std::min(end_row, height));
}

}  // namespace platform
