#include "render/axes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/display_list.h"
#include "render_fixture.h"

namespace {

using render_test::listed_items;

class Axes : public render_test::Picture {};

TEST_F(Axes, SolidModeListsSixteenPiecesPerSegment) {
    struct ModeCase {
        int mode;
        std::size_t segments;
    };
    // Axes only: 3; planes and axes: 3 + 3 rectangles of 4; box: 12 edges.
    const ModeCase cases[] = {{0, 0}, {2, 3}, {1, 15}, {3, 12}};
    document::graph.solid = true;
    for (const auto& c : cases) {
        render::free_display_list();
        document::graph.axes_mode = static_cast<std::uint8_t>(c.mode);
        render::draw_axes();
        const auto items = listed_items();
        EXPECT_EQ(items.size(), c.segments * render::AXIS_PIECES) << "mode " << c.mode;
        for (const auto& item : items) {
            EXPECT_EQ(item.kind, render::ItemSegment);
            EXPECT_EQ(item.colour, 15);
        }
    }
}

TEST_F(Axes, PiecesJoinAndStepTheirDepth) {
    document::graph.solid = true;
    render::mat_rotation(document::graph.view_matrix, Real(0.25), 1, 3, 1);  // x gains depth
    render::refresh_view_working();
    render::draw_axis_segment({-2, 0, 0}, {2, 0, 0}, 15);
    auto items = listed_items();
    ASSERT_EQ(items.size(), 16u);
    // Depth grows along the segment, so the list holds the pieces in order.
    const long double dp = -2 * std::sin(0.25L), dd = 4 * std::sin(0.25L) / 16;
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(real_to_ld(items[k].depth), dp + k * dd, 1e-9) << k;
        if (k > 0) {
            EXPECT_EQ(items[k].p1.x, items[k - 1].p2.x);
            EXPECT_EQ(items[k].p1.y, items[k - 1].p2.y);
        }
    }
    EXPECT_EQ(items[15].p2.x, platform::getx()) << "the last piece ends on the pen";
}

TEST_F(Axes, APieceEndTruncatesTowardZero) {
    document::graph.solid = true;
    render::view.pixels_per_unit_x = 5;
    // A half turn about z: x runs to the left, 5 pixels from 319 to 314.
    render::mat_rotation(document::graph.view_matrix, Real(3.14159265358979323846L), 1, 2, 1);
    render::refresh_view_working();
    render::draw_axis_segment({0, 0, 0}, {1, 0, 0}, 15);
    auto items = listed_items();
    ASSERT_EQ(items.size(), 16u);
    // Equal depths: each piece lands before the one listed before it.
    EXPECT_EQ(items.front().p2.x, 315) << "trunc(16 * -5/16 + 0.5) = -4: one short of 314";
    EXPECT_EQ(items.back().p1.x, 319);
    EXPECT_EQ(platform::getx(), 314) << "the pen still goes to the end point";
}

TEST_F(Axes, TheZAxisCollapsesToTheOriginInTheIdentityView) {
    document::graph.solid = true;
    render::draw_axis_segment({0, 0, -2}, {0, 0, 2}, 15);
    for (const auto& item : listed_items()) {
        EXPECT_EQ(item.p1.x, 319);
        EXPECT_EQ(item.p1.y, 239);
        EXPECT_EQ(item.p2.x, 319);
        EXPECT_EQ(item.p2.y, 239);
    }
    EXPECT_EQ(platform::getx(), 319);
    EXPECT_EQ(platform::gety(), 239);
}

}  // namespace
