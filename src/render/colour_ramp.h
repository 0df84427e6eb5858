// Colour by value: the ramp of the display class's colours from cold to
// warm, each layer's range of values over the picture, and the colour a
// value of that layer takes.
#pragma once

#include <array>
#include <span>

#include "document/graph_document.h"
#include "platform/geometry.h"
#include "platform/real.h"

namespace render {

// The smallest and largest value a layer took over the last picture; known
// is false until the first value, and for layers drawn in their own colour.
// Values are kept in the host's widest floating point, so that working out a
// length or a place on the ramp never records a fault for the next point.
struct ValueRange {
    bool known = false;
    long double lo = 0, hi = 0;
};

struct ColourRampState {
    std::array<ValueRange, document::MAX_LAYERS + 1> ranges{};  // 1..MAX_LAYERS
};

extern ColourRampState colour_ramp;

// Forgets every range.
void colour_ramp_reset();

// The ramp in the mode in force, cold end first: six colours of sixteen, three
// of four, and in two-colour modes none, every layer keeping its colour.
std::span<const int> ramp_colours();

// Takes v into the range (NaN is left out).
void widen_range(ValueRange& range, long double v);

// True when layer L is to be drawn by value: colour by value is on and the
// mode has a ramp.
bool colours_by_value();

// The colour of value v of layer L: its step of the ramp over the layer's
// range (the middle one when the range is a single value), else the layer's
// own colour.
int value_colour(int L, long double v);

// The Euclidean length of v, in long double.
long double length_of(const Vec3& v);

}  // namespace render
