// One frame of typical pictures beside the bare floor of the same work: the
// evaluations, the point transforms and the lines alone, without the
// drawers' bookkeeping; and the same floor written directly in C++ on long
// double. Mesh frames also by points a row, timed per point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/graph_document.h"
#include "expr/compiler.h"
#include "expr/evaluator.h"
#include "layers/layer_chain.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "render/display_list.h"
#include "render/frame_loop.h"
#include "render/view.h"

namespace {

// Every setup here starts with this, because it resets the host, the graphics, the document and
// the view. Layers, grids and view turns must be set after it, or reset_graph and view_reset would
// come later and replace them. The screen is opened before the view is reset and the projection
// set up.
void open_picture() {
    std::string error;
    platform::host_unit_reset();
    platform::headless_start("", error);
    platform::reset_graphics();
    int driver = platform::VGA, mode = platform::VGAHi;
    platform::initgraph(driver, mode, "");
    document::reset_graph();
    render::view_unit_reset();
    render::view_reset();
    render::projection_setup();
    render::frame_loop_reset();
}

// Fills layer 1 and compiles its three texts at once, as the evaluator runs the compiled code and
// not the text. Slots are numbered from 1, so texts[0] is only a placeholder that lets k index
// both arrays.
void set_layer(bool surface, const char* x, const char* y, const char* z) {
    auto& layer = document::graph.layers[1];
    layer.is_surface = surface;
    const char* texts[4] = {nullptr, x, y, z};
    for (int k = 1; k <= 3; ++k) {
        int error_position = 0;
        layer.expr[k].text = texts[k];
        expr::compile_expression(texts[k], layer.expr[k].code, error_position);
    }
}

// Sets one axis (1 to 3) of domain 0, with both ends of the range among the values: -2 to 2 in 3
// values gives step 2 and the points -2, 0, 2.
void set_grid(int axis, double min, double max, int values) {
    auto& g = document::graph;
    g.domain_min[0][axis] = min;
    g.domain_max[0][axis] = max;
    g.domain_subdivisions[0][axis] = static_cast<std::int16_t>(values);
    // There is one step fewer than there are values. A single value has no gap to divide by, so it
    // takes step 1 instead of dividing by zero.
    g.domain_step[0][axis] = values > 1 ? (max - min) / (values - 1) : 1;
}

// A tilted view, so the mesh has depth and its cells overlap.
void tilt_view() {
    // Both turns are multiplied onto the matrix already there, so the result depends on the view
    // open_picture left; calling this twice would tilt twice.
    Matrix3 turn;
    render::mat_rotation(turn, Real(1.0), 2, 3, 1);
    render::mat_multiply_into(turn, document::graph.view_matrix);
    render::mat_rotation(turn, Real(0.5), 1, 2, 1);
    render::mat_multiply_into(turn, document::graph.view_matrix);
    render::refresh_view_working();
}

// The view of the SOLID example: turned about the vertical by 37 degrees
// (sin 0.6, cos 0.8) and tipped back by 53 (sin 0.8, cos 0.6).
void turned_view() {
    Matrix3 tip;
    // The first rotation is written straight over the view matrix, so unlike tilt_view the result
    // does not depend on the view before it.
    render::mat_rotation(document::graph.view_matrix, Real(0.6435011087932844), 1, 2, 1);
    render::mat_rotation(tip, Real(0.9272952180016122), 2, 3, -1);
    render::mat_multiply_into(tip, document::graph.view_matrix);
    render::refresh_view_working();
}

enum class MeshView { tilt, turned };

// Sets up a mesh of points x points values of sin(x)*cos(y) over -2 to 2. The view is turned last,
// after open_picture has reset it. mesh_native_floor has this formula written out in C++, so the
// two must change together.
void mesh(int points, bool solid, MeshView v) {
    open_picture();
    set_layer(true, "x", "y", "sin(x)*cos(y)");
    set_grid(1, -2, 2, points);
    set_grid(2, -2, 2, points);
    document::graph.solid = solid;
    if (v == MeshView::tilt) tilt_view();
    else turned_view();
}

void mesh_150(bool solid) { mesh(150, solid, MeshView::tilt); }

// A field of 10 x 10 x 3 = 300 arrows. arrow_floor has these three counts written into its loops,
// so a change here needs the same change there.
void arrow_field() {
    open_picture();
    set_layer(false, "0-y", "x", "z/2");
    set_grid(1, -2, 2, 10);
    set_grid(2, -2, 2, 10);
    set_grid(3, -2, 2, 3);
    tilt_view();
}

// A projected point and whether its value could be computed. arrow_floor fills it by position, as
// {point, true}, so the order of the members matters.
struct Turned {
    ScreenPoint at;
    bool valid = false;
};

// Evaluates the layer at p and projects the value. When the evaluation fails, the projection is
// skipped and no screen position is computed, so valid must be checked before at is used.
Turned turned_value(int layer, const Vec3& p) {
    Turned t;
    Vec3 v;
    // Starts as failed, so a point counts as valid only once evaluate_layers has cleared the flag.
    bool failed = true;
    layers::evaluate_layers(layer, p, Real(0), v, failed);
    Real depth = 0;
    if (!failed) render::turn_and_project(v, t.at, depth);
    t.valid = !failed;
    return t;
}

// Draws nothing unless both ends are valid, so one failed point drops just the lines that touch
// it.
void line(const Turned& a, const Turned& b) {
    if (a.valid && b.valid) platform::line(a.at.x, a.at.y, b.at.x, b.at.y);
}

// The floor of a mesh: every grid point evaluated and projected, and the
// four lines of every cell.
void mesh_floor() {
    const auto& g = document::graph;
    const int n = g.domain_subdivisions[0][1], m = g.domain_subdivisions[0][2];
    // Two rows are enough, because a cell needs only the current row and the one before it.
    std::vector<Turned> below(n), row(n);
    for (int j = 0; j < m; ++j) {
        for (int i = 0; i < n; ++i) {
            // Each coordinate is computed from its index, not by adding the step again and again,
            // so rounding errors do not build up along the row.
            Real x = g.domain_min[0][1] + Real(i) * g.domain_step[0][1];
            Real y = g.domain_min[0][2] + Real(j) * g.domain_step[0][2];
            row[i] = turned_value(1, {x, y, 0});
            // The first row and the first column only supply corners. From there each point closes
            // the cell behind it, so 10 x 10 points give 81 cells and 324 lines; a side shared by
            // two cells is drawn twice.
            if (i > 0 && j > 0) {
                line(row[i - 1], row[i]);
                line(row[i - 1], below[i - 1]);
                line(below[i - 1], below[i]);
                line(below[i], row[i]);
            }
        }
        // The finished row becomes the one below, and the old one is overwritten on the next pass
        // without a new allocation.
        std::swap(row, below);
    }
}

// The native floor of a mesh: the formula, the view matrix and the
// projection in long double, and the same four lines of every cell.
void mesh_native_floor() {
    const auto& g = document::graph;
    const int n = g.domain_subdivisions[0][1], m = g.domain_subdivisions[0][2];
    // The view matrix counts from 1 and this copy from 0. Converting it, the scales and the ranges
    // before the loops keeps Real arithmetic out of the work done for each point.
    long double t[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t[r][c] = real_to_ld(g.view_matrix.at(r + 1, c + 1));
    const long double sx = render::view.pixels_per_unit_x * real_to_ld(g.view_zoom);
    const long double sy = render::view.pixels_per_unit_y * real_to_ld(g.view_zoom);
    const long double cx = render::view.screen_cx, cy = render::view.screen_cy;
    const long double x0 = real_to_ld(g.domain_min[0][1]), dx = real_to_ld(g.domain_step[0][1]);
    const long double y0 = real_to_ld(g.domain_min[0][2]), dy = real_to_ld(g.domain_step[0][2]);
    std::vector<ScreenPoint> below(n), row(n);
    for (int j = 0; j < m; ++j) {
        for (int i = 0; i < n; ++i) {
            const long double x = x0 + i * dx, y = y0 + j * dy, z = std::sin(x) * std::cos(y);
            // Only the first two rows of the matrix are needed: the third coordinate would be the
            // depth, which plain lines do not use.
            const long double u = t[0][0] * x + t[0][1] * y + t[0][2] * z;
            const long double v = t[1][0] * x + t[1][1] * y + t[1][2] * z;
            // Screen rows grow downwards, so v is subtracted, and the origin lands on (cx, cy).
            // The casts cut the fraction off: 319.9 becomes 319.
            row[i] = {static_cast<std::int16_t>(cx + sx * u), static_cast<std::int16_t>(cy - sy * v)};
            if (i > 0 && j > 0) {
                platform::line(row[i - 1].x, row[i - 1].y, row[i].x, row[i].y);
                platform::line(row[i - 1].x, row[i - 1].y, below[i - 1].x, below[i - 1].y);
                platform::line(below[i - 1].x, below[i - 1].y, below[i].x, below[i].y);
                platform::line(below[i].x, below[i].y, row[i].x, row[i].y);
            }
        }
        std::swap(row, below);
    }
}

// The floor of an arrow field: every value evaluated, tail and head
// projected, and a body and two barbs drawn.
void arrow_floor() {
    const auto& g = document::graph;
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i) {
                // With 3 values from -2 to 2 on the third axis, k = 1 gives -2 + 1 * 2 = 0.
                Vec3 p{g.domain_min[0][1] + Real(i) * g.domain_step[0][1],
                               g.domain_min[0][2] + Real(j) * g.domain_step[0][2],
                               g.domain_min[0][3] + Real(k) * g.domain_step[0][3]};
                Vec3 v;
                bool failed = true;
                layers::evaluate_layers(1, p, Real(0), v, failed);
                Turned tail, head;
                Real depth = 0;
                render::turn_and_project(p, tail.at, depth);
                // The head is the point plus its value: at (2, -2, 2) the field is (2, 2, 1), so
                // the arrow ends at (4, 0, 3).
                render::turn_and_project({p.x + v.x, p.y + v.y, p.z + v.z}, head.at, depth);
                // Both ends are projected whether or not the evaluation worked, so this must be
                // set before the lines are drawn; it keeps a failed value off the screen.
                tail.valid = head.valid = !failed;
                line(tail, head);
                // The barbs are fixed offsets of 3 pixels, whatever way the arrow points, since
                // only the cost of two more lines matters. Their far end is marked valid, but a
                // failed head still suppresses them.
                line(head, {{static_cast<std::int16_t>(head.at.x - 3), head.at.y}, true});
                line(head, {{head.at.x, static_cast<std::int16_t>(head.at.y - 3)}, true});
            }
}

// Draws the graph just as reset_graph leaves it. Here and in the cases below the setup stands
// before the loop, so it is not timed.
void BM_DefaultGraphFrame(benchmark::State& state) {
    open_picture();
    for (auto _ : state) render::draw_frames(false);
}
BENCHMARK(BM_DefaultGraphFrame)->Unit(benchmark::kMillisecond);

void BM_Mesh150WireFrame(benchmark::State& state) {
    mesh_150(false);
    for (auto _ : state) render::draw_frames(false);
}
BENCHMARK(BM_Mesh150WireFrame)->Unit(benchmark::kMillisecond);

void BM_Mesh150SolidFrame(benchmark::State& state) {
    mesh_150(true);
    for (auto _ : state) render::draw_frames(false);
}
BENCHMARK(BM_Mesh150SolidFrame)->Unit(benchmark::kMillisecond);

// mesh_floor does not look at the solid flag, so this one floor serves both the wire and the solid
// frame in the tilted view.
void BM_Mesh150Floor(benchmark::State& state) {
    mesh_150(false);
    for (auto _ : state) mesh_floor();
}
BENCHMARK(BM_Mesh150Floor)->Unit(benchmark::kMillisecond);

// The floor in this same view is BM_MeshFloor at 150 points, as BM_Mesh150Floor uses the tilted
// one.
void BM_Mesh150SolidTurnedFrame(benchmark::State& state) {
    mesh(150, true, MeshView::turned);
    for (auto _ : state) render::draw_frames(false);
}
BENCHMARK(BM_Mesh150SolidTurnedFrame)->Unit(benchmark::kMillisecond);

// Time per grid point, shown as the counter "per_point".
void count_points(benchmark::State& state) {
    const double points = static_cast<double>(state.range(0)) * static_cast<double>(state.range(0));
    state.counters["per_point"] =
        benchmark::Counter(points, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void points_a_row(benchmark::internal::Benchmark* b) {
    for (int points : {10, 20, 50, 100, 150}) b->Arg(points);
    b->Unit(benchmark::kMicrosecond);
}

void BM_MeshWire(benchmark::State& state) {
    mesh(static_cast<int>(state.range(0)), false, MeshView::turned);
    for (auto _ : state) render::draw_frames(false);
    count_points(state);
}
BENCHMARK(BM_MeshWire)->Apply(points_a_row);

void BM_MeshSolid(benchmark::State& state) {
    mesh(static_cast<int>(state.range(0)), true, MeshView::turned);
    for (auto _ : state) render::draw_frames(false);
    count_points(state);
}
BENCHMARK(BM_MeshSolid)->Apply(points_a_row);

void BM_MeshSolidTilt(benchmark::State& state) {
    mesh(static_cast<int>(state.range(0)), true, MeshView::tilt);
    for (auto _ : state) render::draw_frames(false);
    count_points(state);
}
BENCHMARK(BM_MeshSolidTilt)->Apply(points_a_row);

void BM_MeshFloor(benchmark::State& state) {
    mesh(static_cast<int>(state.range(0)), false, MeshView::turned);
    for (auto _ : state) mesh_floor();
    count_points(state);
}
BENCHMARK(BM_MeshFloor)->Apply(points_a_row);

void BM_MeshNativeFloor(benchmark::State& state) {
    mesh(static_cast<int>(state.range(0)), false, MeshView::turned);
    for (auto _ : state) mesh_native_floor();
    count_points(state);
}
BENCHMARK(BM_MeshNativeFloor)->Apply(points_a_row);

void BM_ArrowField10x10x3Frame(benchmark::State& state) {
    arrow_field();
    for (auto _ : state) render::draw_frames(false);
}
BENCHMARK(BM_ArrowField10x10x3Frame)->Unit(benchmark::kMillisecond);

void BM_ArrowField10x10x3Floor(benchmark::State& state) {
    arrow_field();
    for (auto _ : state) arrow_floor();
}
BENCHMARK(BM_ArrowField10x10x3Floor)->Unit(benchmark::kMillisecond);

// The display list alone, with the quads of an n x n mesh of a turned
// surface: listed with their depths and ordered, the sort of a large list;
// or painted again and again from a list ordered once.
std::vector<render::DisplayItem> mesh_quads(int n) {
    // For u and v from -2 to 2, x stays within 60 to 580 and y within 75 to 405, so every corner
    // lies on the 640 x 480 screen.
    const auto at = [n](int i, int j) {
        const double u = 4.0 * i / n - 2, v = 4.0 * j / n - 2;
        return ScreenPoint{static_cast<std::int16_t>(320 + 80 * u - 50 * v),
                           static_cast<std::int16_t>(240 + 30 * u + 40 * v - 25 * std::sin(u * v))};
    };
    std::vector<render::DisplayItem> quads;
    render::DisplayItem item;
    // Starts at 1 because each quad reaches back to i - 1 and j - 1, so n points a row give (n -
    // 1) squared quads: 22201 for 150.
    for (int j = 1; j < n; ++j)
        for (int i = 1; i < n; ++i) {
            const double u = 4.0 * i / n - 2, v = 4.0 * j / n - 2;
            // The corners go row by row, not around the outline; walking around it would be p1,
            // p2, p4, p3.
            item.p1 = at(i - 1, j);
            item.p2 = at(i, j);
            item.p3 = at(i - 1, j - 1);
            item.p4 = at(i, j - 1);
            // Runs through colours 1 to 14 and never 0; quads side by side differ, as i + j
            // changes by one.
            item.colour = static_cast<std::int16_t>(1 + (i + j) % 14);
            item.depth = Real(0.6 * u - 0.8 * v + 0.3 * std::sin(u * v));
            quads.push_back(item);
        }
    return quads;
}

void list_items(const std::vector<render::DisplayItem>& items) {
    // The list is shared by the whole program, so it is emptied first; otherwise every iteration
    // would add to the quads of the last.
    render::free_display_list();
    for (const render::DisplayItem& item : items) render::display_insert(item);
}

void list_sizes(benchmark::internal::Benchmark* b) {
    for (int points : {150, 1000}) b->Arg(points);
    b->Unit(benchmark::kMillisecond);
}

void BM_DisplayListInsertAndOrder(benchmark::State& state) {
    open_picture();
    // The quads are computed once before the loop, so the time covers freeing, inserting and
    // ordering, not the sines.
    const std::vector<render::DisplayItem> quads = mesh_quads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        list_items(quads);
        // The order is asked for inside the loop, and its data is handed to DoNotOptimize so that
        // the compiler must keep the result.
        benchmark::DoNotOptimize(render::display_order().data());
    }
    count_points(state);
    // Leaves no quads behind for the next benchmark in this process.
    render::free_display_list();
}
BENCHMARK(BM_DisplayListInsertAndOrder)->Apply(list_sizes);

void BM_DisplayListPaint(benchmark::State& state) {
    open_picture();
    // Listed once, outside the loop, so that the iterations paint the same list without inserting
    // anything again.
    list_items(mesh_quads(static_cast<int>(state.range(0))));
    bool stop = false;
    for (auto _ : state) render::paint_display_list(stop);
    count_points(state);
    render::free_display_list();
}
BENCHMARK(BM_DisplayListPaint)->Apply(list_sizes);

}  // namespace
