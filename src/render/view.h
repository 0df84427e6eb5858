// The view: the matrix toolkit all of rendering uses, the view state that is
// not part of the graph document (working copy, revert and saved views, the
// step rotations, the indicator geometry) and the projection to the screen.
#pragma once

#include <array>
#include <cstdint>

#include "platform/geometry.h"
#include "platform/real.h"

namespace render {

struct ViewState {
    Matrix3 view_working;        // what view_apply reads; follows view_matrix
    Matrix3 revert_view;         // where the view control goes back to
    Real revert_zoom = 1;
    Matrix3 saved_view;          // kept across one Draw or Animate
    Real saved_zoom = 1;
    Matrix3 saved_revert_view;
    std::array<Matrix3, 7> view_step;  // 1..6: turns by pi/16 for the view control

    std::int16_t indicator_cx = 0, indicator_cy = 0, indicator_radius = 0;
    Real indicator_aspect = 1;
    std::int16_t indicator_background = 15;  // the view control's square; erasing draws in it

    // Projection: centre in screen pixels and pixels per graph unit at zoom 1.
    std::int16_t screen_cx = 0, screen_cy = 0;
    std::uint16_t pixels_per_unit_x = 60, pixels_per_unit_y = 60;
};

extern ViewState view;

// view := its initial values (identity matrices, zoom 1, scale 60, centre 0);
// the graph reset then resets the view through view_reset.
void view_unit_reset();

// ---- Matrix toolkit ----------------------------------------------------------

// m := identity with the plane (a, b) turned by angle: m[a][a] = m[b][b] =
// cos, m[a][b] = -sign sin, m[b][a] = sign sin.
void mat_rotation(Matrix3& m, Real angle, int a, int b, int sign);
// v := m v.
void mat_apply(const Matrix3& m, Vec3& v);
// q := p q, one column at a time; then view_working := q, whatever q is.
void mat_multiply_into(const Matrix3& p, Matrix3& q);
// d := the adjugate of s (transposed cofactors, no division by the determinant).
void mat_adjugate(const Matrix3& s, Matrix3& d);
// The last row with exactly n elements above 0.0001 in magnitude, or 0.
int mat_find_row(const Matrix3& m, int n);

// ---- View operations ----------------------------------------------------------

// v := view_working v, the point transform of every drawn point.
void view_apply(Vec3& v);
// Projects a turned point to a screen pixel (truncated toward zero). A
// coordinate whose magnitude reaches 32000 leaves that coordinate of p as it was.
void project_to_screen(const Vec3& v, ScreenPoint& p);
// view_apply then project_to_screen; depth gets the turned z.
void turn_and_project(Vec3 v, ScreenPoint& p, Real& depth);

// The view matrix and the projection's constants in the working form of
// the Real, taken once for a walk of many points: what turn_and_project
// reads at every point. Stale once the view, the zoom, the shift or the
// picture device changes.
struct ProjectionPlan {
    RealWork turn[3][3];
    RealWork cx, cy, scale_x, scale_y, zoom;
    bool picture;
};
ProjectionPlan plan_projection();
// turn_and_project with the plan's view and projection: the same pixel,
// the same depth and the same faults.
void turn_and_project(const ProjectionPlan& plan, const Vec3& v, ScreenPoint& p, Real& depth);
// The same pixel without the depth, for a caller that knows working the
// depth out could tell no fault.
void turn_and_project(const ProjectionPlan& plan, const Vec3& v, ScreenPoint& p);
// The same pixel and faults, the depth left in the working form: for a
// caller that goes on computing with it (real_of_work gives the Real).
void turn_and_project_working(const ProjectionPlan& plan, const Vec3& v, ScreenPoint& p, RealWork& depth);
// A quarter of the sum ((a + b) + c) + d of depths in the working form,
// rounded and faulting as the operators on their Reals do: a cell's depth
// from its corners'.
[[gnu::always_inline]] inline Real quarter_sum(RealWork a, RealWork b, RealWork c, RealWork d) {
    return real_quarter(real_of_work(work_add_close(work_add_close(work_add_close(a, b), c), d)));
}
void refresh_view_working();
void save_views();
void restore_views();
// The graph's view back to the start: zoom 1, identity, the step rotations,
// the indicator centred. The graph reset sets final_view and final_zoom after it.
void view_reset();
// The graph's singularity limit in drawing pixels: the screen pixels it is
// given in, scaled with a picture of another size.
Real singularity_limit_px();
// Centre and scale for the open graphics mode (a picture's own size while
// the picture device is open); printing takes the printer's
// scale (printer_kind 1 dot matrix, 0 laser).
void projection_setup(bool printing = false, int printer_kind = 1);

}  // namespace render
