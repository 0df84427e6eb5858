// The markers of vector layers, drawn the same way directly and from the
// display list: a 2 x 2 dot for a zero vector and a circle of radius 3 for a
// failed point, in screen pixels scaled with the picture.
#pragma once

#include "platform/geometry.h"

namespace render {

// The dot's top-left pixel is at p; drawn in colour.
void draw_dot(ScreenPoint p, int colour);
// The circle about p, in the current colour.
void draw_circle_marker(ScreenPoint p);

}  // namespace render
