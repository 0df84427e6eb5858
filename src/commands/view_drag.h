// Turning the view by dragging the picture, as a trackball: horizontal
// motion turns it about the screen's vertical axis, vertical motion about
// the horizontal one; and zooming it by the wheel in the view panel's steps.
#pragma once

#include "commands/live_view.h"
#include "platform/real.h"

namespace commands {

// A press becomes a drag once the pointer has moved this far from where the
// button went down; a shorter move is a click.
inline constexpr int DRAG_START_PX = 3;

// The turn for a pointer motion of one pixel, in radians (half a degree).
Real drag_radians_per_px();

// view_matrix := V H view_matrix, H the turn about the screen's vertical
// axis by dx_px (positive: the near side moves right) and V the turn about
// its horizontal axis by dy_px (positive, downward: the near side moves down).
void turn_by_drag(int dx_px, int dy_px);

// Each notch one step of the view panel's zoom: away from the user zooms in
// (view_zoom / 0.8), toward the user out (view_zoom * 0.8).
void zoom_by_wheel(int notches);

// Follows the pointer from a press on the picture until the button comes
// up, turning the view and drawing live pictures to target as it moves.
// True when the press became a drag; false for a click (the button is up).
bool drag_view(const LiveTarget& target);

}  // namespace commands
