/*
 * Checks the axis drawing along its two paths. With document::graph.solid set, a segment is cut
 * into pieces that go to the display list, and the tests read kind, colour, depth and end points
 * back through listed_items. The later tests leave solid alone, draw to the page and probe single
 * pixels. Both halves rest on the fixture's view, which puts the origin at pixel (319, 239) with
 * 60 pixels a unit. List and page keep what was drawn before, so loops over modes empty them
 * before each draw.
 */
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
        // With 16 pieces a segment, mode 1 must list 15 * 16 = 240 items and mode 3 must list 12 *
        // 16 = 192.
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
    // A piece carries the depth of its start, not of its middle: about -0.495 for k = 0, then
    // 0.062 more each time, up to 0.433 for k = 15.
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(real_to_ld(items[k].depth), dp + k * dd, 1e-9) << k;
        if (k > 0) {
            EXPECT_EQ(items[k].p1.x, items[k - 1].p2.x);
            EXPECT_EQ(items[k].p1.y, items[k - 1].p2.y);
        }
    }
    EXPECT_EQ(items[15].p2.x, platform::getx()) << "the last piece ends on the pen";
}

// Adding 0.5 before truncating rounds to nearest only for offsets to the right: +5.5 gives 5, but
// -4.5 gives -4. A segment running left therefore ends its last piece one pixel short, while the
// pen does not.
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

// Both ends have x = y = 0, so without a rotation the pieces shrink to the origin's pixel,
// whatever their depth.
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

namespace {

// Bounds are inclusive. Labels are looked for by area, so the tests don't depend on the shape of a
// glyph.
bool any_in(int left, int top, int right, int bottom, int colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (platform::getpixel(x, y) == colour) return true;
    return false;
}

// Whether each probed place is lit in colour 15; a false entry is checked too, so a mode that
// draws too much fails.
struct ModePixels {
    int mode;
    bool x_axis, y_axis, square_edge, x_label_on_axis, x_label_at_box_corner;
};

// Identity view, common domain -2..2: the x axis runs along row 239 from 199
// to 439, the y axis up column 319 from 359 to 119; the z = 0 plane and both
// box faces project onto the square between them.
const ModePixels MODE_PIXELS[] = {
    {0, false, false, false, false, false},
    {2, true, true, false, true, false},
    {1, true, true, true, true, false},
    {3, false, false, true, false, true},
};

TEST_F(Axes, EachModeDrawsItsFrameOfReference) {
    for (const auto& c : MODE_PIXELS) {
        platform::cleardevice();
        document::graph.axes_mode = static_cast<std::uint8_t>(c.mode);
        render::draw_axes();
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        EXPECT_EQ(platform::getpixel(250, 239) == 15, c.x_axis);
        EXPECT_EQ(platform::getpixel(319, 150) == 15, c.y_axis);
        EXPECT_EQ(platform::getpixel(199, 300) == 15, c.square_edge);
        EXPECT_EQ(platform::getpixel(300, 359) == 15, c.square_edge);
        EXPECT_EQ(any_in(440, 241, 447, 247, 15), c.x_label_on_axis);
        EXPECT_EQ(any_in(440, 361, 447, 367, 15), c.x_label_at_box_corner);
    }
}

TEST_F(Axes, DottedAxesLeaveGapsAndTheStyleComesBack) {
    for (int mode : {1, 2, 3}) {
        for (bool dotted : {false, true}) {
            platform::cleardevice();
            document::graph.axes_mode = static_cast<std::uint8_t>(mode);
            document::graph.dotted_axes = dotted;
            render::draw_axes();
            int lit = 0;
            // Box mode has no y axis, so its left edge at column 199 is counted instead. Rows 130
            // to 229 lie inside either line and clear of the x axis on row 239.
            for (int y = 130; y < 230; ++y) lit += platform::getpixel(mode == 3 ? 199 : 319, y) == 15;
            if (dotted) {
                // Loose bounds: they ask for both dots and gaps among the 100 rows without fixing
                // the pattern.
                EXPECT_GT(lit, 10) << mode;
                EXPECT_LT(lit, 90) << mode;
            } else {
                EXPECT_EQ(lit, 100) << mode;
            }
            platform::LineSettingsType line;
            platform::getlinesettings(line);
            EXPECT_EQ(line.linestyle, platform::SOLID_LINE);
        }
    }
}

TEST_F(Axes, AxesPassThroughTheOriginOutsideTheDomain) {
    auto& g = document::graph;
    g.axes_mode = 2;
    // Index 1 is x: the domain 1..3 puts the x axis from 319 + 60 = 379 to 319 + 180 = 499,
    // leaving the origin's column outside it.
    g.domain_min[0][1] = 1;
    g.domain_max[0][1] = 3;
    render::draw_axes();
    EXPECT_EQ(platform::getpixel(319, 150), 15) << "y axis at x = 0";
    EXPECT_EQ(platform::getpixel(300, 239), 0) << "x axis starts at x = 1";
    EXPECT_EQ(platform::getpixel(379, 239), 15);
    EXPECT_EQ(platform::getpixel(499, 239), 15);
}

}  // namespace
