// Filled shapes: bar without outline, bar3d with it, fill patterns aligned
// to the screen, and fillpoly of a concave polygon with its outline.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include "platform/graphics_fixture.h"

namespace {

using namespace platform;
using graphics_test::lit_pixels;
using graphics_test::picture;
using Rows = std::vector<std::string>;

using FillTest = graphics_test::VgaTest;

TEST_F(FillTest, BarHasNoOutline) {
    setcolor(14);
    setfillstyle(SOLID_FILL, 2);
    bar(3, 2, 1, 1);
    EXPECT_EQ(picture(0, 0, 4, 3), (Rows{".....", ".222.", ".222.", "....."}));
}

TEST_F(FillTest, Bar3dHasAnOutlineInTheCurrentColour) {
    setcolor(14);
    setfillstyle(SOLID_FILL, 2);
    bar3d(1, 1, 5, 4, 0, true);
    EXPECT_EQ(picture(0, 0, 6, 5), (Rows{".......", ".eeeee.", ".e222e.", ".e222e.", ".eeeee.", "......."}));
}

TEST_F(FillTest, Bar3dDepthAddsSideAndTop) {
    setfillstyle(SOLID_FILL, 2);
    bar3d(1, 3, 4, 6, 2, true);
    EXPECT_EQ(picture(0, 0, 7, 7),
              (Rows{"........", "...ffff.", "..f..ff.", ".ffff.f.", ".f22f.f.", ".f22ff..", ".ffff...", "........"}));
    cleardevice();
    bar3d(1, 3, 4, 6, 2, false);  // no top face: the side alone
    EXPECT_EQ(picture(0, 0, 7, 7),
              (Rows{"........", "......f.", "......f.", ".ffff.f.", ".f22f.f.", ".f22ff..", ".ffff...", "........"}));
}

TEST_F(FillTest, PatternsAreAlignedToTheScreenAndPaintColourZero) {
    setfillstyle(SOLID_FILL, 9);
    bar(0, 0, 15, 3);
    setfillstyle(CLOSE_DOT_FILL, 1);
    bar(1, 0, 12, 3);
    EXPECT_EQ(picture(0, 0, 15, 3),
              (Rows{"9...1...1...1999", "9............999", "9.1...1...1..999", "9............999"}));
    FillSettingsType f;
    getfillsettings(f);
    EXPECT_EQ(f.pattern, CLOSE_DOT_FILL);
    EXPECT_EQ(f.color, 1);
}

TEST_F(FillTest, EmptyAndUserPatterns) {
    setfillstyle(SOLID_FILL, 9);
    bar(0, 0, 7, 1);
    setfillstyle(EMPTY_FILL, 9);
    bar(0, 0, 3, 0);
    const std::uint8_t user[8] = {0xA0, 0x0F, 0, 0, 0, 0, 0, 0};
    setfillpattern(user, 3);
    bar(0, 1, 7, 1);
    EXPECT_EQ(picture(0, 0, 7, 1), (Rows{"....9999", "....3333"}));
    cleardevice();
    bar(0, 0, 7, 0);
    EXPECT_EQ(picture(0, 0, 7, 0), Rows{"3.3....."});
    setfillstyle(13, 1);
    EXPECT_EQ(graphresult(), grError);
}

TEST_F(FillTest, ConcavePolygonIsFilledInsideAndOutlined) {
    // An arch: the notch from x 3 to 5 below row 2 lies outside.
    const PointType arch[] = {{0, 0}, {8, 0}, {8, 6}, {6, 6}, {6, 2}, {2, 2}, {2, 6}, {0, 6}};
    setcolor(1);
    setfillstyle(SOLID_FILL, 2);
    fillpoly(8, arch);
    EXPECT_EQ(picture(0, 0, 9, 7), (Rows{"111111111.", "122222221.", "121111121.", "121...121.", "121...121.",
                                         "121...121.", "111...111.", ".........."}));
}

TEST_F(FillTest, ClosedFivePointQuadrilateral) {
    // The shape a mesh cell takes: p1, p2, p4, p3 and p1 again.
    const PointType cell[] = {{1, 1}, {5, 1}, {6, 4}, {0, 4}, {1, 1}};
    setcolor(15);
    setfillstyle(SOLID_FILL, 4);
    fillpoly(5, cell);
    EXPECT_EQ(picture(0, 0, 6, 4), (Rows{".......", ".fffff.", ".f444f.", "f44444f", "fffffff"}));
}

TEST_F(FillTest, PolygonOutlineTakesTheLineStyle) {
    const PointType tri[] = {{0, 0}, {15, 0}, {0, 15}};
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    setfillstyle(EMPTY_FILL, 0);
    fillpoly(3, tri);
    // The last pixel is the first of the slanted side, which starts its own pattern.
    EXPECT_EQ(picture(0, 0, 15, 0), Rows{"ff..ff..ff..ff.f"});
}

TEST_F(FillTest, FillsStayOnTheScreenAndInAClippingViewport) {
    setfillstyle(SOLID_FILL, 7);
    bar(-100, -100, 1000, 2000);
    EXPECT_EQ(lit_pixels(), 640 * 480);
    cleardevice();
    setviewport(10, 10, 19, 19, true);
    bar(-5, -5, 50, 50);
    const PointType big[] = {{-3000, -3000}, {3000, -3000}, {0, 3000}};
    fillpoly(3, big);
    EXPECT_EQ(lit_pixels(), 100);
}

}  // namespace
