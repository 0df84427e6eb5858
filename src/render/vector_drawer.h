// Vector layers: an arrow at every grid point of the layer's domain (from
// the grid point or the base layer's value), dots for zero vectors, circles
// for failed points, and the outline of the grid through the tails.
#pragma once

#include "platform/geometry.h"
#include "platform/real.h"

namespace render {

// The tail drawn last (arrow, dot or circle) and its depth; the outline
// joins these.
struct VectorDrawerState {
    ScreenPoint last_tail;
    Real last_depth = 0;
};

extern VectorDrawerState vector_drawer;

Real dot3(const Vec3& a, const Vec3& b);
Real norm3(const Vec3& v);

// Draws vector layer L; sets stop when a key or a click comes. A
// vector_scale of 0 or below becomes 0.5 first.
void draw_vector_layer(int L, bool& stop);

// The arrow from tail to tail + vector in colour; one that reaches the
// " Pixels >" limit on screen is cut there, loses its head and clicks.
void draw_arrow(const Vec3& tail, const Vec3& vector, int colour);

// A 2 x 2 dot (dot true) or a circle of radius 3 at the projected tail.
void draw_marker(bool dot, const Vec3& tail, int colour);

}  // namespace render
