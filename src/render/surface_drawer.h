// Surface layers: the wire mesh of one z level over the x-y grid of the
// layer's domain (a curve when y has one value), its cells in the display
// list in solid mode, and the stagger lift all layer drawers share.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/real.h"

namespace render {

// Points in one mesh row; a longer row stops the frame with "Too complicated".
inline constexpr int MAX_ROW_POINTS = 1000;

// The z lift of layer L with "Stagger layers" on and more than one layer,
// else 0: zmax of the current domain less (L - 1) stagger steps.
Real stagger_lift(int L);

// The larger of the x and y distances of two pixels.
std::int16_t screen_distance(ScreenPoint a, ScreenPoint b);

// Draws the mesh (or curve) of layer L at level z; sets stop on "Too
// complicated" or when a key or a click comes.
void draw_surface_level(Real z, int L, bool& stop);

// Takes the z of every point of layer L at level z into the layer's range of
// values, drawing nothing; sets stop when a key or a click comes.
void measure_surface_level(Real z, int L, bool& stop);

}  // namespace render
