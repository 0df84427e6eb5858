// Every walk ends and every long loop listens: a flow layer whose seeding
// would take forever stops on a key within one point, and walks whose step is
// lost against their values end where the step stops moving them.
#include "render/frame_loop.h"

#include <gtest/gtest.h>

#include "expr/compiler.h"
#include "render_fixture.h"
#include "support/headless_run.h"

namespace {

class Walks : public render_test::Picture {};

TEST_F(Walks, SeedingThatWouldNeverEndStopsOnAKey) {
    auto& g = document::graph;
    // About 65535^3 grid points, where the base layer fails everywhere.
    for (int axis = 1; axis <= 3; ++axis) {
        g.domain_min[0][axis] = 0;
        g.domain_max[0][axis] = 65534;
        g.domain_step[0][axis] = 1;
        g.domain_subdivisions[0][axis] = 32767;
    }
    g.layer_count = 2;
    expr::set_expression(g.layers[1].expr[3], "log(-1)");
    g.layers[1].shown = false;
    g.layers[2] = g.layers[1];
    g.layers[2].shown = true;
    g.layers[2].op = document::Flow;
    g.layers[2].base = 1;
    g.layers[2].opr1 = 0;
    g.axes_mode = 0;
    const bool ran_out = test_support::run_headless("key! x\n", [] { render::draw_frames(false); });
    EXPECT_FALSE(ran_out);  // the drawing returned by itself once the key came
    EXPECT_EQ(render::frame_loop.frames_drawn, 1);
}

// From 2^45 on Real48 keeps 40 bits, so 32 is half a unit of the last
// place; from 2^64 on long double's unit is 2, so 1 is half of it. The first
// steps move the value and a later one rounds back.
TEST_F(Walks, AStepLostAgainstTheValuesMidRangeEndsTheWalk) {
    auto& g = document::graph;
    g.axes_mode = 0;
    if constexpr (REAL_IS_48) {
        g.domain_min[0][document::AXIS_Y] = 35184373E6;
        g.domain_max[0][document::AXIS_Y] = 35184375E6;
        g.domain_step[0][document::AXIS_Y] = 32;
    } else {
        g.domain_min[0][document::AXIS_Y] = Real(18446744073709551608.0L);  // 2^64 - 8
        g.domain_max[0][document::AXIS_Y] = Real(18446744073709551640.0L);
        g.domain_step[0][document::AXIS_Y] = 1;
    }
    g.domain_subdivisions[0][document::AXIS_Y] = 9999;
    render::draw_frames(false);
    EXPECT_EQ(render::frame_loop.frames_drawn, 1);
}

// t from -1e20 (in Real48) or -1e24 (in long double) by 10000: no step
// moves t, and the pictures end.
TEST_F(Walks, ATimeStepLostAgainstTEndsThePictures) {
    auto& g = document::graph;
    g.axes_mode = 0;
    g.t_start = REAL_IS_48 ? Real(-1e20) : Real(-1e24L);
    g.t_stop = -g.t_start;
    render::draw_frames(false);
    EXPECT_EQ(render::frame_loop.frames_drawn, 1);
}

}  // namespace
