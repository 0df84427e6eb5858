#include "render/flow_drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "render/display_list.h"
#include "render_fixture.h"

namespace {

using render_test::listed_items;

// Layer 1 traces flow lines through layer 0, the point itself, so every
// path runs straight out from the origin: each step multiplies the point by
// 1 + h. Seeds on the 3 x 3 grid -1, 0, 1 at z = 0; solid mode lists each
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
