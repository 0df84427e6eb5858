// The passage of an animation from the start view to the final view: one
// step rotation about the turn's own axis, applied once per frame, and the
// equal zoom increment that goes with it.
#pragma once

#include "platform/geometry.h"
#include "platform/real.h"

namespace render {

// The step of the animation in progress.
struct ViewStepState {
    Matrix3 step;        // applied on the left of view_matrix once per frame
    Real zoom_step = 0;  // added to view_zoom once per frame
};

extern ViewStepState view_step_state;

// step := identity, zoom_step := 0.
void view_step_reset();

// Sets s to a rotation with s applied d times equal to the rotation r
// (d >= 1): the turn about r's axis by one d-th of r's angle. When r is no
// rotation (no single fixed axis) the coded message "Code 17 - 0",
// "Code 17 - 2" or "Code 19 - 01" is shown and s is the identity.
void compute_view_step(int d, const Matrix3& r, Matrix3& s);

// compute_view_step without the message: returns the code text, or nullptr
// when s was found.
const char* find_view_step(int d, const Matrix3& r, Matrix3& s);

// Prepares an animation of frame_count frames from the current view
// (document view_matrix, view_zoom) to final_view and final_zoom: with 2 or
// more frames the zoom moves by equal steps; with 3 or more the view turns
// too, so that the last frame shows final_view.
void view_step_setup(int frame_count);

// One frame's step: view_matrix := step · view_matrix (the working copy
// follows); view_zoom += zoom_step.
void view_step_apply();

}  // namespace render
