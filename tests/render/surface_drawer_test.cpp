/*
 * Draws layer 1 as a surface and checks single pixels at places worked out from the formula and
 * the grid. set_layer compiles the three coordinate formulas, set_axis lays out the common domain,
 * and px and py turn a value into the pixel where the picture should have it. Most tests then draw
 * through render::draw_frames; one calls draw_surface_level directly to count the cells it lists.
 * The cases deal with holes, curves, the pixel limit, overlong rows and a key that interrupts the
 * drawing.
 */
#include "render/surface_drawer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/compiler.h"
#include "render/display_list.h"
#include "render_fixture.h"
#include "support/headless_run.h"

namespace {

void set_layer(const std::string& x, const std::string& y, const std::string& z) {
    auto& layer = document::graph.layers[1];
    // Slot 0 is a filler, because the layer's formulas are numbered from 1.
    const std::string texts[4] = {"", x, y, z};
    for (int k = 1; k <= 3; ++k) {
        int error_position = 0;
        layer.expr[k].text = texts[k];
        expr::compile_expression(texts[k], layer.expr[k].code, error_position);
        // Position 0 means the formula compiled. A failed ASSERT leaves this helper but not the
        // calling test, which goes on with the failure recorded.
        ASSERT_EQ(error_position, 0) << texts[k];
    }
}

void set_axis(int axis, double min, double max, int values) {
    auto& g = document::graph;
    g.domain_min[0][axis] = Real(min);
    g.domain_max[0][axis] = Real(max);
    g.domain_subdivisions[0][axis] = static_cast<std::int16_t>(values);
    // Nine values from -2 to 2 have eight gaps, so the step is 4 / 8 = 0.5. A single value has no
    // gap; the fixed step of 1 avoids dividing by zero.
    g.domain_step[0][axis] = values > 1 ? Real(max - min) / Real(values - 1) : Real(1);
}

// The grid values of one axis, stepped the way a drawing steps them.
std::vector<Real> grid_values(int axis) {
    const auto& g = document::graph;
    std::vector<Real> out;
    Real v = g.domain_min[0][axis];
    for (int i = 0; i < g.domain_subdivisions[0][axis]; ++i, v = v + g.domain_step[0][axis]) out.push_back(v);
    return out;
}

// Identity view, zoom 1, scale 60, centre (319, 239), truncated toward zero;
// worked in the build's Real, as the picture is, so that a grid value just
// below a whole pixel lands where the picture puts it.
int px(Real x) { return real_trunc(Real(319) + Real(60) * x); }
// Screen rows count downward, hence the minus: y = -1 lands on row 299.
int py(Real y) { return real_trunc(Real(239) - Real(60) * y); }

class Surface : public render_test::Picture {};

TEST_F(Surface, TheDefaultPlaneLightsEveryGridPointAndItsMeshLines) {
    render::draw_frames(false);
    const auto xs = grid_values(1), ys = grid_values(2);
    ASSERT_EQ(xs.size(), 10u);
    for (Real y : ys)
        for (Real x : xs) EXPECT_EQ(platform::getpixel(px(x), py(y)), 1) << real_to_ld(x) << "," << real_to_ld(y);
    // The grid is square, so j serves as the row index for horizontal lines and as the column
    // index for vertical ones. The vertical loop starts at the larger y, which has the smaller row
    // number.
    for (std::size_t j = 0; j < ys.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            for (int x = px(xs[i]); x <= px(xs[i + 1]); ++x) EXPECT_EQ(platform::getpixel(x, py(ys[j])), 1);
            for (int y = py(ys[i + 1]); y <= py(ys[i]); ++y) EXPECT_EQ(platform::getpixel(px(xs[j]), y), 1);
        }
}

// x and y from -2 to 2 by 0.5; the origin lies beyond the " f >" limit of 100.
TEST_F(Surface, APointBeyondTheLimitLeavesAHole) {
    document::graph.axes_mode = 0;
    set_axis(1, -2, 2, 9);
    set_axis(2, -2, 2, 9);
    // At the origin the value is 1 / 0.001 = 1000, beyond the limit. The nearest neighbours, at
    // 0.5, give about 4 and stay.
    set_layer("x", "y", "1/(x*x+y*y+0.001)");
    for (bool solid : {false, true}) {
        document::graph.solid = solid;
        render::draw_frames(false);
        SCOPED_TRACE(solid ? "solid" : "wire");
        // Solid cells are outlined in colour 15 over the wire mesh.
        const int ring = solid ? 15 : 1;
        EXPECT_EQ(platform::getpixel(319, 239), 0) << "the origin itself";
        // Each pixel lies half-way from the origin to a neighbour: a quarter unit is 15 pixels, so
        // 319 + 15 = 334.
        for (auto [x, y] : {std::pair{334, 239}, {304, 239}, {319, 224}, {319, 254}})
            EXPECT_EQ(platform::getpixel(x, y), 0) << "a line to the origin at " << x << "," << y;
        EXPECT_EQ(platform::getpixel(349, 224), ring) << "the ring around the hole";
        EXPECT_EQ(platform::getpixel(334, 209), ring);
        EXPECT_EQ(platform::getpixel(289, 269), ring);
    }
}

TEST_F(Surface, OneYValueGivesACurveWithoutPlottedPoints) {
    document::graph.axes_mode = 0;
    set_axis(1, -2, 2, 9);
    // With one value the curve runs at the middle of the range, y = 0, which is row 239, not at
    // its lower end.
    set_axis(2, -1, 1, 1);
    // Fails at x = -0.5 and 0.5, leaving x = 0 alone between two holes.
    set_layer("x", "y", "1/(x*x-0.25)");
    render::draw_frames(false);
    EXPECT_EQ(platform::getpixel(319, 239), 0) << "an isolated point is not plotted";
    // x = -1.75 gives 319 - 105 = 214, the middle of the first stretch.
    EXPECT_EQ(platform::getpixel(214, 239), 1) << "the curve at y = 0 between -2 and -1.5";
    EXPECT_EQ(platform::getpixel(409, 239), 1);
    EXPECT_EQ(platform::getpixel(214, 299), 0) << "no row at y = -1";
    // Two y values: the same point is plotted.
    set_axis(2, -1, 1, 2);
    render::draw_frames(false);
    EXPECT_EQ(platform::getpixel(319, 299), 1);
}

TEST_F(Surface, ACurveHasNoLimitOnItsPoints) {
    document::graph.axes_mode = 0;
    set_axis(1, -2, 2, 400);
    set_axis(2, -1, 1, 1);
    render::draw_frames(false);
    // x = 2 is pixel 439. The pixel before it is tested because 400 values make an inexact step,
    // and the added-up end may fall just short.
    EXPECT_EQ(platform::getpixel(438, 239), 1) << "the curve reaches its end";
}

TEST_F(Surface, CurveLinesLongerThanThePixelLimitAreLeftOut) {
    document::graph.axes_mode = 0;
    // The points are 30 pixels apart, so a limit of 20 drops each line and 31 lets them through.
    document::graph.singularity_pixel_limit = 20;
    set_axis(1, -2, 2, 9);  // 30 pixels apart
    set_axis(2, -1, 1, 1);
    render::draw_frames(false);
    EXPECT_EQ(platform::getpixel(214, 239), 0);
    document::graph.singularity_pixel_limit = 31;
    render::draw_frames(false);
    EXPECT_EQ(platform::getpixel(214, 239), 1);
}

TEST_F(Surface, SolidCellsAreListedOnlyWithinThePixelLimit) {
    set_axis(1, -2, 2, 5);  // 60 pixels apart: 4 x 4 cells
    set_axis(2, -2, 2, 5);
    document::graph.solid = true;
    // draw_surface_level is called without draw_frames here, so the domain is chosen by hand.
    render::frame_loop.current_domain = 0;
    // A cell side of exactly the limit is already too long: at 60 none of the 16 cells is listed,
    // at 61 all are.
    for (auto [limit, cells] : {std::pair{200.0, 16u}, {60.0, 0u}, {61.0, 16u}}) {
        // Cells left from the previous limit would be counted again.
        render::free_display_list();
        document::graph.singularity_pixel_limit = Real(limit);
        bool stop = false;
        render::draw_surface_level(0, 1, stop);
        unsigned quads = 0;
        for (const auto& item : render_test::listed_items()) quads += item.kind == render::ItemQuad;
        EXPECT_EQ(quads, cells) << "limit " << limit;
    }
}

struct RowCase {
    int x_values;
    bool too_complicated;
};

// A row of up to 1000 points draws whole; the 1001st shows "Too
// complicated", which waits for a key, and the frame stops after the first row.
TEST(SurfaceRows, MoreThan1000PointsInARowStopTheFrame) {
    // 1000 and 1001 stand on either side of the limit; the smaller counts must pass as well.
    for (const RowCase& c : {RowCase{151, false}, RowCase{152, false}, RowCase{300, false}, RowCase{1000, false},
                             RowCase{1001, true}}) {
        SCOPED_TRACE(testing::Message() << c.x_values << " x values");
        const bool waited = test_support::run_headless("", [&] {
            render_test::open_graph();
            set_axis(1, -2, 2, c.x_values);
            set_axis(2, -1, 1, 3);
            document::graph.axes_mode = 0;
            render::draw_frames(false);
        });
        EXPECT_EQ(waited, c.too_complicated) << "the error box waits for a key";
        // The same picture again, now with a key to dismiss the error box, so that drawing can
        // return and the pixels can be looked at.
        test_support::run_headless("key Space", [&] {
            render_test::open_graph();
            set_axis(1, -2, 2, c.x_values);
            set_axis(2, -1, 1, 3);
            document::graph.axes_mode = 0;
            render::draw_frames(false);
        });
        // The three rows lie at y = -1, 0 and 1, which are screen rows 299, 239 and 179, drawn in
        // that order.
        EXPECT_EQ(platform::getpixel(200, 299), 1) << "the first row";
        EXPECT_EQ(platform::getpixel(200, 239) == 1, !c.too_complicated) << "the second row";
        EXPECT_EQ(platform::getpixel(438, 239) == 1, !c.too_complicated) << "the second row's end";
        EXPECT_EQ(platform::getpixel(438, 179) == 1, !c.too_complicated) << "the last row's end";
        render_test::close_picture();
    }
}

}  // namespace

namespace {

TEST(SurfaceUnderScript, AKeyStopsThePictureBetweenPoints) {
    int frames = -1;
    test_support::run_headless("key! x", [&] {
        render_test::open_graph();
        document::graph.axes_mode = 0;
        document::graph.frame_count = 5;
        render::draw_frames(true);
        frames = render::frame_loop.frames_drawn;
    });
    // The interrupted frame still counts as drawn, but the other four are not started.
    EXPECT_EQ(frames, 1) << "the animation ends with the stopped frame";
    // The corners are x = y = -2 at (199, 359), where drawing begins, and x = y = 2 at (439, 119),
    // where it would end.
    EXPECT_EQ(platform::getpixel(199, 359), 1) << "the first point is drawn";
    EXPECT_EQ(platform::getpixel(439, 119), 0) << "the last is not";
    // The key that stopped the picture has been taken.
    EXPECT_FALSE(platform::key_waiting());
    render_test::close_picture();
}

}  // namespace
