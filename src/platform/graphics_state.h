// The graphics library's process-wide state, shared by its drawing files
// (graphics.cpp, graphics_lines.cpp, graphics_fill.cpp, graphics_text.cpp,
// graphics_image.cpp) and by the picture device that stands in for them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/framebuffer.h"
#include "platform/graphics.h"

namespace platform {

// The rectangle (screen pixels, inclusive) that drawing may touch: the
// viewport when it clips, else the whole screen.
struct ClipRect {
    int left, top, right, bottom;
};

struct GraphicsState {
    Framebuffer* fb = &framebuffer();
    bool open = false;
    int driver = 0;
    int mode = 0;
    int display_class = 5;
    int width = 640;
    int height = 480;
    int bits_per_pixel = 4;
    int max_colour = 15;
    int x_aspect = 10000;  // pixel width over height, times 10000
    int y_aspect = 10000;

    int colour = 15;       // as set
    int bk_colour = 0;
    LineSettingsType line{};
    std::uint16_t line_pattern = 0xFFFF;  // the bits a line steps through, most significant first
    FillSettingsType fill{SOLID_FILL, 15};
    std::array<std::uint8_t, 8> user_fill{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    int write_mode = COPY_PUT;
    ViewPortType view{};
    ClipRect clip{0, 0, 639, 479};  // follows view and the screen size
    int cp_x = 0;  // current position, viewport-relative
    int cp_y = 0;
    int result = grOk;

    int detected_driver = VGA;
    int detected_mode = VGAHi;
    int initgraph_failure = 0;
    std::size_t image_limit = 0;
};

extern GraphicsState graphics;

inline GraphicsState& graphics_state() { return graphics; }

// A colour number as the open mode draws it. A colour above the mode's
// highest is folded onto 1 .. max_colour instead of being masked, so that no
// colour but 0 ever lands on the background (2 in a two-colour mode is 1).
inline std::uint8_t mode_colour(int colour) {
    const int max_colour = graphics_state().max_colour;
    if (colour <= max_colour) return static_cast<std::uint8_t>(colour & max_colour);
    return static_cast<std::uint8_t>(1 + (colour - 1) % max_colour);
}

// The active page's pixels.
inline std::uint8_t* active_pixels() { return graphics.fb->pages[graphics.fb->active_page].data(); }

// Marks the visual page as changed when drawing went to it.
inline void visual_touched() {
    Framebuffer& fb = *graphics.fb;
    if (fb.active_page == fb.visual_page) ++fb.generation;
}

inline const ClipRect& clip_rect() { return graphics.clip; }

// Whether lines are drawn solid, thin and copied, so that every pixel a
// line walks is set to its colour.
inline bool lines_plain() {
    const GraphicsState& g = graphics;
    return g.line_pattern == 0xFFFF && g.line.thickness == NORM_WIDTH && g.write_mode == COPY_PUT && g.open;
}

// A solid line between two screen pixels known to be on the screen of
// pixels, width pixels a row; the same walk as the line drawer's run walk, in plain int. The
// step across is taken by a mask, not a branch: a mesh's short lines turn
// that way and this unpredictably.
[[gnu::always_inline]] inline void solid_walk(std::uint8_t* pixels, int width, PointType from, PointType to,
                                              std::uint8_t colour) {
    const int dx = to.x > from.x ? to.x - from.x : from.x - to.x, dy = to.y > from.y ? to.y - from.y : from.y - to.y;
    const std::ptrdiff_t sx = to.x >= from.x ? 1 : -1, sy = to.y >= from.y ? width : -width;
    const bool x_major = dx >= dy;
    const int major = x_major ? dx : dy, minor = x_major ? dy : dx;
    const std::ptrdiff_t along = x_major ? sx : sy, across = x_major ? sy : sx;
    std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(from.y) * width + from.x;
    int num = major;
    for (int i = 0; i <= major; ++i) {
        *p = colour;
        p += along;
        num += 2 * minor;
        const int steps = -static_cast<int>(num >= 2 * major);  // all ones where the walk steps across
        num -= 2 * major & steps;
        p += across & steps;
    }
}

// Recomputes the clip rectangle after the viewport or the mode changed.
void update_clip();

// Writes one screen pixel in the given write mode, if inside the clip rectangle.
inline void plot(const ClipRect& clip, int x, int y, std::uint8_t colour, int write_mode) {
    if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return;
    std::uint8_t& p = active_pixels()[static_cast<std::size_t>(y) * graphics_state().width + x];
    p = write_mode == XOR_PUT ? static_cast<std::uint8_t>(p ^ colour) : colour;
}

}  // namespace platform
