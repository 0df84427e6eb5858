// Start and end of graphics, the modes by display class, palettes and the
// background colour, viewports, pages, clearing and the framebuffer's
// change counter.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/graphics_fixture.h"

namespace {

using namespace platform;
using graphics_test::lit_pixels;
using graphics_test::open_mode;
using graphics_test::pixel;

// Unlike VgaTest this opens no mode, since the tests here also look at opening, at failing to open
// and at drawing while closed. Tests that need a mode call open_mode or initgraph themselves.
struct GraphicsTest : ::testing::Test {
    void SetUp() override {
        std::string error;
        headless_start("", error);
        reset_graphics();
    }
    void TearDown() override { reset_graphics(); }
};

TEST_F(GraphicsTest, ModesByDriver) {
    struct ModeCase {
        int driver, mode, display_class, max_x, max_y, max_colour;
    };
    const ModeCase cases[] = {
        {CGA, CGAC1, 0, 319, 199, 3},       {MCGA, MCGAC1, 0, 319, 199, 3}, {ATT400, ATT400C0, 0, 319, 199, 3},
        {CGA, CGAHi, 1, 639, 199, 1},       {EGA, EGAHi, 2, 639, 349, 15},  {VGA, VGAHi, 3, 639, 479, 15},
        {HercMono, HercMonoHi, 4, 719, 347, 1},
    };
    for (const ModeCase& c : cases) {
        // initgraph may write to its driver and mode arguments, as it does for DETECT, so it gets
        // copies and the table stays constant.
        int driver = c.driver, mode = c.mode;
        initgraph(driver, mode, "");
        ASSERT_EQ(graphresult(), grOk) << c.driver;
        EXPECT_EQ(display_class(), c.display_class);
        EXPECT_EQ(getmaxx(), c.max_x);
        EXPECT_EQ(getmaxy(), c.max_y);
        EXPECT_EQ(getmaxcolor(), c.max_colour);
        EXPECT_EQ(getcolor(), c.max_colour);
        EXPECT_EQ(framebuffer().width, c.max_x + 1);
        // The page is one byte per pixel whatever the depth of the mode, so its size is simply
        // width times height, such as 320 * 200 = 64000 for CGAC1.
        const auto page_size = static_cast<std::size_t>((c.max_x + 1) * (c.max_y + 1));
        EXPECT_EQ(framebuffer().pages[0].size(), page_size);
        EXPECT_TRUE(framebuffer().pages[1].empty());  // made when it is first drawn on or shown
        // Showing page 1 is enough to create it, at full size and filled with colour 0.
        setvisualpage(1);
        EXPECT_EQ(framebuffer().pages[1], std::vector<std::uint8_t>(page_size, 0));
        setvisualpage(0);
        EXPECT_TRUE(framebuffer().open);
        closegraph();
        EXPECT_FALSE(framebuffer().open);
        // 5 is the class while graphics are closed; the open modes use 0 to 4.
        EXPECT_EQ(display_class(), 5);
    }
}

TEST_F(GraphicsTest, DetectionAnswersVgaUnlessForced) {
    // Starting from -1 shows that detectgraph fills in both values.
    int driver = -1, mode = -1;
    detectgraph(driver, mode);
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAHi);
    driver = DETECT;
    initgraph(driver, mode, "");
    EXPECT_EQ(graphresult(), grOk);
    // DETECT has been replaced by the driver actually opened, so the caller can tell which one it
    // got.
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(getmaxy(), 479);
    set_detected_driver(EGA, EGAHi);
    detectgraph(driver, mode);
    EXPECT_EQ(driver, EGA);
    EXPECT_EQ(mode, EGAHi);
}

TEST_F(GraphicsTest, FailuresLeaveGraphicsClosed) {
    struct FailCase {
        int driver, mode, result;
    };
    const FailCase cases[] = {{VGA, 7, grInvalidMode}, {42, 0, grInvalidDriver}, {CGA, 9, grInvalidMode}};
    for (const FailCase& c : cases) {
        int driver = c.driver, mode = c.mode;
        initgraph(driver, mode, "");
        EXPECT_EQ(graphresult(), c.result);
        EXPECT_EQ(display_class(), 5);
    }
    // The driver and mode are valid here, so only the forced result can make initgraph fail. The
    // same variables are passed again afterwards, so the failed attempt must leave them usable.
    set_initgraph_failure(grFileNotFound);
    int driver = VGA, mode = VGAHi;
    initgraph(driver, mode, "");
    EXPECT_EQ(graphresult(), grFileNotFound);
    EXPECT_FALSE(framebuffer().open);
    initgraph(driver, mode, "");  // the failure is for one attempt
    EXPECT_EQ(graphresult(), grOk);
}

TEST_F(GraphicsTest, MessagesAreDistinctTexts) {
    std::set<std::string> texts;
    // Error codes go down from grOk, hence the countdown. The set drops equal texts, so two codes
    // with the same message would leave fewer than 15.
    for (int code = grOk; code >= grInvalidFontNum; --code) {
        std::string text = grapherrormsg(code);
        EXPECT_FALSE(text.empty());
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 15u);
    // A code outside the known range still gets some text.
    EXPECT_FALSE(grapherrormsg(-99).empty());
}

TEST_F(GraphicsTest, PalettesByClassAndTheBackgroundColour) {
    struct PaletteCase {
        int driver, mode;
        std::uint32_t colours[4];       // colours 0..3 after setbkcolor(1)
        std::uint32_t last;             // colour getmaxcolor
    };
    // Entries above a two-colour mode's highest repeat the first two, so in CGAHi entry 2 follows
    // the background as well. In EGA and VGA entries 0 and 1 are both blue, as background 1
    // borrows colour 1. HercMono keeps a black background although getbkcolor still answers 1.
    const PaletteCase cases[] = {
        {CGA, CGAC1, {0x0000AA, 0x00AAAA, 0xAA00AA, 0xAAAAAA}, 0xAAAAAA},
        {CGA, CGAHi, {0x0000AA, 0xFFFFFF, 0x0000AA, 0xFFFFFF}, 0xFFFFFF},
        {EGA, EGAHi, {0x0000AA, 0x0000AA, 0x00AA00, 0x00AAAA}, 0xFFFFFF},
        {VGA, VGAHi, {0x0000AA, 0x0000AA, 0x00AA00, 0x00AAAA}, 0xFFFFFF},
        {HercMono, HercMonoHi, {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}, 0xFFFFFF},
    };
    for (const PaletteCase& c : cases) {
        open_mode(c.driver, c.mode);
        // Read before setbkcolor: each mode opens with a black background.
        EXPECT_EQ(framebuffer().palette_rgb[0], 0x000000u) << c.driver;
        setbkcolor(1);
        EXPECT_EQ(getbkcolor(), 1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(framebuffer().palette_rgb[i], c.colours[i]) << c.driver << " " << i;
        EXPECT_EQ(framebuffer().palette_rgb[getmaxcolor()], c.last);
        EXPECT_EQ(pixel(0, 0), 0);  // the background is colour 0 shown differently, not repainted
    }
    open_mode(VGA, VGAHi);
    const std::uint32_t rest[] = {0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF,
                                  0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int i = 4; i < 16; ++i) EXPECT_EQ(framebuffer().palette_rgb[i], rest[i - 4]) << i;
    // Entry 0 takes the value of colour 14, which is rest[10] above.
    setbkcolor(14);
    EXPECT_EQ(framebuffer().palette_rgb[0], 0xFFFF55u);
}

// Layers are coloured 1..15 whatever the mode: a colour above the mode's
// highest is drawn as 1 + (c - 1) mod getmaxcolor, never as the background.
TEST_F(GraphicsTest, ColoursAboveTheModesHighestAreFoldedNotMasked) {
    struct FoldCase {
        int driver, mode;
        std::vector<int> drawn;  // the pixel of colours 0..16
    };
    // In CGAC1 colour 4 becomes 1 + 3 % 3 = 1, where keeping the low two bits would give 0 and
    // make it vanish. In VGA 16 becomes 1 + 15 % 15 = 1. Colour 0 is not folded.
    const FoldCase cases[] = {
        {CGA, CGAHi, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {CGA, CGAC1, {0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1}},
        {HercMono, HercMonoHi, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {VGA, VGAHi, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1}},
    };
    for (const FoldCase& c : cases) {
        open_mode(c.driver, c.mode);
        for (int colour = 0; colour <= 16; ++colour) {
            SCOPED_TRACE(testing::Message() << "driver " << c.driver << " colour " << colour);
            const int want = c.drawn[static_cast<std::size_t>(colour)];
            // Each colour has its own column, and putpixel, line and bar have separate rows in it,
            // so all three ways of drawing are checked for the same reduction without overwriting
            // each other.
            putpixel(colour, 0, colour);
            setcolor(colour);
            line(colour, 2, colour, 3);
            setfillstyle(SOLID_FILL, colour);
            bar(colour, 5, colour, 6);
            EXPECT_EQ(pixel(colour, 0), want);
            EXPECT_EQ(pixel(colour, 3), want);
            EXPECT_EQ(pixel(colour, 6), want);
        }
    }
}

TEST_F(GraphicsTest, ViewportSettings) {
    open_mode(VGA, VGAHi);
    ViewPortType v;
    getviewsettings(v);
    EXPECT_EQ(v.right, 639);
    EXPECT_EQ(v.bottom, 479);
    moveto(5, 5);
    setviewport(10, 20, 30, 40, true);
    getviewsettings(v);
    EXPECT_EQ(v.left, 10);
    EXPECT_EQ(v.top, 20);
    EXPECT_TRUE(v.clip);
    EXPECT_EQ(getx(), 0);  // the current position goes home
    // A left edge below 0, a right edge one past 639, and a right edge left of the left one. Each
    // is refused whole, so the viewport set above stays. Reading graphresult clears it, so each
    // pass sees its own error.
    for (auto [x1, y1, x2, y2] : {std::array{-1, 0, 5, 5}, std::array{0, 0, 640, 5}, std::array{5, 5, 4, 9}}) {
        setviewport(x1, y1, x2, y2, false);
        EXPECT_EQ(graphresult(), grError);
        getviewsettings(v);
        EXPECT_EQ(v.left, 10);
    }
}

TEST_F(GraphicsTest, ClearViewportAndClearDevice) {
    open_mode(VGA, VGAHi);
    setfillstyle(SOLID_FILL, 4);
    bar(0, 0, 99, 99);
    setviewport(10, 10, 19, 19, false);
    moveto(3, 3);
    clearviewport();
    EXPECT_EQ(getx(), 0);
    // The bar lights 10000 pixels and clearviewport removes the 10 x 10 of the viewport, leaving
    // 9900. The clip flag is off, yet nothing outside the viewport is cleared.
    EXPECT_EQ(lit_pixels(), 100 * 100 - 100);
    EXPECT_EQ(pixel(9, 10), 4);
    EXPECT_EQ(pixel(10, 10), 0);
    // The viewport still covers only 10 to 19, but cleardevice clears the whole screen.
    cleardevice();
    EXPECT_EQ(lit_pixels(), 0);
    ViewPortType v;
    getviewsettings(v);
    EXPECT_EQ(v.left, 10);  // cleardevice keeps the viewport
}

TEST_F(GraphicsTest, PagesAreSeparate) {
    open_mode(EGA, EGAHi);
    setactivepage(1);
    putpixel(3, 3, 9);
    EXPECT_EQ(getpixel(3, 3), 9);
    // getpixel reads the active page, so page 0 has to be looked up directly, at row 3 times width
    // 640 plus column 3.
    EXPECT_EQ(framebuffer().pages[0][3 * 640 + 3], 0);
    EXPECT_EQ(framebuffer().visual_page, 0);
    std::uint64_t g = framebuffer().generation;
    setvisualpage(1);
    EXPECT_EQ(framebuffer().visual_page, 1);
    EXPECT_GT(framebuffer().generation, g);
    setactivepage(0);
    cleardevice();  // clears only the active page
    EXPECT_EQ(framebuffer().pages[1][3 * 640 + 3], 9);
    // The pages are 0 and 1. A refused number leaves the active page as it was.
    setactivepage(2);
    EXPECT_EQ(graphresult(), grError);
    EXPECT_EQ(framebuffer().active_page, 0);
}

TEST_F(GraphicsTest, GenerationCountsChangesOfWhatIsShown) {
    open_mode(VGA, VGAHi);
    // Runs one drawing call and tells whether the counter moved. Only a difference counts, as the
    // size of the step is not fixed here.
    auto changed = [](auto draw) {
        std::uint64_t before = framebuffer().generation;
        draw();
        return framebuffer().generation != before;
    };
    EXPECT_TRUE(changed([] { line(0, 0, 5, 5); }));
    EXPECT_TRUE(changed([] { outtextxy(0, 0, "x"); }));
    EXPECT_TRUE(changed([] { setbkcolor(2); }));
    EXPECT_FALSE(changed([] { getpixel(0, 0); }));
    // Drawing now goes to page 1 while page 0 is still shown. The line changes nothing visible and
    // must not move the counter; showing page 1 afterwards must.
    setactivepage(1);
    EXPECT_FALSE(changed([] { line(0, 0, 5, 5); }));  // the hidden page
    EXPECT_TRUE(changed([] { setvisualpage(1); }));
}

// SetUp leaves graphics closed and no mode is opened, so each call must return without needing a
// page to draw on. Pixel (1, 1) lies on the line and inside the bar, yet reads 0.
TEST_F(GraphicsTest, DrawingWithGraphicsClosedDoesNothing) {
    line(0, 0, 10, 10);
    bar(0, 0, 10, 10);
    circle(5, 5, 3);
    outtextxy(0, 0, "x");
    EXPECT_EQ(getpixel(1, 1), 0);
}

}  // namespace
