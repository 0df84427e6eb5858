// The view step of an animation: finds the axis and angle of the turn from
// the start view to the final view and builds the turn by one d-th of it.
#include "render/view_step.h"

#include <utility>

#include "document/graph_document.h"
#include "render/view.h"
#include "ui/message_box.h"

namespace render {

namespace {

constexpr double ZERO_TOL = 0.0001;    // a value below this is taken as zero
constexpr double ROUNDED_TOL = 0.01;   // how far rows of a stored view may be from orthonormal

Matrix3 identity() {
    Matrix3 m;
    mat_identity(m);
    return m;
}

Real dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 scaled(const Vec3& a, Real k) { return {a.x * k, a.y * k, a.z * k}; }

Vec3 unit(const Vec3& a) { return scaled(a, Real(1) / real_sqrt(dot(a, a))); }

Real component(const Vec3& v, int k) { return k == 1 ? v.x : (k == 2 ? v.y : v.z); }

// The angle in (-pi, pi] whose sine and cosine are proportional to s and c.
Real angle_of(Real s, Real c) {
    Real pi = real_arctan(Real(1)) * 4;
    if (real_abs(c) >= real_abs(s)) {
        if (c == Real(0)) return 0;
        Real a = real_arctan(s / c);
        if (c > Real(0)) return a;
        return s >= Real(0) ? a + pi : a - pi;
    }
    Real a = real_arctan(c / s);
    return s > Real(0) ? pi / 2 - a : -(pi / 2) - a;
}

// Outcome of the axis search on r - I.
enum class AxisSearch { Found, FullRank, PlaneFixed };

// Gaussian elimination with full pivoting on a = r - I. A rotation other
// than the identity leaves rank 2 and one fixed direction, returned in axis.
AxisSearch find_axis(const Matrix3& r, Vec3& axis) {
    Real a[4][4];
    int col[4] = {0, 1, 2, 3};  // col[k]: the axis held in column k
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) a[i][j] = r.at(i, j) - (i == j ? Real(1) : Real(0));
    Real first = 0;
    for (int k = 1; k <= 2; ++k) {
        int pr = k, pc = k;
        for (int i = k; i <= 3; ++i)
            for (int j = k; j <= 3; ++j)
                if (real_abs(a[i][j]) > real_abs(a[pr][pc])) pr = i, pc = j;
        for (int j = 1; j <= 3; ++j) std::swap(a[k][j], a[pr][j]);
        for (int i = 1; i <= 3; ++i) std::swap(a[i][k], a[i][pc]);
        std::swap(col[k], col[pc]);
        if (k == 1) first = real_abs(a[1][1]);
        // the two turning directions of a rotation give pivots of one size
        if (k == 2 && real_abs(a[2][2]) < first * Real(0.01)) return AxisSearch::PlaneFixed;
        for (int i = k + 1; i <= 3; ++i) {
            Real f = a[i][k] / a[k][k];
            for (int j = k; j <= 3; ++j) a[i][j] = a[i][j] - f * a[k][j];
        }
    }
    if (real_abs(a[3][3]) > Real(ZERO_TOL)) return AxisSearch::FullRank;
    Real y[4];
    y[3] = 1;
    y[2] = -a[2][3] / a[2][2];
    y[1] = -(a[1][2] * y[2] + a[1][3] * y[3]) / a[1][1];
    Real x[4];
    for (int k = 1; k <= 3; ++k) x[col[k]] = y[k];
    axis = unit({x[1], x[2], x[3]});
    return AxisSearch::Found;
}

// A unit vector perpendicular to the unit vector a, taken from the
// coordinate axis that lies farthest from a.
Vec3 perpendicular(const Vec3& a) {
    int k = 1;
    for (int i = 2; i <= 3; ++i)
        if (real_abs(component(a, i)) < real_abs(component(a, k))) k = i;
    Vec3 e{Real(k == 1 ? 1 : 0), Real(k == 2 ? 1 : 0), Real(k == 3 ? 1 : 0)};
    return unit(cross(cross(a, e), a));
}

// The turn by angle about the unit axis a, from the basis a, u, v = a x u:
// S = a a' + cos (u u' + v v') + sin (v u' - u v').
Matrix3 turn_about(const Vec3& a, const Vec3& u, const Vec3& v, Real angle) {
    Real c = real_cos(angle), s = real_sin(angle);
    Matrix3 m;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            Real ai = component(a, i), ui = component(u, i), vi = component(v, i);
            Real aj = component(a, j), uj = component(u, j), vj = component(v, j);
            m.at(i, j) = ai * aj + c * (ui * uj + vi * vj) + s * (vi * uj - ui * vj);
        }
    return m;
}

Vec3 row(const Matrix3& m, int i) { return {m.at(i, 1), m.at(i, 2), m.at(i, 3)}; }

// Views come back from the graph file with three decimals, so the turn
// between two of them is a rotation only to about 0.001. Such a matrix is
// replaced by the rotation nearest to it (rows made orthonormal); a mirror,
// a shear or a squeeze is left as it is, for the axis search to refuse.
Matrix3 nearest_rotation(const Matrix3& r) {
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            if (real_abs(dot(row(r, i), row(r, j)) - (i == j ? Real(1) : Real(0))) > Real(ROUNDED_TOL)) return r;
    if (dot(cross(row(r, 1), row(r, 2)), row(r, 3)) <= Real(0)) return r;
    Vec3 a = unit(row(r, 1));
    Vec3 b = row(r, 2);
    b = unit({b.x - a.x * dot(a, b), b.y - a.y * dot(a, b), b.z - a.z * dot(a, b)});
    Vec3 c = cross(a, b);
    Matrix3 m;
    const Vec3 rows[3] = {a, b, c};
    for (int i = 1; i <= 3; ++i) {
        m.at(i, 1) = rows[i - 1].x;
        m.at(i, 2) = rows[i - 1].y;
        m.at(i, 3) = rows[i - 1].z;
    }
    return m;
}

bool near_identity(const Matrix3& r) {
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            if (real_abs(r.at(i, j) - (i == j ? Real(1) : Real(0))) >= Real(ZERO_TOL)) return false;
    return true;
}

}  // namespace

ViewStepState view_step_state{identity(), 0};

void view_step_reset() { view_step_state = ViewStepState{identity(), 0}; }

const char* find_view_step(int d, const Matrix3& turn, Matrix3& s) {
    s = identity();
    const Matrix3 r = nearest_rotation(turn);
    if (d < 1 || near_identity(r)) return nullptr;
    Vec3 a;
    switch (find_axis(r, a)) {
        case AxisSearch::FullRank: return "Code 17 - 0";
        case AxisSearch::PlaneFixed: return "Code 17 - 2";
        case AxisSearch::Found: break;
    }
    Vec3 u = perpendicular(a);
    Vec3 v = cross(a, u);
    Vec3 w = u;
    mat_apply(r, w);
    Real c = dot(u, w), sn = dot(v, w);
    // r must turn the plane across its axis rigidly
    if (real_abs(dot(a, w)) > Real(0.001) || real_abs(c * c + sn * sn - Real(1)) > Real(0.002))
        return "Code 19 - 01";
    s = turn_about(a, u, v, angle_of(sn, c) / Real(d));
    return nullptr;
}

void compute_view_step(int d, const Matrix3& r, Matrix3& s) {
    if (const char* code = find_view_step(d, r, s)) ui::error_box(code, "");
}

void view_step_setup(int frame_count) {
    view_step_reset();
    if (frame_count < 2) return;
    auto& g = document::graph;
    view_step_state.zoom_step = (g.final_zoom - g.view_zoom) / Real(frame_count - 1);
    if (frame_count > 2) {
        Matrix3 r;
        mat_adjugate(g.view_matrix, r);
        mat_multiply_into(g.final_view, r);  // r carries the start view into the final view
        refresh_view_working();
        compute_view_step(frame_count - 1, r, view_step_state.step);
    }
}

void view_step_apply() {
    auto& g = document::graph;
    g.view_zoom = g.view_zoom + view_step_state.zoom_step;
    mat_multiply_into(view_step_state.step, g.view_matrix);
}

}  // namespace render
