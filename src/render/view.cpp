// The view matrix toolkit, the view state kept beside the graph document and
// the fixed linear projection from turned points to screen pixels.
#include "render/view.h"

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/picture_device.h"

namespace render {

ViewState view;

namespace {

constexpr double ZERO_TOL = 0.0001;
constexpr double GUARD_PX = 32000;

struct Scale {
    int x, y;
};

// Pixels per unit by display class: on screen, on the dot-matrix printer,
// on the laser printer. Class 5 (undetected) takes the VGA row.
constexpr Scale SCALES[6][3] = {
    {{30, 30}, {35, 30}, {30, 30}},  // 0 CGA low resolution
    {{60, 30}, {36, 30}, {30, 30}},  // 1 CGA high resolution
    {{60, 60}, {35, 30}, {60, 60}},  // 2 EGA
    {{60, 60}, {35, 30}, {60, 60}},  // 3 VGA
    {{60, 60}, {60, 60}, {60, 60}},  // 4 Hercules
    {{60, 60}, {35, 30}, {60, 60}},  // 5 undetected
};

const Real GUARD = Real(GUARD_PX);

// A picture of the picture device is cut to whole drawing pixels a little
// above the exact value, so that a pixel that lies on a whole number within
// the rounding of either Real gives both programs the same pixel.
const Real PICTURE_NUDGE = Real(1.0 / 1024);

const RealWork WORK_GUARD = real_work(GUARD);
const RealWork WORK_NUDGE = real_work(PICTURE_NUDGE);

// The pixel of one axis, or the old value when the guard is reached.
[[gnu::always_inline]] inline std::int16_t guarded(RealWork pixel, std::int16_t old, bool picture) {
    if (picture) pixel = work_add(pixel, WORK_NUDGE);
    if (pixel < WORK_GUARD && -pixel < WORK_GUARD) return static_cast<std::int16_t>(work_trunc(pixel));
    return old;
}

// (a1 b1 + a2 b2) + a3 b3, each operation rounded as the operators round it.
// A view turned about the vertical has a3 = 0 in its first row: for Real48
// the product is then 0 and adding it leaves the sum as it is, so it is
// left out. (A long double 0 times an infinity would raise a flag.) A
// point's terms are mostly of like size, which work_add_close sums faster.
[[gnu::always_inline]] inline RealWork work_dot3(const RealWork (&a)[3], RealWork b1, RealWork b2, RealWork b3) {
    const RealWork first = work_add_close(work_mul(a[0], b1), work_mul(a[1], b2));
    if (REAL_IS_48 && a[2] == 0) return first;
    return work_add_close(first, work_mul(a[2], b3));
}

// The screen centre of the projection on one axis, with the graph's shift,
// as the 16-bit pixel the projection reads.
RealWork centre_of(std::int16_t centre, int shift) {
    return real_work(Real(static_cast<std::int16_t>(centre + shift)));
}

}  // namespace

void view_unit_reset() {
    view = ViewState{};
    for (Matrix3* m : {&view.view_working, &view.revert_view, &view.saved_view, &view.saved_revert_view}) mat_identity(*m);
    for (Matrix3& m : view.view_step) mat_identity(m);
    document::set_view_reset_hook(view_reset);
}

void mat_rotation(Matrix3& m, Real angle, int a, int b, int sign) {
    mat_identity(m);
    Real c = real_cos(angle), s = real_sin(angle) * Real(sign);
    m.at(a, a) = c;
    m.at(a, b) = -s;
    m.at(b, a) = s;
    m.at(b, b) = c;
}

void mat_apply(const Matrix3& m, Vec3& v) {
    const Vec3 old = v;
    v.x = real_dot3(m.at(1, 1), m.at(1, 2), m.at(1, 3), old.x, old.y, old.z);
    v.y = real_dot3(m.at(2, 1), m.at(2, 2), m.at(2, 3), old.x, old.y, old.z);
    v.z = real_dot3(m.at(3, 1), m.at(3, 2), m.at(3, 3), old.x, old.y, old.z);
}

void mat_multiply_into(const Matrix3& p, Matrix3& q) {
    const Matrix3 left = p;  // p may be q itself
    for (int c = 1; c <= 3; ++c) {
        Vec3 column{q.at(1, c), q.at(2, c), q.at(3, c)};
        mat_apply(left, column);
        q.at(1, c) = column.x;
        q.at(2, c) = column.y;
        q.at(3, c) = column.z;
    }
    view.view_working = q;
}

void mat_adjugate(const Matrix3& s, Matrix3& d) {
    Matrix3 out;
    for (int i = 1; i <= 3; ++i) {
        int i1 = i % 3 + 1, i2 = (i + 1) % 3 + 1;
        for (int j = 1; j <= 3; ++j) {
            int j1 = j % 3 + 1, j2 = (j + 1) % 3 + 1;
            out.at(j, i) = s.at(i1, j1) * s.at(i2, j2) - s.at(i1, j2) * s.at(i2, j1);
        }
    }
    d = out;
}

int mat_find_row(const Matrix3& m, int n) {
    int found = 0;
    for (int r = 1; r <= 3; ++r) {
        int count = 0;
        for (int c = 1; c <= 3; ++c)
            if (real_abs(m.at(r, c)) > Real(ZERO_TOL)) ++count;
        if (count == n) found = r;
    }
    return found;
}

void view_apply(Vec3& v) { mat_apply(view.view_working, v); }

ProjectionPlan plan_projection() {
    const auto& g = document::graph;
    ProjectionPlan plan;
    plan.picture = platform::picture_device_active();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) plan.turn[r][c] = real_work(view.view_working.at(r + 1, c + 1));
    plan.cx = centre_of(view.screen_cx, plan.picture ? platform::picture_dx(g.shift_x) : g.shift_x);
    plan.cy = centre_of(view.screen_cy, plan.picture ? platform::picture_dy(g.shift_y) : g.shift_y);
    plan.scale_x = real_work(Real(static_cast<std::int32_t>(view.pixels_per_unit_x)));
    plan.scale_y = real_work(Real(-static_cast<std::int32_t>(view.pixels_per_unit_y)));
    plan.zoom = real_work(g.view_zoom);
    return plan;
}

namespace {

// c + s v z, each product and the sum rounded as the operators round them;
// the centre and the offset are mostly of like size.
[[gnu::always_inline]] inline void project_with(const ProjectionPlan& plan, RealWork x, RealWork y, ScreenPoint& p) {
    p.x = guarded(work_add_close(plan.cx, work_mul(work_mul(plan.scale_x, x), plan.zoom)), p.x, plan.picture);
    p.y = guarded(work_add_close(plan.cy, work_mul(work_mul(plan.scale_y, y), plan.zoom)), p.y, plan.picture);
}

// The point's pixel from its coordinates in the working form.
[[gnu::always_inline]] inline void turn_and_project_at(const ProjectionPlan& plan, RealWork x, RealWork y, RealWork z,
                                                       ScreenPoint& p) {
    project_with(plan, work_dot3(plan.turn[0], x, y, z), work_dot3(plan.turn[1], x, y, z), p);
}

}  // namespace

void project_to_screen(const Vec3& v, ScreenPoint& p) {
    project_with(plan_projection(), real_work(v.x), real_work(v.y), p);
}

void turn_and_project(const ProjectionPlan& plan, const Vec3& v, ScreenPoint& p) {
    turn_and_project_at(plan, real_work(v.x), real_work(v.y), real_work(v.z), p);
}

// The point is taken into the working form once for all three rows.
void turn_and_project_working(const ProjectionPlan& plan, const Vec3& v, ScreenPoint& p, RealWork& depth) {
    const RealWork x = real_work(v.x), y = real_work(v.y), z = real_work(v.z);
    turn_and_project_at(plan, x, y, z, p);
    depth = work_dot3(plan.turn[2], x, y, z);
}

void turn_and_project(const ProjectionPlan& plan, const Vec3& v, ScreenPoint& p, Real& depth) {
    RealWork working = 0;
    turn_and_project_working(plan, v, p, working);
    depth = real_of_work(working);
}

void turn_and_project(Vec3 v, ScreenPoint& p, Real& depth) { turn_and_project(plan_projection(), v, p, depth); }

void refresh_view_working() { view.view_working = document::graph.view_matrix; }

void save_views() {
    view.saved_view = document::graph.view_matrix;
    view.saved_zoom = document::graph.view_zoom;
    view.saved_revert_view = view.revert_view;
}

void restore_views() {
    document::graph.view_matrix = view.saved_view;
    document::graph.view_zoom = view.saved_zoom;
    refresh_view_working();
    view.revert_view = view.saved_revert_view;
    view.revert_zoom = view.saved_zoom;
}

void view_reset() {
    auto& g = document::graph;
    g.view_zoom = 1;
    view.indicator_cx = static_cast<std::int16_t>(platform::getmaxx() / 2);
    view.indicator_cy = static_cast<std::int16_t>(platform::getmaxy() / 2);
    view.indicator_radius = static_cast<std::int16_t>(platform::getmaxy() / 6);
    mat_identity(g.view_matrix);
    view.revert_view = g.view_matrix;
    view.revert_zoom = g.view_zoom;
    // Planes and senses of the six step turns, in the order the view control numbers them.
    static constexpr int STEPS[7][3] = {{0, 0, 0}, {1, 2, 1}, {2, 3, 1}, {1, 3, 1}, {1, 2, -1}, {2, 3, -1}, {1, 3, -1}};
    Real angle = real_arctan(Real(1)) / 4;  // pi/16
    for (int k = 1; k <= 6; ++k) mat_rotation(view.view_step[k], angle, STEPS[k][0], STEPS[k][1], STEPS[k][2]);
    refresh_view_working();
}

void projection_setup(bool printing, int printer_kind) {
    view.screen_cx = static_cast<std::int16_t>(platform::getmaxx() / 2);
    view.screen_cy = static_cast<std::int16_t>(platform::getmaxy() / 2);
    int cls = platform::display_class();
    if (cls < 0 || cls > 5) cls = 5;
    int column = printing ? (printer_kind == 1 ? 1 : 2) : 0;
    view.pixels_per_unit_x = static_cast<std::uint16_t>(platform::picture_dx(SCALES[cls][column].x));
    view.pixels_per_unit_y = static_cast<std::uint16_t>(platform::picture_dy(SCALES[cls][column].y));
}

Real singularity_limit_px() {
    const Real limit = document::graph.singularity_pixel_limit;
    if (!platform::picture_device_active()) return limit;
    return limit * Real(platform::picture_scale());
}

}  // namespace render
