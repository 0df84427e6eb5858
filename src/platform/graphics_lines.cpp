// Lines, rectangles, polylines and pixels: a Bresenham walk that is clipped
// by working out which of its steps fall inside the clip rectangle, so the
// pixel loop itself never tests bounds; a tight loop for solid copy lines.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/graphics_state.h"
#include "platform/picture_device.h"

namespace platform {

namespace {

// One walk from (a1, b1) over `major` steps along a, advancing b by `minor`
// in total; a and b are x and y (x-major) or y and x (y-major).
struct Walk {
    long long a1, b1;
    long long major, minor;  // absolute differences, major >= minor
    int sa, sb;               // step directions, +1 or -1
};

// Products of two coordinate differences need more than 64 bits when the
// end points are far outside the screen.
using Wide = __int128;

// Offset along the minor axis after `step` steps: the nearest whole number
// to step * minor / major, halves rounded up.
long long minor_offset(const Walk& w, long long step) {
    if (w.major == 0) return 0;
    return static_cast<long long>((2 * Wide(step) * w.minor + w.major) / (2 * Wide(w.major)));
}

// The first step whose minor offset is at least k (major + 1 when none is).
long long first_step_reaching(const Walk& w, long long k) {
    if (k <= 0) return 0;
    if (w.minor == 0) return w.major + 1;
    Wide num = 2 * Wide(k) * w.major - w.major;  // need 2 * step * minor >= num
    Wide step = (num + 2 * Wide(w.minor) - 1) / (2 * Wide(w.minor));
    return step > w.major + 1 ? w.major + 1 : static_cast<long long>(step);
}

// Steps [first, last] of the walk whose pixels lie inside [alo, ahi] x [blo, bhi].
bool visible_steps(const Walk& w, long long alo, long long ahi, long long blo, long long bhi, long long& first,
                   long long& last) {
    long long a_from = w.sa > 0 ? alo - w.a1 : w.a1 - ahi;
    long long a_to = w.sa > 0 ? ahi - w.a1 : w.a1 - alo;
    long long off_lo = w.sb > 0 ? blo - w.b1 : w.b1 - bhi;
    long long off_hi = w.sb > 0 ? bhi - w.b1 : w.b1 - blo;
    if (off_hi < 0) return false;
    first = std::max({0LL, a_from, first_step_reaching(w, off_lo)});
    last = std::min({w.major, a_to, first_step_reaching(w, off_hi + 1) - 1});
    return first <= last;
}

// Walks the visible steps writing pixels; `a_stride`/`b_stride` are the
// buffer offsets of one step along a and b.
void run_walk(const Walk& w, long long first, long long last, std::ptrdiff_t a_stride, std::ptrdiff_t b_stride,
              std::uint8_t* origin, std::uint8_t colour, std::uint16_t pattern, bool exclusive) {
    long long two_major = 2 * w.major, two_minor = 2 * w.minor;
    long long num = w.major, b_off = 0;
    if (first > 0) {
        num = static_cast<long long>((2 * Wide(first) * w.minor + w.major) % Wide(two_major));
        b_off = minor_offset(w, first);
    }
    std::uint8_t* p = origin + (w.a1 + w.sa * first) * a_stride + (w.b1 + w.sb * b_off) * b_stride;
    std::ptrdiff_t step_a = w.sa * a_stride, step_b = w.sb * b_stride;
    if (pattern == 0xFFFF && !exclusive) {
        for (long long i = first; i <= last; ++i) {
            *p = colour;
            p += step_a;
            num += two_minor;
            if (num >= two_major) {
                num -= two_major;
                p += step_b;
            }
        }
        return;
    }
    for (long long i = first; i <= last; ++i) {
        if (pattern & (0x8000u >> (i & 15))) *p = exclusive ? static_cast<std::uint8_t>(*p ^ colour) : colour;
        p += step_a;
        num += two_minor;
        if (num >= two_major) {
            num -= two_major;
            p += step_b;
        }
    }
}

// One pixel-wide line in screen coordinates, clipped to `clip`.
void thin_line(const ClipRect& clip, long long x1, long long y1, long long x2, long long y2, std::uint8_t colour,
               std::uint16_t pattern, bool exclusive) {
    long long dx = x2 > x1 ? x2 - x1 : x1 - x2;
    long long dy = y2 > y1 ? y2 - y1 : y1 - y2;
    int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    const std::ptrdiff_t width = graphics_state().width;
    std::uint8_t* origin = active_pixels();
    long long first = 0, last = -1;
    bool inside = x1 >= clip.left && x1 <= clip.right && x2 >= clip.left && x2 <= clip.right && y1 >= clip.top &&
                  y1 <= clip.bottom && y2 >= clip.top && y2 <= clip.bottom;
    if (inside) {
        if (dx >= dy)
            run_walk(Walk{x1, y1, dx, dy, sx, sy}, 0, dx, 1, width, origin, colour, pattern, exclusive);
        else
            run_walk(Walk{y1, x1, dy, dx, sy, sx}, 0, dy, width, 1, origin, colour, pattern, exclusive);
    } else if (dx >= dy) {
        Walk w{x1, y1, dx, dy, sx, sy};
        if (visible_steps(w, clip.left, clip.right, clip.top, clip.bottom, first, last))
            run_walk(w, first, last, 1, width, origin, colour, pattern, exclusive);
    } else {
        Walk w{y1, x1, dy, dx, sy, sx};
        if (visible_steps(w, clip.top, clip.bottom, clip.left, clip.right, first, last))
            run_walk(w, first, last, width, 1, origin, colour, pattern, exclusive);
    }
}

// A line in viewport-relative coordinates in the current colour, style,
// thickness and write mode. Thick lines are three thin ones side by side
// across the major axis.
void styled_line(int x1, int y1, int x2, int y2) {
    const GraphicsState& g = graphics;
    if (!g.open) return;
    const ClipRect& clip = g.clip;
    long long ax = static_cast<long long>(x1) + g.view.left, ay = static_cast<long long>(y1) + g.view.top;
    long long bx = static_cast<long long>(x2) + g.view.left, by = static_cast<long long>(y2) + g.view.top;
    std::uint8_t colour = mode_colour(g.colour);
    bool exclusive = g.write_mode == XOR_PUT;
    thin_line(clip, ax, ay, bx, by, colour, g.line_pattern, exclusive);
    if (g.line.thickness == THICK_WIDTH) {
        bool x_major = (bx > ax ? bx - ax : ax - bx) >= (by > ay ? by - ay : ay - by);
        int ox = x_major ? 0 : 1, oy = x_major ? 1 : 0;
        thin_line(clip, ax - ox, ay - oy, bx - ox, by - oy, colour, g.line_pattern, exclusive);
        thin_line(clip, ax + ox, ay + oy, bx + ox, by + oy, colour, g.line_pattern, exclusive);
    }
}

// The screen pixel of the viewport-relative point p into at; false when it
// is outside the clip rectangle.
[[gnu::always_inline]] inline bool clipped_in(const PointType& p, PointType& at) {
    const GraphicsState& g = graphics;
    const long long x = static_cast<long long>(p.x) + g.view.left, y = static_cast<long long>(p.y) + g.view.top;
    at = {static_cast<int>(x), static_cast<int>(y)};
    return x >= g.clip.left && x <= g.clip.right && y >= g.clip.top && y <= g.clip.bottom;
}

// Most lines a picture is made of are solid, thin, copied and on the
// screen: they take a plain walk with no clipping at all.
void plain_or_styled_line(int x1, int y1, int x2, int y2) {
    PointType a, b;
    if (lines_plain() && clipped_in({x1, y1}, a) && clipped_in({x2, y2}, b))
        return solid_walk(active_pixels(), graphics.width, a, b, mode_colour(graphics.colour));
    styled_line(x1, y1, x2, y2);
}

// A polyline of plain sides (solid, thin, copied, every corner on the
// screen) is checked once and its sides walked with no clipping, as
// plain_or_styled_line walks each alone; false, with nothing drawn, when
// it is not plain.
bool plain_polyline(int n, const PointType* points) {
    PointType a, b;
    if (!lines_plain()) return false;
    for (int i = 0; i < n; ++i)
        if (!clipped_in(points[i], a)) return false;
    const std::uint8_t colour = mode_colour(graphics.colour);
    for (int i = 1; i < n; ++i) {
        clipped_in(points[i - 1], a);
        clipped_in(points[i], b);
        solid_walk(active_pixels(), graphics.width, a, b, colour);
    }
    return true;
}

// A thick exclusive-or rectangle toggles each pixel of its outline once,
// though its sides overlap at the corners: the sides are drawn in a marker
// value over a saved copy of the area, then the marked pixels are toggled.
void thick_exclusive_rectangle(int left, int top, int right, int bottom) {
    const GraphicsState& g = graphics;
    const ClipRect& c = g.clip;
    long long x1 = std::max<long long>(static_cast<long long>(left) + g.view.left - 1, c.left);
    long long y1 = std::max<long long>(static_cast<long long>(top) + g.view.top - 1, c.top);
    long long x2 = std::min<long long>(static_cast<long long>(right) + g.view.left + 1, c.right);
    long long y2 = std::min<long long>(static_cast<long long>(bottom) + g.view.top + 1, c.bottom);
    if (x1 > x2 || y1 > y2) return;
    std::uint8_t* pixels = active_pixels();
    std::vector<std::uint8_t> saved;
    for (long long y = y1; y <= y2; ++y) saved.insert(saved.end(), pixels + y * g.width + x1, pixels + y * g.width + x2 + 1);
    constexpr std::uint8_t MARK = 0xFF;  // no colour number is this high
    GraphicsState& state = graphics;
    const int colour = state.colour, mode = state.write_mode;
    state.colour = MARK;
    state.write_mode = COPY_PUT;
    const int max_colour = state.max_colour;
    state.max_colour = 0xFF;
    styled_line(left, top, right, top);
    styled_line(right, top, right, bottom);
    styled_line(right, bottom, left, bottom);
    styled_line(left, bottom, left, top);
    state.colour = colour;
    state.write_mode = mode;
    state.max_colour = max_colour;
    std::uint8_t ink = mode_colour(colour);
    std::size_t k = 0;
    for (long long y = y1; y <= y2; ++y)
        for (long long x = x1; x <= x2; ++x, ++k) {
            std::uint8_t& p = pixels[y * g.width + x];
            p = p == MARK ? static_cast<std::uint8_t>(saved[k] ^ ink) : saved[k];
        }
}

}  // namespace

void putpixel(int x, int y, int colour) {
    const GraphicsState& g = graphics_state();
    if (!g.open) return;
    if (picture_device_active()) return picture_pixel(x, y, colour);
    plot(clip_rect(), x + g.view.left, y + g.view.top, mode_colour(colour), COPY_PUT);
    visual_touched();
}

int getpixel(int x, int y) {
    const GraphicsState& g = graphics_state();
    long long sx = static_cast<long long>(x) + g.view.left, sy = static_cast<long long>(y) + g.view.top;
    if (!g.open || sx < 0 || sy < 0 || sx >= g.width || sy >= g.height) return 0;
    return active_pixels()[sy * g.width + sx];
}

void line(int x1, int y1, int x2, int y2) {
    if (picture_device_active()) return picture_line(x1, y1, x2, y2);
    plain_or_styled_line(x1, y1, x2, y2);
    visual_touched();
}

// The drawing state is read and the corners clipped once for all the
// lines; most of a mesh's lines are a few pixels long, so that the
// per-line setup counts.
void corner_lines(int corner_count, const PointType* corners, int line_count, const std::uint8_t (*sides)[2]) {
    if (picture_device_active()) {
        for (int k = 0; k < line_count; ++k) {
            const PointType &a = corners[sides[k][0]], &b = corners[sides[k][1]];
            picture_line(a.x, a.y, b.x, b.y);
        }
        return;
    }
    constexpr int MOST_CORNERS = 8;
    PointType at[MOST_CORNERS];
    bool plain = lines_plain() && corner_count <= MOST_CORNERS;
    for (int i = 0; i < corner_count && plain; ++i) plain = clipped_in(corners[i], at[i]);
    if (plain) {
        const std::uint8_t colour = mode_colour(graphics.colour);
        std::uint8_t* pixels = active_pixels();
        for (int k = 0; k < line_count; ++k)
            solid_walk(pixels, graphics.width, at[sides[k][0]], at[sides[k][1]], colour);
    } else {
        for (int k = 0; k < line_count; ++k) {
            const PointType &a = corners[sides[k][0]], &b = corners[sides[k][1]];
            plain_or_styled_line(a.x, a.y, b.x, b.y);
        }
    }
    visual_touched();
}

void lineto(int x, int y) {
    line(getx(), gety(), x, y);
    moveto(x, y);
}

void linerel(int dx, int dy) { lineto(getx() + dx, gety() + dy); }

// Thin sides are drawn so that each corner is drawn once, which keeps an
// exclusive-or rectangle closed at its corners.
void rectangle(int left, int top, int right, int bottom) {
    if (!graphics.open) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (picture_device_active()) {
        const PointType corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        return picture_polygon(4, corners, false, true);
    }
    if (graphics.line.thickness == THICK_WIDTH && graphics.write_mode == XOR_PUT) {
        thick_exclusive_rectangle(left, top, right, bottom);
    } else if (graphics.line.thickness == THICK_WIDTH) {
        styled_line(left, top, right, top);
        styled_line(right, top, right, bottom);
        styled_line(right, bottom, left, bottom);
        styled_line(left, bottom, left, top);
    } else {
        styled_line(left, top, right, top);
        if (bottom > top) styled_line(left, bottom, right, bottom);
        if (bottom - top > 1) {
            styled_line(left, top + 1, left, bottom - 1);
            if (right > left) styled_line(right, top + 1, right, bottom - 1);
        }
    }
    visual_touched();
}

void drawpoly(int n, const PointType* points) {
    if (picture_device_active()) {
        for (int i = 1; i < n; ++i) picture_line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
        return;
    }
    if (n > 1 && plain_polyline(n, points)) {
        visual_touched();
        return;
    }
    for (int i = 1; i < n; ++i) plain_or_styled_line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    if (n == 1) styled_line(points[0].x, points[0].y, points[0].x, points[0].y);
    visual_touched();
}

}  // namespace platform
