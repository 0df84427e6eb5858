// The colour ramp: the steps chosen so that neighbours differ in brightness as
// well as in hue, so the order reads on any screen, and the mapping of a value
// over its layer's range onto them.
#include "render/colour_ramp.h"

#include <cmath>

#include "platform/graphics.h"

namespace render {

ColourRampState colour_ramp;

namespace {

// Blue, light blue, light green, yellow, light red, red: none of them the
// cyan background of the sixteen-colour classes.
constexpr int RAMP_16[] = {1, 9, 10, 14, 12, 4};
// Cyan, light grey, magenta: the four-colour palette's own three.
constexpr int RAMP_4[] = {1, 3, 2};

}  // namespace

void colour_ramp_reset() { colour_ramp = ColourRampState{}; }

std::span<const int> ramp_colours() {
    const int top = platform::getmaxcolor();
    if (top >= 15) return RAMP_16;
    if (top >= 3) return RAMP_4;
    return {};
}

void widen_range(ValueRange& range, long double v) {
    if (!(v == v)) return;
    if (!range.known || v < range.lo) range.lo = v;
    if (!range.known || v > range.hi) range.hi = v;
    range.known = true;
}

bool colours_by_value() { return document::graph.colour_by_value && !ramp_colours().empty(); }

int value_colour(int L, long double v) {
    const int own = document::graph.layers[L].color;
    const ValueRange& range = colour_ramp.ranges[L];
    const std::span<const int> ramp = ramp_colours();
    if (!document::graph.colour_by_value || ramp.empty() || !range.known || !(v == v)) return own;
    const int n = static_cast<int>(ramp.size());
    if (!(range.hi > range.lo)) return ramp[n / 2];
    const long double share = (v - range.lo) / (range.hi - range.lo);
    const int step = share <= 0 ? 0 : share >= 1 ? n - 1 : static_cast<int>(share * n);
    return ramp[step < n ? step : n - 1];
}

// By hypot, so that no square overflows and no flag is left for the next point.
long double length_of(const Vec3& v) {
    return std::hypot(real_to_ld(v.x), real_to_ld(v.y), real_to_ld(v.z));
}

}  // namespace render
