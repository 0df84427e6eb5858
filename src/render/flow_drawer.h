// Flow lines: particles seeded at the grid points of the flow layer's
// domain (or at the base layer's values there) and moved together through
// the velocity layer, by forward Euler or by the classical fourth-order
// Runge-Kutta method with the same step, each step drawn as a segment.
#pragma once

#include "platform/geometry.h"
#include "platform/real.h"

namespace render {

// Draws flow layer L; sets stop when a key or a click comes.
void draw_flow_layer(int L, bool& stop);

// One step of a path from p through the vector layer field by the graph's
// integrator, step h: where it ends and the velocity at p. False where the
// field has no value at p or at a stage point, or where the step's own
// arithmetic faulted; the path then ends at p.
bool flow_step(int field, const Real& h, const Vec3& p, Vec3& next, Vec3& velocity);

// The segment between two graph-space points in the current colour; the pen
// is left at to. In solid mode and with to_list it joins the display list.
void draw_segment3(const Vec3& from, const Vec3& to, bool to_list);

}  // namespace render
