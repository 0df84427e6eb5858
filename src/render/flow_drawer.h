// Flow lines: particles seeded at the grid points of the flow layer's
// domain (or at the base layer's values there) and moved together through
// the velocity layer by explicit Euler steps, each step drawn as a segment.
#pragma once

#include "platform/geometry.h"

namespace render {

// Draws flow layer L; sets stop when a key or a click comes.
void draw_flow_layer(int L, bool& stop);

// The segment between two graph-space points in the current colour; the pen
// is left at to. In solid mode and with to_list it joins the display list.
void draw_segment3(const Vec3& from, const Vec3& to, bool to_list);

}  // namespace render
