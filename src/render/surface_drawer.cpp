// The surface drawer: walks the grid of one z level row by row, plots each
// valid point and joins it to its row and column neighbours; failed points
// leave holes. In solid mode the cells join the display list.
#include "render/surface_drawer.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "document/graph_document.h"
#include "layers/layer_chain.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "render/colour_ramp.h"
#include "render/display_list.h"
#include "render/frame_loop.h"
#include "render/view.h"
#include "render/walk.h"
#include "ui/message_box.h"
#include "ui/pointer.h"

namespace render {

namespace {

struct MeshPoint {
    ScreenPoint at;
    RealWork depth = 0;  // the turned z, in the working form until a cell's sum
    long double z = 0;  // the value's own z, before any stagger lift
    bool valid = false;
};

// The row before the current one; entry i is its i-th point (1-based).
struct RowBuffer {
    std::array<MeshPoint, MAX_ROW_POINTS + 1> points{};
};

struct Grid {
    Real xmin, xmax, xstep, ymin, ymax, ystep;
    bool single_x, single_y;
};

// A preview's thinned mesh walks every mesh_thin-th grid line.
Grid grid_of(int d) {
    const auto& g = document::graph;
    using document::AXIS_X;
    using document::AXIS_Y;
    const Real thin = Real(frame_loop.mesh_thin);
    Real xstep = g.domain_step[d][AXIS_X], ystep = g.domain_step[d][AXIS_Y];
    if (frame_loop.mesh_thin > 1) {
        xstep = xstep * thin;
        ystep = ystep * thin;
    }
    return {g.domain_min[d][AXIS_X], g.domain_max[d][AXIS_X], xstep,
            g.domain_min[d][AXIS_Y], g.domain_max[d][AXIS_Y], ystep,
            g.domain_subdivisions[d][AXIS_X] == 1, g.domain_subdivisions[d][AXIS_Y] == 1};
}


// Distances are whole pixels of 16 bits, so one is below the singularity
// limit exactly when it is below the limit's ceiling: a whole number worked
// out once a level. Nothing is below a NaN.
int distance_limit_px() {
    const long double limit = real_to_ld(singularity_limit_px());
    if (!(limit > -32769)) return -32769;
    if (limit >= 32768) return 32768;
    return static_cast<int>(std::ceil(limit));
}

bool within_limit(ScreenPoint a, ScreenPoint b, int limit_px) { return screen_distance(a, b) < limit_px; }

void draw_line(ScreenPoint a, ScreenPoint b) { platform::line(a.x, a.y, b.x, b.y); }

platform::PointType corner(const MeshPoint& m) { return {m.at.x, m.at.y}; }

// What one walk over a level reads at every point, worked out once.
struct LevelWalk {
    int layer;
    int limit_px;
    bool by_value;  // colours by value
    bool own_z;     // the points' own z is read
    Real lift;      // the layer's stagger lift on every z, 0 without a stagger
    ProjectionPlan plan;
    bool depth;     // the points' depth is worked out
};

// A wire frame reads no depth. It is left out where working it out can tell
// no fault: the layers' values lie within the singularity limit, so the
// turned z is within the limit times the sum of the matrix row's
// magnitudes. The x87 build's host flags are left alone: it always works
// the depth out.
bool depth_needed(const ProjectionPlan& plan, bool lifted) {
    if (!REAL_IS_48 || document::graph.solid || lifted) return true;
    const long double limit = real_to_ld(document::graph.singularity_f_limit);
    long double row = 0;
    for (const RealWork m : plan.turn[2]) row += std::fabs(static_cast<long double>(m));
    return !(limit * row < 1e37L);
}

// Colouring by value: the colour of the mean z of the points given, set as
// the drawing colour; otherwise the layer's colour, which is already set.
int colour_of(const LevelWalk& w, std::initializer_list<const MeshPoint*> points) {
    if (!w.by_value) return document::graph.layers[w.layer].color;
    long double sum = 0;
    for (const MeshPoint* m : points) sum += m->z;
    const int colour = value_colour(w.layer, sum / static_cast<long double>(points.size()));
    platform::setcolor(colour);
    return colour;
}

void curve_step(const MeshPoint& prev, const MeshPoint& cur, const LevelWalk& w) {
    if (!prev.valid || !cur.valid || !within_limit(prev.at, cur.at, w.limit_px)) return;
    const int colour = colour_of(w, {&prev, &cur});
    draw_line(prev.at, cur.at);
    if (document::graph.solid) display_segment(prev.at, cur.at, colour, real_of_work(cur.depth));
}

// The sides of a cell in the order they are drawn, as corners of mesh_cell:
// prev to cur, prev to below_prev, below_prev to below, below to cur.
constexpr std::uint8_t CELL_SIDES[4][2] = {{0, 1}, {0, 2}, {2, 3}, {3, 1}};

// The cell whose near-row corners are prev, cur and far-row corners the
// buffer entries before and at cur's column.
void mesh_cell(const MeshPoint& prev, const MeshPoint& cur, const MeshPoint& below_prev,
               const MeshPoint& below, const LevelWalk& w) {
    const int colour = colour_of(w, {&prev, &cur, &below_prev, &below});
    const platform::PointType corners[4] = {corner(prev), corner(cur), corner(below_prev), corner(below)};
    platform::corner_lines(4, corners, 4, CELL_SIDES);
    if (!document::graph.solid) return;
    if (!within_limit(prev.at, below.at, w.limit_px) || !within_limit(below_prev.at, cur.at, w.limit_px)) return;
    DisplayItem item;
    item.p1 = prev.at;
    item.p2 = cur.at;
    item.p3 = below_prev.at;
    item.p4 = below.at;
    item.colour = static_cast<std::int16_t>(colour);
    item.depth = quarter_sum(prev.depth, cur.depth, below_prev.depth, below.depth);
    item.kind = ItemQuad;
    display_insert(item);
}

// A mesh row longer than a row holds stops the picture; the box says the limit.
void tell_row_too_long() {
    ui::error_box("Error:", "Too complicated", "more than " + std::to_string(MAX_ROW_POINTS) + " points in a row");
    frame_loop.row_too_long = true;
}

}  // namespace

Real stagger_lift(int L) {
    const auto& g = document::graph;
    if (!g.stagger_layers || g.layer_count <= 1) return 0;
    return g.domain_max[frame_loop.current_domain][document::AXIS_Z] - Real(L - 1) * frame_loop.stagger_step;
}

std::int16_t screen_distance(ScreenPoint a, ScreenPoint b) {
    int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    return static_cast<std::int16_t>(dx > dy ? dx : dy);
}

namespace {

// The point of the mesh at p with the walk's stagger lift on its z; its own
// z is worked out only where it is read (colouring by value, or measuring
// the range).
MeshPoint mesh_point(const LevelWalk& w, const Vec3& p) {
    MeshPoint m;
    Vec3 value;
    bool failed = true;
    layers::evaluate_layers(w.layer, p, frame_loop.t_current, value, failed);
    if (failed) return m;
    value.z = value.z + w.lift;
    if (w.own_z) m.z = real_to_ld(value.z) - real_to_ld(w.lift);
    if (w.depth)
        turn_and_project_working(w.plan, value, m.at, m.depth);
    else
        turn_and_project(w.plan, value, m.at);
    m.valid = true;
    return m;
}

// The walk over one level. Measuring takes the z of every valid point into the
// layer's range and draws nothing; the row limit is left to the drawing walk.
void walk_level(Real z, int L, bool measuring, bool& stop) {
    const Grid grid = grid_of(frame_loop.current_domain);
    const auto& g = document::graph;
    const bool lifted = g.stagger_layers && g.layer_count > 1;
    const ProjectionPlan plan = plan_projection();
    const LevelWalk w{L, distance_limit_px(), colours_by_value(), measuring || colours_by_value(),
                      stagger_lift(L), plan, depth_needed(plan, lifted)};
    RowBuffer row;
    Real y = grid.single_y ? (grid.ymin + grid.ymax) / 2 : grid.ymin;
    const WalkBound y_bound = walk_bound(grid.ymax, grid.ystep);
    bool first_row = true;
    bool y_ended = false;
    while (within(y_bound, y) && !stop && !y_ended) {
        // The row's grid point: its x walks, its y and z stay.
        Vec3 at{grid.single_x ? (grid.xmin + grid.xmax) / 2 : grid.xmin, y, z};
        const WalkBound x_bound = walk_bound(grid.xmax, grid.xstep);
        bool first_in_row = true;
        int i = 0;
        MeshPoint prev;
        bool x_ended = false;
        while (within(x_bound, at.x) && !stop && !x_ended) {
            const MeshPoint cur = mesh_point(w, at);
            if (measuring) {
                if (cur.valid) widen_range(colour_ramp.ranges[L], cur.z);
            } else if (grid.single_y) {
                if (!first_in_row) curve_step(prev, cur, w);
            } else {
                if (i < MAX_ROW_POINTS) {
                    ++i;
                } else {
                    tell_row_too_long();
                    stop = true;
                }
                if (cur.valid) platform::putpixel(cur.at.x, cur.at.y, colour_of(w, {&cur}));
                if (!first_row && !first_in_row && prev.valid && cur.valid && row.points[i - 1].valid &&
                    row.points[i].valid)
                    mesh_cell(prev, cur, row.points[i - 1], row.points[i], w);
                if (!first_in_row) row.points[i - 1] = prev;
            }
            prev = cur;
            ui::key_or_click(stop);
            at.x = walk_next(at.x, grid.xstep, x_ended);
            first_in_row = false;
            if (grid.single_x) break;  // one column at the middle
        }
        if (!measuring) row.points[i] = prev;
        first_row = false;
        y = walk_next(y, grid.ystep, y_ended);
        if (grid.single_y) break;
    }
    if (w.by_value) platform::setcolor(document::graph.layers[L].color);
}

}  // namespace

void draw_surface_level(Real z, int L, bool& stop) { walk_level(z, L, false, stop); }

// Nothing is drawn, so none of the walk's polls is an idle moment.
void measure_surface_level(Real z, int L, bool& stop) {
    platform::host_busy(true);
    walk_level(z, L, true, stop);
    platform::host_busy(false);
}

}  // namespace render
