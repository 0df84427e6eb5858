// Lines, rectangles and pixels checked pixel by pixel: end points and
// slopes, clipping in a viewport, line styles and thickness, exclusive-or.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include "platform/graphics_fixture.h"

namespace {

using namespace platform;
using graphics_test::lit_pixels;
using graphics_test::picture;
using graphics_test::pixel;
using Rows = std::vector<std::string>;

using LineTest = graphics_test::VgaTest;

struct LineCase {
    const char* name;
    int x1, y1, x2, y2;
    Rows expected;  // screen (0, 0)-(6, 6)
};

TEST_F(LineTest, EndPointsAndSlopes) {
    // Each step goes to the nearest row or column. In "one third" y is x / 3, so it changes at x =
    // 2 (0.67) and x = 5 (1.67). In "rising" x = 1 falls exactly between rows 5 and 6 and takes
    // row 5, the one nearer the end point.
    const LineCase cases[] = {
        {"horizontal", 1, 1, 5, 1, {".......", ".fffff.", ".......", ".......", ".......", ".......", "......."}},
        {"vertical up", 2, 5, 2, 2, {".......", ".......", "..f....", "..f....", "..f....", "..f....", "......."}},
        {"diagonal", 0, 0, 6, 6, {"f......", ".f.....", "..f....", "...f...", "....f..", ".....f.", "......f"}},
        {"one third", 0, 0, 6, 2, {"ff.....", "..fff..", ".....ff", ".......", ".......", ".......", "......."}},
        {"one third reversed", 6, 2, 0, 0, {"ff.....", "..fff..", ".....ff", ".......", ".......", ".......", "......."}},
        {"steep", 0, 0, 2, 6, {"f......", "f......", ".f.....", ".f.....", ".f.....", "..f....", "..f...."}},
        {"rising", 0, 6, 6, 3, {".......", ".......", ".......", ".....ff", "...ff..", ".ff....", "f......"}},
        {"point", 3, 3, 3, 3, {".......", ".......", ".......", "...f...", ".......", ".......", "......."}},
    };
    for (const LineCase& c : cases) {
        cleardevice();
        line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(picture(0, 0, 6, 6), c.expected) << c.name;
    }
}

TEST_F(LineTest, CurrentPositionFollowsLinetoAndLinerel) {
    setcolor(2);
    moveto(1, 1);
    lineto(3, 1);
    EXPECT_EQ(getx(), 3);
    EXPECT_EQ(gety(), 1);
    // From (3, 1) this draws down to (3, 3). The moverel after it goes to (1, 3) without drawing,
    // so row 3 of the picture has a single lit pixel.
    linerel(0, 2);
    moverel(-2, 0);
    EXPECT_EQ(getx(), 1);
    EXPECT_EQ(gety(), 3);
    line(0, 0, 0, 0);  // line leaves the current position alone
    EXPECT_EQ(getx(), 1);
    EXPECT_EQ(picture(0, 0, 4, 4), (Rows{"2....", ".222.", "...2.", "...2.", "....."}));
}

// Viewport (10, 10)-(14, 13); a line across it at viewport row 1.
TEST_F(LineTest, ClippingOnlyWhenTheViewportAsks) {
    for (bool clip : {true, false}) {
        cleardevice();
        setviewport(10, 10, 14, 13, clip);
        // In screen terms the line covers x 8 to 18 on row 11. The clipping viewport keeps x 10 to
        // 14, which is 5 of the 11 pixels.
        line(-2, 1, 8, 1);
        setviewport(0, 0, getmaxx(), getmaxy(), false);
        std::string expected = clip ? "..fffff...." : "fffffffffff";
        EXPECT_EQ(picture(8, 11, 18, 11), Rows{expected}) << "clip " << clip;
        EXPECT_EQ(lit_pixels(), clip ? 5 : 11);
    }
}

TEST_F(LineTest, ClippedSteepLineKeepsItsPixels) {
    // The same line drawn whole and through a clipping viewport must agree
    // inside the viewport: clipping may not shift the walk.
    line(3, -40, 9, 47);
    Rows whole = picture(0, 2, 12, 9);
    cleardevice();
    setviewport(0, 2, 12, 9, true);
    // The viewport top is 2, so both y values are 2 less than before and the line is again (3,
    // -40)-(9, 47) on the screen. picture takes screen coordinates whatever the viewport is, so
    // both reads cover the same pixels.
    line(3, -42, 9, 45);
    EXPECT_EQ(picture(0, 2, 12, 9), whole);
}

TEST_F(LineTest, FarEndPointsNeverWriteOutsideTheScreen) {
    // With clipping off, the screen edge is the only bound left on what may be written.
    setviewport(0, 0, getmaxx(), getmaxy(), false);
    line(-1000000, -1000000, 1000000, 1000000);
    for (int k = 0; k < 480; ++k) ASSERT_EQ(pixel(k, k), 15) << k;
    EXPECT_EQ(lit_pixels(), 480);
    cleardevice();
    // y rises by 2 over 2000000 columns, so it rounds to 1 from about x = -500000 to 500000, which
    // covers all 640 columns on the screen.
    line(-1000000, 0, 1000000, 2);  // row 1 across the whole screen
    EXPECT_EQ(lit_pixels(), 640);
    for (int x = 0; x < 640; ++x) ASSERT_EQ(pixel(x, 1), 15) << x;
    cleardevice();
    line(-50, -5, -1, -1);
    line(700, 10, 800, 500);
    // The two ends are 4294966000 apart, more than a 32-bit signed int can hold, so the line's
    // extent needs wider arithmetic.
    line(-2147483000, 5, 2147483000, 5);
    EXPECT_EQ(lit_pixels(), 640);  // only the last one reaches the screen
}

TEST_F(LineTest, StylesAndThickness) {
    struct StyleCase {
        const char* name;
        int style;
        unsigned pattern;
        const char* expected;  // row 0 from x 0 to 19
    };
    // The highest bit of a pattern is the first pixel, and the pattern repeats after 16: 0xF00F
    // gives 4 lit, 8 dark, 4 lit, then 4 lit again from x = 16. The pattern argument matters only
    // for USERBIT_LINE; the solid and dotted lines are drawn although it is 0.
    const StyleCase cases[] = {
        {"solid", SOLID_LINE, 0, "ffffffffffffffffffff"},
        {"dotted", DOTTED_LINE, 0, "ff..ff..ff..ff..ff.."},
        {"user", USERBIT_LINE, 0xF00F, "ffff........ffffffff"},
        {"user, one bit", USERBIT_LINE, 0x8000, "f...............f..."},
    };
    for (const StyleCase& c : cases) {
        cleardevice();
        setlinestyle(c.style, c.pattern, NORM_WIDTH);
        line(0, 0, 19, 0);
        EXPECT_EQ(picture(0, 0, 19, 0), Rows{c.expected}) << c.name;
    }
    LineSettingsType s;
    getlinesettings(s);
    EXPECT_EQ(s.linestyle, USERBIT_LINE);
    EXPECT_EQ(s.upattern, 0x8000u);
}

TEST_F(LineTest, CentreAndDashedAreDistinctBrokenLines) {
    std::string centre, dashed;
    // The exact bits of the two styles are left open. Each must have a gap and repeat after 16
    // pixels, and the two must differ, which can be compared only once both strings are filled.
    for (auto [style, out] : {std::pair{CENTER_LINE, &centre}, std::pair{DASHED_LINE, &dashed}}) {
        cleardevice();
        setlinestyle(style, 0, NORM_WIDTH);
        line(0, 0, 31, 0);
        *out = picture(0, 0, 31, 0)[0];
        EXPECT_NE(out->find('.'), std::string::npos);
        EXPECT_EQ(out->substr(0, 16), out->substr(16, 16));  // a 16-pixel pattern
    }
    EXPECT_NE(centre, dashed);
}

TEST_F(LineTest, ThickLinesAreThreeWide) {
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(1, 2, 4, 2);
    line(8, 1, 8, 3);
    // The extra width goes to both sides across the line and does not lengthen it: the horizontal
    // line fills rows 1 to 3 but still ends at x = 1 and x = 4.
    EXPECT_EQ(picture(0, 0, 10, 4), (Rows{"...........", ".ffff..fff.", ".ffff..fff.", ".ffff..fff.", "..........."}));
}

TEST_F(LineTest, BadStyleIsRefusedAndReported) {
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    setlinestyle(7, 0, NORM_WIDTH);
    EXPECT_EQ(graphresult(), grError);
    EXPECT_EQ(graphresult(), grOk);  // reading clears it
    setlinestyle(SOLID_LINE, 0, 2);
    EXPECT_EQ(graphresult(), grError);
    LineSettingsType s;
    getlinesettings(s);
    // Neither refused call, the unknown style 7 nor the thickness 2, may replace the style set
    // before them.
    EXPECT_EQ(s.linestyle, DOTTED_LINE);
}

TEST_F(LineTest, RectangleOutline) {
    setcolor(4);
    rectangle(5, 4, 1, 1);  // corners in any order
    EXPECT_EQ(picture(0, 0, 6, 5), (Rows{".......", ".44444.", ".4...4.", ".4...4.", ".44444.", "......."}));
}

TEST_F(LineTest, ExclusiveOrDrawnTwiceRestoresTheScreen) {
    setfillstyle(SOLID_FILL, 6);
    bar(0, 0, 20, 10);
    setcolor(3);
    line(2, 12, 2, 14);  // something outside the bar too
    // Taken after the ordinary drawing and before the write mode changes. It holds colours 6, 3
    // and 0, so the restoring is checked over several backgrounds.
    const auto before = framebuffer().pages[0];
    setwritemode(XOR_PUT);
    for (int thickness : {NORM_WIDTH, THICK_WIDTH}) {
        setlinestyle(SOLID_LINE, 0, thickness);
        setcolor(15);
        // The shapes cross each other and the first line starts off the screen. The order does not
        // matter, as exclusive-or with 15 twice gives back the old value: 6 becomes 9, then 6.
        for (int pass = 0; pass < 2; ++pass) {
            line(-3, 4, 30, 9);
            rectangle(3, 3, 15, 12);
            moveto(1, 1);
            lineto(18, 13);
        }
        EXPECT_EQ(framebuffer().pages[0], before) << "thickness " << thickness;
    }
}

// One drawing is enough here: a corner toggled by both sides that meet in it would return to 6 and
// show as a gap in the outline of 9s.
TEST_F(LineTest, ExclusiveOrRectangleHasItsCorners) {
    setfillstyle(SOLID_FILL, 6);
    bar(0, 0, 6, 5);
    setwritemode(XOR_PUT);
    setcolor(15);
    rectangle(1, 1, 5, 4);  // 6 ^ 15 = 9
    EXPECT_EQ(picture(0, 0, 6, 5), (Rows{"6666666", "6999996", "6966696", "6966696", "6999996", "6666666"}));
}

TEST_F(LineTest, ThickExclusiveOrRectangleTogglesEachPixelOnce) {
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    rectangle(2, 2, 9, 7);
    // The outline drawn in the normal write mode serves as the mask for the second drawing, so the
    // expected picture follows whatever shape the thick corners have. A pixel toggled twice where
    // sides overlap would read 6 instead of 9.
    const Rows outline = picture(0, 0, 11, 9);
    setfillstyle(SOLID_FILL, 6);
    bar(0, 0, 11, 9);
    setwritemode(XOR_PUT);
    rectangle(2, 2, 9, 7);
    Rows expected = outline;
    for (std::string& row : expected)
        for (char& c : row) c = c == 'f' ? '9' : '6';
    EXPECT_EQ(picture(0, 0, 11, 9), expected);
}

TEST_F(LineTest, PixelsAndTheirColours) {
    putpixel(3, 4, 12);
    putpixel(700, 4, 12);  // off the screen: nothing
    putpixel(-1, -1, 12);
    EXPECT_EQ(getpixel(3, 4), 12);
    EXPECT_EQ(getpixel(-1, 4), 0);
    EXPECT_EQ(getpixel(640, 100), 0);
    EXPECT_EQ(lit_pixels(), 1);
    setviewport(2, 2, 10, 10, true);
    // Viewport (1, 2) is screen (3, 4), the pixel set above. The putpixel after it aims at screen
    // (22, 2), beyond the right edge at 10.
    EXPECT_EQ(getpixel(1, 2), 12);  // viewport-relative
    putpixel(20, 0, 9);             // outside the clipping viewport
    EXPECT_EQ(lit_pixels(), 1);
}

TEST_F(LineTest, ColoursAreReducedToTheModesColours) {
    graphics_test::open_mode(CGA, CGAHi);
    // getcolor must still answer 3: the colour is reduced when a pixel is drawn, not when it is
    // set.
    setcolor(3);
    line(0, 0, 1, 0);
    putpixel(0, 1, 2);  // 2 is drawn as 1, not as the background
    EXPECT_EQ(getcolor(), 3);
    EXPECT_EQ(picture(0, 0, 1, 1), (Rows{"11", "1."}));
}

}  // namespace
