#include "render/flow_drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "render/display_list.h"
#include "render/view.h"
#include "render_fixture.h"

namespace {

using render_test::listed_items;

// Layer 1 traces flow lines through layer 0, the point itself, so every
// path runs straight out from the origin: each Euler step multiplies the
// point by 1 + h. Seeds on the 3 x 3 grid -1, 0, 1 at z = 0; solid mode lists each
// drawn step.
class FlowLines : public render_test::Picture {
protected:
    void SetUp() override {
        render_test::Picture::SetUp();
        auto& g = document::graph;
        render_test::use_small_common_grid();
        auto& flow = g.layers[1];
        flow.op = document::Flow;
        flow.opr1 = 0;
        flow.base = 0;
        flow.flow_increment = 0.5;
        g.flow_integrator = document::Euler;
        g.solid = true;
        platform::setcolor(4);
    }

    using Segment = std::pair<std::pair<int, int>, std::pair<int, int>>;
    static std::vector<Segment> segments() {
        std::vector<Segment> out;
        for (const auto& item : listed_items()) out.push_back({{item.p1.x, item.p1.y}, {item.p2.x, item.p2.y}});
        return out;
    }
};

TEST_F(FlowLines, EveryPassStepsEveryPathOnce) {
    struct Case {
        int iterations;
        std::size_t steps;
    };
    // Nine seeds; 0 and below still give one pass.
    for (const Case& c : {Case{0, 9}, Case{-3, 9}, Case{1, 9}, Case{3, 27}}) {
        render::free_display_list();
        document::graph.layers[1].flow_iterations = static_cast<std::int16_t>(c.iterations);
        bool stop = false;
        render::draw_flow_layer(1, stop);
        EXPECT_EQ(listed_items().size(), c.steps) << "flow_iterations " << c.iterations;
        EXPECT_FALSE(stop);
    }
}

TEST_F(FlowLines, SegmentsRunFromTheNewPointBackToTheOld) {
    document::graph.layers[1].flow_iterations = 2;
    bool stop = false;
    render::draw_flow_layer(1, stop);
    const auto drawn = segments();
    // The seed (1, 1): (1.5, 1.5) back to (1, 1), then (2.25, 2.25) back to (1.5, 1.5),
    // at 319 + 60 x, 239 - 60 y.
    const Segment first{{409, 149}, {379, 179}}, second{{454, 104}, {409, 149}};
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), first), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), second), drawn.end());
    // The seed (-1, 0) walks left.
    const Segment left{{229, 239}, {259, 239}};
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), left), drawn.end());
    for (const auto& item : listed_items()) EXPECT_EQ(item.colour, 4);
}

TEST_F(FlowLines, StaggerLiftsTheDrawingButNotTheTracedPoints) {
    auto& g = document::graph;
    g.layers[1].flow_iterations = 3;
    g.stagger_layers = true;
    g.layer_count = 2;
    render::frame_loop.stagger_step = 4;  // layer 1 is lifted by zmax = 2
    bool stop = false;
    render::draw_flow_layer(1, stop);
    const auto items = listed_items();
    ASSERT_EQ(items.size(), 27u);
    // The seeds lie at z = 0 and the field keeps them there; a lift fed back
    // into the traced points would push later steps higher.
    for (const auto& item : items) EXPECT_EQ(real_to_ld(item.depth), 2);
}

TEST_F(FlowLines, SeedsAreHeapBlocksGivenBack) {
    const auto before = platform::heap_in_use();
    document::graph.solid = false;
    bool stop = false;
    render::draw_flow_layer(1, stop);
    EXPECT_EQ(platform::heap_in_use(), before);
}

TEST_F(FlowLines, AFullHeapTracesTheSeedsObtainedSoFar) {
    document::graph.layers[1].flow_iterations = 1;
    document::graph.solid = false;
    const auto held = platform::heap_in_use();
    // Room for the head and a few seeds only; the picture is drawn without a list.
    platform::set_heap_budget(held + 4 * 64);
    bool stop = false;
    render::draw_flow_layer(1, stop);
    EXPECT_EQ(platform::heap_in_use(), held);
    EXPECT_FALSE(stop);
}

}  // namespace

#include "expr/compiler.h"

namespace {

// Seeds from layer 2, whose value log(x) fails where x <= 0: only the
// column x = 1 of the grid seeds a path.
TEST_F(FlowLines, ASeedWhoseBaseFailsGetsNoPath) {
    auto& g = document::graph;
    g.layer_count = 2;
    g.layers[2] = g.layers[1];
    g.layers[1].op = document::Func;
    g.layers[1].is_surface = true;
    const char* texts[4] = {"", "x", "y", "log(x)"};
    for (int k = 1; k <= 3; ++k) {
        int error_position = 0;
        expr::compile_expression(texts[k], g.layers[1].expr[k].code, error_position);
    }
    auto& flow = g.layers[2];
    flow.base = 1;
    flow.opr1 = 0;
    flow.flow_iterations = 1;
    bool stop = false;
    render::draw_flow_layer(2, stop);
    const auto items = listed_items();
    ASSERT_EQ(items.size(), 3u);
    for (const auto& item : items) EXPECT_EQ(item.p2.x, 379) << "every path starts at x = 1";
}

}  // namespace

namespace {

// Layer 1 is the vector field of the texts; layer 2 traces one flow line
// through it from layer 1's domain centre, which a single grid value on every
// axis of the common domain puts at `start`.
class ExactPaths : public render_test::Picture {
protected:
    void field(const char* fx, const char* fy, const char* fz) {
        auto& g = document::graph;
        g.layer_count = 2;
        g.layers[1].is_surface = false;
        const char* texts[4] = {"", fx, fy, fz};
        for (int k = 1; k <= 3; ++k) {
            int error_position = 0;
            g.layers[1].expr[k].text = texts[k];
            expr::compile_expression(texts[k], g.layers[1].expr[k].code, error_position);
            ASSERT_EQ(error_position, 0) << texts[k];
        }
        g.layers[2] = g.layers[1];
        g.layers[2].op = document::Flow;
        g.layers[2].opr1 = 1;
        g.layers[2].base = 0;
    }
    void start_at(double x, double y, double z) {
        auto& g = document::graph;
        const double at[4] = {0, x, y, z};
        for (int k = 1; k <= 3; ++k) {
            g.domain_min[0][k] = g.domain_max[0][k] = at[k];
            g.domain_step[0][k] = 1;
            g.domain_subdivisions[0][k] = 1;
        }
    }
    // n steps of h from p through layer 1; false when a step failed.
    static bool trace(Vec3& p, double h, int n) {
        for (int i = 0; i < n; ++i) {
            Vec3 next, v;
            if (!render::flow_step(1, Real(h), p, next, v)) return false;
            p = next;
        }
        return true;
    }
    static double radius(const Vec3& p) {
        return std::hypot(static_cast<double>(real_to_ld(p.x)), static_cast<double>(real_to_ld(p.y)));
    }
};

constexpr double PI = 3.14159265358979323846;

// On the vortex (-y, x, 0) a path from (1, 0, 0) is the unit circle.
TEST_F(ExactPaths, OnTheVortexRungeKuttaClosesItsCircleAndEulerDrifts) {
    field("-y", "x", "0");
    const int steps = 126;
    const double h = 2 * PI / steps;
    auto& g = document::graph;
    g.flow_integrator = document::RungeKutta;
    Vec3 p{1, 0, 0};
    ASSERT_TRUE(trace(p, h, steps));
    EXPECT_NEAR(static_cast<double>(real_to_ld(p.x)), 1, 1e-4) << "back at its start after one turn";
    EXPECT_NEAR(static_cast<double>(real_to_ld(p.y)), 0, 1e-4);
    EXPECT_NEAR(radius(p), 1, 1e-4);
    // Every step of forward Euler multiplies the radius by sqrt(1 + h^2).
    g.flow_integrator = document::Euler;
    Vec3 q{1, 0, 0};
    ASSERT_TRUE(trace(q, h, steps));
    EXPECT_GT(radius(q), 1.10);
    EXPECT_NEAR(radius(q), std::pow(1 + h * h, steps / 2.0), 1e-6);
}

// One Runge-Kutta step, worked by hand on the field (y, 1, 0) from (0, 0, 0)
// with h = 1: stages (0,1,0), (0.5,1,0), (0.5,1,0), (1,1,0) give
// (1/6 (0 + 1 + 1 + 1), 1, 0) = (0.5, 1, 0), the exact x = y^2/2.
TEST_F(ExactPaths, ARungeKuttaStepCombinesItsFourStages) {
    field("y", "1", "0");
    document::graph.flow_integrator = document::RungeKutta;
    Vec3 next, v;
    ASSERT_TRUE(render::flow_step(1, Real(1), Vec3{0, 0, 0}, next, v));
    EXPECT_NEAR(static_cast<double>(real_to_ld(next.x)), 0.5, 1e-11);
    EXPECT_NEAR(static_cast<double>(real_to_ld(next.y)), 1, 1e-11);
    EXPECT_EQ(real_to_ld(v.x), 0) << "the velocity at the start";
    EXPECT_EQ(real_to_ld(v.y), 1);
}

// On (-y, x, 0.2) the path from (1, 0, 0) is the helix (cos s, sin s, 0.2 s).
// Seen from a turned view, every drawn segment joins the projections of two
// successive points of the true helix, to the pixel.
TEST_F(ExactPaths, TheDrawnHelixKeepsToTheTrueOneWithinAPixel) {
    field("-y", "x", "0.2");
    start_at(1, 0, 0);
    auto& g = document::graph;
    const int steps = 120;
    const double h = 0.05;
    g.layers[2].flow_iterations = steps;
    g.layers[2].flow_increment = h;
    g.solid = true;
    Matrix3 turn;
    render::mat_rotation(turn, Real(1.1), 2, 3, 1);
    g.view_matrix = turn;
    render::refresh_view_working();
    auto deviation = [&](document::FlowIntegrator integrator) {
        g.flow_integrator = integrator;
        render::free_display_list();
        bool stop = false;
        render::draw_flow_layer(2, stop);
        const auto items = listed_items();
        EXPECT_EQ(items.size(), static_cast<std::size_t>(steps));
        auto exact = [&](int k) {
            ScreenPoint s;
            Real depth = 0;
            render::turn_and_project({Real(std::cos(k * h)), Real(std::sin(k * h)), Real(0.2 * k * h)}, s, depth);
            return s;
        };
        int worst = 0;
        for (int k = 0; k < steps; ++k) {
            // The segment of step k runs from the new point back to the old.
            const ScreenPoint to = exact(k), from = exact(k + 1);
            int best = 1 << 20;
            for (const auto& item : items) {
                const int d = std::max({std::abs(item.p1.x - from.x), std::abs(item.p1.y - from.y),
                                        std::abs(item.p2.x - to.x), std::abs(item.p2.y - to.y)});
                best = std::min(best, d);
            }
            worst = std::max(worst, best);
        }
        return worst;
    };
    EXPECT_LE(deviation(document::RungeKutta), 1);
    EXPECT_GT(deviation(document::Euler), 1) << "the test tells a spiral from the helix";
}

// The field has no value where y <= -0.5 (the log in z fails there): the
// circle from (1, 0, 0) ends on its way down, at the first step whose start
// or stage point lies beyond that line.
TEST_F(ExactPaths, APathEndsWhereTheFieldHasNoValue) {
    field("-y", "x", "0*log(y+0.5)");
    start_at(1, 0, 0);
    auto& g = document::graph;
    const int steps = 200;
    const double h = 0.05;
    g.layers[2].flow_iterations = steps;
    g.layers[2].flow_increment = h;
    g.solid = true;
    for (auto integrator : {document::Euler, document::RungeKutta}) {
        SCOPED_TRACE(integrator == document::Euler ? "Euler" : "Runge-Kutta");
        g.flow_integrator = integrator;
        render::free_display_list();
        bool stop = false;
        // As in a picture, where a frozen path's polls are no idle moments.
        platform::host_busy(true);
        render::draw_flow_layer(2, stop);
        platform::host_busy(false);
        const auto items = listed_items();
        // The circle reaches y = -0.5 at 7 pi / 6, about 73 steps along.
        EXPECT_GE(items.size(), 70u);
        EXPECT_LE(items.size(), 74u);
        int lowest = 0;
        for (const auto& item : items) lowest = std::max({lowest, int(item.p1.y), int(item.p2.y)});
        // y = -0.5 is row 239 + 30 = 269. The last step drawn starts above it
        // and may end below it, by at most a step of 3 pixels.
        EXPECT_LE(lowest, 272);
        EXPECT_GT(lowest, 266);
        // The path stays where it ended: a step beyond would have been drawn.
        Vec3 p{1, 0, 0};
        EXPECT_FALSE(trace(p, h, steps));
    }
}

}  // namespace

namespace {

// Seeds x = -1, 0, 1 through the field (10^30 x, 0, 0) with a step of 1e10
// (in long double 10^4900 x and 1e100): the outer paths' steps leave the
// range of the build's Real; such a step ends its own path and leaves no
// fault behind for the path after it.
TEST_F(ExactPaths, AStepThatOverflowsEndsItsOwnPathOnly) {
    field(REAL_IS_48 ? "10^30*x" : "10^4900*x", "0", "0");
    auto& g = document::graph;
    g.singularity_f_limit = REAL_IS_48 ? Real(1e31) : Real(1e4901L);
    for (int k : {1, 2}) {
        g.domain_min[0][k] = -1;
        g.domain_max[0][k] = 1;
        g.domain_step[0][k] = 1;
        g.domain_subdivisions[0][k] = k == 1 ? 3 : 1;
    }
    g.layers[2].flow_iterations = 1;
    g.layers[2].flow_increment = REAL_IS_48 ? Real(1e10) : Real(1e100L);
    g.solid = true;
    for (auto integrator : {document::Euler, document::RungeKutta}) {
        g.flow_integrator = integrator;
        render::free_display_list();
        bool stop = false;
        platform::host_busy(true);
        render::draw_flow_layer(2, stop);
        platform::host_busy(false);
        const auto items = listed_items();
        ASSERT_EQ(items.size(), 1u) << "only the middle path, which stands still";
        EXPECT_EQ(items[0].p1.x, 319);
        EXPECT_EQ(items[0].p2.x, 319);
    }
}

}  // namespace
