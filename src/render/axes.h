// Axes, coordinate planes and the box of the common domain, drawn through
// the view in colour 15 before the layers (cut into 16 display-list pieces
// per segment in solid mode), and the small axes indicator of the view control.
#pragma once

#include "platform/geometry.h"

namespace render {

// Pieces each axis segment is cut into for the display list.
inline constexpr int AXIS_PIECES = 16;

// Draws the frame of reference the axes mode asks for (nothing, axes,
// axes and planes, or the box), dotted when dotted_axes is set.
void draw_axes();

// One graph-space segment; the pen is left at its projected end.
void draw_axis_segment(const Vec3& from, const Vec3& to, int colour);

// Writes the letter at the pen.
void draw_axis_label(char letter);

// Three lines from the indicator centre along the columns of m, labelled
// x, y, z; axes pointing away are dotted unless colour is the indicator
// background (erasing).
void draw_view_indicator(const Matrix3& m, int colour);

}  // namespace render
