// Circles, arcs and ellipses: a midpoint ellipse walk whose pixels are kept
// when their angle lies in the arc. Circles take the mode's pixel aspect so
// that they look round; curves are drawn solid in copy mode, thick ones as
// three curves side by side.
#include <cmath>

#include "platform/graphics_state.h"
#include "platform/picture_device.h"

namespace platform {

namespace {

// The angular range of an arc, in degrees anticlockwise from 3 o'clock.
struct AngleRange {
    double start;
    double span;  // 360 or more: the whole curve
};

AngleRange angle_range(int start_angle, int end_angle) {
    double start = std::fmod(static_cast<double>(start_angle), 360.0);
    if (start < 0) start += 360.0;
    double span = static_cast<double>(end_angle) - static_cast<double>(start_angle);
    if (span < 0) span = std::fmod(span, 360.0) + 360.0;
    return {start, span};
}

// Whether the ellipse point at offset (dx, dy) from the centre (screen y
// downwards) lies in the range; the angle is the ellipse's parameter angle.
bool in_range(const AngleRange& r, long long dx, long long dy, long long rx, long long ry) {
    if (r.span >= 360.0) return true;
    double a = std::atan2(-static_cast<double>(dy) * (rx ? rx : 1), static_cast<double>(dx) * (ry ? ry : 1));
    double deg = a * (180.0 / 3.14159265358979323846);
    if (deg < 0) deg += 360.0;
    double from = deg - r.start;
    if (from < 0) from += 360.0;
    return from <= r.span + 1e-9;
}

// Plots the mirror images of (dx, dy) that lie in the range, each once.
void plot_mirrors(const ClipRect& clip, long long cx, long long cy, long long dx, long long dy, long long rx,
                  long long ry, const AngleRange& r, std::uint8_t colour) {
    auto put = [&](long long ox, long long oy) {
        long long x = cx + ox, y = cy + oy;
        if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return;
        if (in_range(r, ox, oy, rx, ry)) plot(clip, static_cast<int>(x), static_cast<int>(y), colour, COPY_PUT);
    };
    put(dx, dy);
    if (dx != 0) put(-dx, dy);
    if (dy != 0) put(dx, -dy);
    if (dx != 0 && dy != 0) put(-dx, -dy);
}

// Calls visit(dx, dy) for the first quadrant of the ellipse (dx, dy >= 0),
// found by the midpoint method in whole numbers.
template <typename Visit>
void walk_quadrant(long long rx, long long ry, Visit visit) {
    if (rx == 0 || ry == 0) {
        for (long long i = 0; i <= rx; ++i) visit(i, 0LL);
        for (long long j = 1; j <= ry; ++j) visit(0LL, j);
        return;
    }
    long long a2 = rx * rx, b2 = ry * ry;
    long long x = 0, y = ry;
    // Region 1: the slope is above -1 and x steps every time.
    long long d = 4 * b2 - 4 * a2 * ry + a2;
    while (b2 * x <= a2 * y) {
        visit(x, y);
        if (d < 0) {
            d += 4 * b2 * (2 * x + 3);
        } else {
            d += 4 * b2 * (2 * x + 3) - 8 * a2 * (y - 1);
            --y;
        }
        ++x;
    }
    // Region 2: y steps every time.
    d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        visit(x, y);
        if (d > 0) {
            d += 4 * a2 * (3 - 2 * y);
        } else {
            d += 8 * b2 * (x + 1) + 4 * a2 * (3 - 2 * y);
            ++x;
        }
        --y;
    }
}

// Radii beyond the 16-bit range of the program's coordinates draw nothing.
constexpr long long MAX_RADIUS = 32767;

void draw_curve(int x, int y, const AngleRange& range, long long rx, long long ry) {
    const GraphicsState& g = graphics_state();
    if (!g.open || rx < 0 || ry < 0 || rx > MAX_RADIUS || ry > MAX_RADIUS) return;
    ClipRect clip = clip_rect();
    long long cx = static_cast<long long>(x) + g.view.left, cy = static_cast<long long>(y) + g.view.top;
    std::uint8_t colour = mode_colour(g.colour);
    walk_quadrant(rx, ry, [&](long long dx, long long dy) { plot_mirrors(clip, cx, cy, dx, dy, rx, ry, range, colour); });
}

void thick_curve(int x, int y, const AngleRange& range, long long rx, long long ry) {
    draw_curve(x, y, range, rx, ry);
    if (graphics_state().line.thickness == THICK_WIDTH) {
        if (rx > 0 && ry > 0) draw_curve(x, y, range, rx - 1, ry - 1);
        draw_curve(x, y, range, rx + 1, ry + 1);
    }
    visual_touched();
}

// The vertical radius that makes a circle of horizontal radius r look round.
long long aspect_radius(int r) {
    const GraphicsState& g = graphics_state();
    return (static_cast<long long>(r) * g.x_aspect + g.y_aspect / 2) / g.y_aspect;
}

}  // namespace

void circle(int x, int y, int radius) {
    if (picture_device_active()) return picture_circle(x, y, radius);
    thick_curve(x, y, AngleRange{0, 360}, radius, aspect_radius(radius)); }

void arc(int x, int y, int start_angle, int end_angle, int radius) {
    thick_curve(x, y, angle_range(start_angle, end_angle), radius, aspect_radius(radius));
}

void ellipse(int x, int y, int start_angle, int end_angle, int rx, int ry) {
    thick_curve(x, y, angle_range(start_angle, end_angle), rx, ry);
}

}  // namespace platform
