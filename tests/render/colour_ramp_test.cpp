// Colour by value: the ramp of each kind of palette, where a value falls on
// it, and the three drawers colouring surfaces by z, arrows by length and
// flow lines by speed over each layer's own range; the legend's ramp row.
#include "render/colour_ramp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "expr/compiler.h"
#include "render/display_list.h"
#include "render/flow_drawer.h"
#include "render/legend.h"
#include "render/surface_drawer.h"
#include "render/vector_drawer.h"
#include "render_fixture.h"
#include "support/open_screen.h"
#include "ui/screen_metrics.h"

namespace {

using render_test::listed_items;

void set_texts(int layer, const char* x, const char* y, const char* z) {
    const char* texts[4] = {"", x, y, z};
    for (int k = 1; k <= 3; ++k) {
        int error_position = 0;
        document::graph.layers[layer].expr[k].text = texts[k];
        expr::compile_expression(texts[k], document::graph.layers[layer].expr[k].code, error_position);
        ASSERT_EQ(error_position, 0) << texts[k];
    }
}

// The step of the ramp a colour is, or -1 for a colour not on it.
int step_of(int colour) {
    const auto ramp = render::ramp_colours();
    const auto at = std::find(ramp.begin(), ramp.end(), colour);
    return at == ramp.end() ? -1 : static_cast<int>(at - ramp.begin());
}

TEST(ColourRamp, EachKindOfPaletteHasItsRamp) {
    struct Case {
        const char* what;
        int driver, mode;
        std::vector<int> ramp;
    };
    const Case cases[] = {
        {"VGA", platform::VGA, platform::VGAHi, {1, 9, 10, 14, 12, 4}},
        {"EGA", platform::EGA, platform::EGAHi, {1, 9, 10, 14, 12, 4}},
        {"four colours", platform::CGA, platform::CGAC1, {1, 3, 2}},
        {"two colours", platform::CGA, platform::CGAHi, {}},
        {"Hercules", platform::HercMono, platform::HercMonoHi, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        render_test::open_graph(c.driver, c.mode);
        const auto ramp = render::ramp_colours();
        EXPECT_EQ(std::vector<int>(ramp.begin(), ramp.end()), c.ramp);
        document::graph.colour_by_value = true;
        EXPECT_EQ(render::colours_by_value(), !c.ramp.empty());
    }
    platform::reset_graphics();
}

class ColourByValue : public render_test::Picture {
protected:
    void SetUp() override {
        render_test::Picture::SetUp();
        document::graph.colour_by_value = true;
        document::graph.layers[1].color = 7;
    }
    static render::ValueRange range(double lo, double hi) { return {true, lo, hi}; }
};

TEST_F(ColourByValue, AValueTakesItsStepOfTheLayersRange) {
    struct Case {
        const char* what;
        render::ValueRange range;
        long double v;
        int colour;
    };
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const Case cases[] = {
        {"the low end is the cold end", range(-2, 4), -2, 1},
        {"the high end is the warm end", range(-2, 4), 4, 4},
        {"each sixth its own step", range(-2, 4), -0.5, 9},
        {"just below the middle", range(-2, 4), 0.99, 10},
        {"just above the middle", range(-2, 4), 1.01, 14},
        {"outside the range keeps to its end", range(0, 1), 7, 4},
        {"below the range too", range(0, 1), -7, 1},
        {"a range of one value takes the middle step", range(3, 3), 3, 14},
        {"no range yet: the layer's colour", render::ValueRange{}, 1, 7},
        {"no value: the layer's colour", range(0, 1), nan, 7},
    };
    for (const Case& c : cases) {
        render::colour_ramp.ranges[1] = c.range;
        EXPECT_EQ(render::value_colour(1, c.v), c.colour) << c.what;
    }
    document::graph.colour_by_value = false;
    render::colour_ramp.ranges[1] = range(0, 1);
    EXPECT_EQ(render::value_colour(1, 1), 7) << "colour by value off";
}

TEST_F(ColourByValue, ARangeTakesEveryValueButNaN) {
    render::ValueRange r;
    for (long double v : {3.0L, -1.0L, std::numeric_limits<long double>::quiet_NaN(), 2.0L}) render::widen_range(r, v);
    EXPECT_TRUE(r.known);
    EXPECT_EQ(r.lo, -1);
    EXPECT_EQ(r.hi, 3);
}

// z = x on [-2, 2]: nine columns of cells from low x to high x, whose mean z
// climbs the ramp from its cold end to its warm end.
TEST_F(ColourByValue, TheCellsOfZEqualsXClimbTheRampFromLowXToHighX) {
    set_texts(1, "x", "y", "x");
    document::graph.solid = true;
    bool stop = false;
    render::measure_surface_level(0, 1, stop);
    EXPECT_EQ(render::colour_ramp.ranges[1].lo, -2);
    EXPECT_NEAR(static_cast<double>(render::colour_ramp.ranges[1].hi), 2, 1e-9) << "nine steps of 4/9";
    render::draw_surface_level(0, 1, stop);
    std::map<int, int> column_step;  // by the cell's left screen x
    for (const auto& item : listed_items()) {
        const int left = std::min({item.p1.x, item.p2.x, item.p3.x, item.p4.x});
        const int step = step_of(item.colour);
        ASSERT_GE(step, 0) << "a colour of the ramp";
        if (column_step.count(left)) {
            EXPECT_EQ(column_step[left], step) << "one colour down a column";
        }
        column_step[left] = step;
    }
    ASSERT_EQ(column_step.size(), 9u);
    std::vector<int> steps;
    for (const auto& [left, step] : column_step) steps.push_back(step);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(steps.front(), 0);
    EXPECT_EQ(steps.back(), 5);
    EXPECT_EQ(std::set<int>(steps.begin(), steps.end()).size(), 6u) << "every colour of the ramp";
}

// The field (x, y, 0) on the 5 x 5 grid -2..2: an arrow's colour goes with
// its length before normalising, even though every arrow is drawn as long.
TEST_F(ColourByValue, ArrowsAreColouredByTheirLengthBeforeNormalising) {
    auto& g = document::graph;
    g.layers[1].is_surface = false;
    set_texts(1, "x", "y", "0");
    for (int axis : {1, 2}) {
        g.domain_min[0][axis] = -2;
        g.domain_max[0][axis] = 2;
        g.domain_step[0][axis] = 1;
        g.domain_subdivisions[0][axis] = 5;
    }
    g.normalize_vectors = true;
    g.solid = true;
    bool stop = false;
    render::draw_vector_layer(1, stop);
    EXPECT_EQ(render::colour_ramp.ranges[1].lo, 0);
    EXPECT_NEAR(static_cast<double>(render::colour_ramp.ranges[1].hi), std::sqrt(8.0), 1e-12);
    std::map<long, std::set<int>> steps_by_length;  // length squared of the grid point
    for (const auto& item : listed_items()) {
        if (item.kind != render::ItemArrow && item.kind != render::ItemDot) continue;
        const long x = (item.p1.x - 319) / 60, y = (239 - item.p1.y) / 60;
        steps_by_length[x * x + y * y].insert(step_of(item.colour));
    }
    ASSERT_EQ(steps_by_length.size(), 6u);  // 0, 1, 2, 4, 5, 8
    int last = -1;
    for (const auto& [length2, steps] : steps_by_length) {
        ASSERT_EQ(steps.size(), 1u) << "one colour for one length, " << length2;
        EXPECT_GE(*steps.begin(), last) << length2;
        last = *steps.begin();
    }
    EXPECT_EQ(*steps_by_length[0].begin(), 0) << "the zero vector's dot is the cold end";
    EXPECT_EQ(*steps_by_length[8].begin(), 5);
}

// Layer 2 traces layer 1, the field (x, y, 0) from the seed (0.5, 0, 0): the
// speed is the distance from the origin, which grows along the path, so the
// segments warm up step by step.
TEST_F(ColourByValue, FlowLinesAreColouredByTheirSpeedAlongThePath) {
    auto& g = document::graph;
    g.layer_count = 2;
    g.layers[1].is_surface = false;
    set_texts(1, "x", "y", "0");
    g.layers[2] = g.layers[1];
    g.layers[2].op = document::Flow;
    g.layers[2].opr1 = 1;
    g.layers[2].flow_iterations = 12;
    g.layers[2].flow_increment = 0.1;
    const double at[4] = {0, 0.5, 0, 0};
    for (int k = 1; k <= 3; ++k) {
        g.domain_min[0][k] = g.domain_max[0][k] = at[k];
        g.domain_subdivisions[0][k] = 1;
    }
    g.solid = true;
    bool stop = false;
    render::draw_flow_layer(2, stop);
    const auto& r = render::colour_ramp.ranges[2];
    EXPECT_NEAR(static_cast<double>(r.lo), 0.5, 1e-12) << "the speed at the seed";
    EXPECT_GT(r.hi, 1.5);
    std::vector<std::pair<int, int>> by_x;  // a segment's start x and its step
    for (const auto& item : listed_items()) by_x.push_back({item.p2.x, step_of(item.colour)});
    ASSERT_EQ(by_x.size(), 12u);
    std::sort(by_x.begin(), by_x.end());
    for (std::size_t i = 1; i < by_x.size(); ++i) EXPECT_GE(by_x[i].second, by_x[i - 1].second);
    EXPECT_EQ(by_x.front().second, 0);
    EXPECT_EQ(by_x.back().second, 5);
    EXPECT_EQ(platform::getcolor(), g.layers[2].color) << "the layer's colour again afterwards";
}

// Under the name: the low end, the six colours, the high end; the label's box
// grows over the row so that blanking and framing take it along.
TEST_F(ColourByValue, TheLegendShowsTheRampAndItsEndsUnderTheName) {
    auto& g = document::graph;
    ui::screen.line_height = 8;
    const render::LabelBox plain = render::label_box(1);
    render::colour_ramp.ranges[1] = range(-2, 2);
    const render::LabelBox box = render::label_box(1);
    EXPECT_EQ(box.top, plain.top);
    EXPECT_EQ(box.bottom, 30 + 8 + 2 + 8);
    // "-2", a gap, 6 x 8 pixels of ramp, a gap, "2".
    EXPECT_EQ(box.right, 10 + 16 + 3 + 48 + 3 + 8 + 1);
    render::draw_label(1);
    const int row_top = 30 + 8 + 2, ramp_left = 10 + 16 + 3;
    for (int step = 0; step < 6; ++step) {
        const int x = ramp_left + 8 * step + 4;
        EXPECT_EQ(platform::getpixel(x, row_top + 3), render::ramp_colours()[step]) << step;
    }
    EXPECT_TRUE(test_support::screen_shows("-2"));
    EXPECT_TRUE(test_support::screen_shows("Layer One"));
    g.colour_by_value = false;
    const render::LabelBox off = render::label_box(1);
    EXPECT_EQ(off.bottom, plain.bottom) << "no ramp row when colour by value is off";
}

// In two colours every layer keeps its colour and shows no ramp.
TEST_F(ColourByValue, TwoColoursKeepOneColourPerLayer) {
    render_test::open_graph(platform::CGA, platform::CGAHi);
    document::graph.colour_by_value = true;
    set_texts(1, "x", "y", "x");
    document::graph.layers[1].color = 1;
    document::graph.solid = true;
    bool stop = false;
    render::draw_surface_level(0, 1, stop);
    ASSERT_FALSE(listed_items().empty());
    for (const auto& item : listed_items()) EXPECT_EQ(item.colour, 1);
    const render::LabelBox box = render::label_box(1);
    EXPECT_EQ(box.bottom, 30 + ui::screen.line_height);
}

}  // namespace
