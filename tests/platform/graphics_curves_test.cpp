// Circles, arcs and ellipses: the pixels of small curves, angles in degrees
// anticlockwise from 3 o'clock, and the correction for the pixel aspect.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include "platform/graphics_fixture.h"

namespace {

using namespace platform;
using graphics_test::lit_pixels;
using graphics_test::picture;
using graphics_test::pixel;
using Rows = std::vector<std::string>;

using CurveTest = graphics_test::VgaTest;

TEST_F(CurveTest, CircleOfRadiusThree) {
    setcolor(5);
    circle(3, 3, 3);
    EXPECT_EQ(picture(0, 0, 6, 6),
              (Rows{"..555..", ".5...5.", "5.....5", "5.....5", "5.....5", ".5...5.", "..555.."}));
}

// The centre falls on screen (10, 13), and x from 7 to 9 lies left of the viewport, so the first
// three columns of the picture stay dark.
TEST_F(CurveTest, CircleIsViewportRelativeAndClipped) {
    setviewport(10, 10, 13, 20, true);
    circle(0, 3, 3);  // only the right half lies in the viewport
    setviewport(0, 0, getmaxx(), getmaxy(), false);
    EXPECT_EQ(picture(7, 10, 13, 16),
              (Rows{"...ff..", ".....f.", "......f", "......f", "......f", ".....f.", "...ff.."}));
}

TEST_F(CurveTest, ArcsByAngle) {
    struct ArcCase {
        const char* name;
        int from, to;
        Rows expected;  // around the centre (5, 5), radius 3: screen (2, 2)-(8, 8)
    };
    // Both end angles are painted: 0 to 90 lights the pixels at 3 and at 12 o'clock. When the end
    // is smaller than the start the arc runs on through 0, so 300 to 240 leaves out only the gap
    // from 240 to 300, where the three bottom pixels lie, at about 252 to 288 degrees.
    const ArcCase cases[] = {
        {"first quadrant", 0, 90, {"...ff..", ".....f.", "......f", "......f", ".......", ".......", "......."}},
        {"left half", 90, 270, {"..ff...", ".f.....", "f......", "f......", "f......", ".f.....", "..ff..."}},
        {"round past 0, not the bottom", 300, 240,
         {"..fff..", ".f...f.", "f.....f", "f.....f", "f.....f", ".f...f.", "......."}},
        {"whole", 0, 360, {"..fff..", ".f...f.", "f.....f", "f.....f", "f.....f", ".f...f.", "..fff.."}},
    };
    for (const ArcCase& c : cases) {
        cleardevice();
        arc(5, 5, c.from, c.to, 3);
        EXPECT_EQ(picture(2, 2, 8, 8), c.expected) << c.name;
    }
}

TEST_F(CurveTest, EllipseHasItsOwnRadii) {
    ellipse(10, 10, 0, 360, 6, 2);
    EXPECT_EQ(pixel(16, 10), 15);
    EXPECT_EQ(pixel(4, 10), 15);
    EXPECT_EQ(pixel(10, 8), 15);
    EXPECT_EQ(pixel(10, 12), 15);
    // Colours are never negative, so a zero sum means that each of these pixels just outside is
    // dark.
    EXPECT_EQ(pixel(17, 10) + pixel(10, 7) + pixel(10, 13), 0);
    // Without this the lower half of the whole ellipse would still be lit at (10, 12).
    cleardevice();
    ellipse(10, 10, 0, 180, 6, 2);  // the upper half only
    EXPECT_EQ(pixel(10, 8), 15);
    EXPECT_EQ(pixel(10, 12), 0);
}

TEST_F(CurveTest, DegenerateRadii) {
    circle(5, 5, 0);
    EXPECT_EQ(lit_pixels(), 1);
    ellipse(20, 5, 0, 360, 3, 0);  // a flat ellipse is a line
    EXPECT_EQ(picture(16, 4, 24, 6), (Rows{".........", ".fffffff.", "........."}));
    circle(100, 100, -4);
    circle(100, 100, 1000000);
    // One pixel comes from the radius of 0 and seven from the flat ellipse, so the negative and
    // the huge radius add nothing.
    EXPECT_EQ(lit_pixels(), 8);
}

TEST_F(CurveTest, CirclesAreCorrectedForThePixelAspect) {
    // The horizontal radius stays as given; vertical is that radius times the pixel's width over
    // its height, rounded: 12 * 0.4167 gives 5, and 14 * 0.644 = 9.02 gives 9.
    struct AspectCase {
        int driver, mode, radius, vertical;
    };
    // 640 x 200 pixels are 0.4167 as wide as high, 640 x 350 ones 0.729,
    // 320 x 200 ones 0.833, 720 x 348 ones 0.644.
    const AspectCase cases[] = {
        {VGA, VGAHi, 10, 10}, {CGA, CGAHi, 12, 5}, {EGA, EGAHi, 11, 8}, {CGA, CGAC1, 6, 5}, {HercMono, HercMonoHi, 14, 9},
    };
    for (const AspectCase& c : cases) {
        graphics_test::open_mode(c.driver, c.mode);
        // Colour 1 exists even in the two-colour modes, CGAHi and HercMonoHi.
        setcolor(1);
        circle(50, 50, c.radius);
        EXPECT_EQ(pixel(50 + c.radius, 50), 1) << c.driver;
        EXPECT_EQ(pixel(50 - c.radius, 50), 1) << c.driver;
        EXPECT_EQ(pixel(50, 50 - c.vertical), 1) << c.driver;
        EXPECT_EQ(pixel(50, 50 + c.vertical), 1) << c.driver;
        EXPECT_EQ(pixel(50, 49 - c.vertical) + pixel(51 + c.radius, 50), 0) << c.driver;
    }
}

// The ring of radius 5 gains one inside and one outside it, while 3 and 7 stay dark.
TEST_F(CurveTest, ThickCircleIsThreeRings) {
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    circle(10, 10, 5);
    for (int dx : {4, 5, 6}) EXPECT_EQ(pixel(10 + dx, 10), 15) << dx;
    EXPECT_EQ(pixel(13, 10) + pixel(17, 10), 0);
}

}  // namespace
