// Filled shapes: bar without outline, bar3d with it, fill patterns aligned
// to the screen, and fillpoly of a concave polygon with its outline.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/framebuffer.h"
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

// The inside by the even-odd rule worked out plainly, the oracle of the
// fills: on row y each edge from its upper end up to its lower end crosses
// at lo.x + (y - lo.y) * run / rise exactly; between each pair of crossings
// the pixels from the first one's ceiling to the second one's floor.
void plain_fill(const std::vector<PointType>& pts, int colour, int y_from = 0, int y_to = 479) {
    auto floor_div = [](long long n, long long d) { return n / d - (n % d != 0 && n < 0); };
    for (int y = y_from; y <= y_to; ++y) {
        std::vector<std::pair<long long, bool>> xs;  // floor and whether there is a fraction
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const PointType &a = pts[i], &b = pts[(i + 1) % pts.size()];
            const PointType &lo = a.y < b.y ? a : b, &hi = a.y < b.y ? b : a;
            if (a.y == b.y || y < lo.y || y >= hi.y) continue;
            const long long n = static_cast<long long>(y - lo.y) * (hi.x - lo.x), d = hi.y - lo.y;
            xs.push_back({lo.x + floor_div(n, d), n % d != 0});
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2)
            for (long long x = xs[k].first + xs[k].second; x <= xs[k + 1].first; ++x)
                if (x >= 0 && x < 640) putpixel(static_cast<int>(x), y, colour);
    }
}

// Random polygons, small ones as mesh cells are and larger ones, crossing
// themselves and the screen's edges: fillpoly paints what the plain rule
// fills and then its outline. The outline is drawn exclusive-or, so that
// the fill shows under it too.
TEST_F(FillTest, EveryPolygonFillsAsThePlainEvenOddRuleSays) {
    std::mt19937 random(42);
    const platform::Framebuffer& fb = platform::framebuffer();
    for (int round = 0; round < 600; ++round) {
        const int corners = 3 + round % 9, reach = round % 3 == 0 ? 300 : 12;
        std::uniform_int_distribution<int> near(-reach, reach);
        const int cx = std::uniform_int_distribution<int>(-20, 660)(random), cy = std::uniform_int_distribution<int>(-20, 500)(random);
        std::vector<PointType> pts;
        for (int k = 0; k < corners; ++k) pts.push_back({cx + near(random), cy + near(random)});
        if (round % 2 == 0) pts.push_back(pts.front());
        cleardevice();
        setcolor(15);
        setwritemode(XOR_PUT);
        setfillstyle(SOLID_FILL, 3);
        fillpoly(static_cast<int>(pts.size()), pts.data());
        const auto drawn = fb.pages[fb.active_page];
        cleardevice();
        const bool closed = pts.front().x == pts.back().x && pts.front().y == pts.back().y;
        std::vector<PointType> open = pts;
        if (closed) open.pop_back();
        plain_fill(open, 3);
        drawpoly(static_cast<int>(pts.size()), pts.data());
        if (!closed) line(pts.back().x, pts.back().y, pts.front().x, pts.front().y);
        ASSERT_EQ(drawn, fb.pages[fb.active_page]) << "round " << round << ", " << corners << " corners";
    }
}

// Small polygons, of a pixel or two each way as the cells of a fine mesh
// are and up to some twenty, outlined in plain lines: fillpoly paints what
// the plain rule fills and then the outline that drawpoly and line draw
// over it, on the screen, at its edges and in a clipping viewport.
TEST_F(FillTest, SmallPolygonsPaintTheirFillAndThenTheirOutline) {
    std::mt19937 random(7);
    const platform::Framebuffer& fb = platform::framebuffer();
    for (int round = 0; round < 1500; ++round) {
        const bool clipped = round % 4 == 3;
        setviewport(clipped ? 100 : 0, clipped ? 100 : 0, clipped ? 103 : 639, clipped ? 103 : 479, true);
        const int corners = 2 + round % 8, reach = round % 5 < 3 ? 1 + round % 3 : 3 + round % 18;
        std::uniform_int_distribution<int> near(0, reach - 1);
        const int cx = std::uniform_int_distribution<int>(-reach, clipped ? 4 : 640)(random);
        const int cy = std::uniform_int_distribution<int>(-reach, clipped ? 4 : 480)(random);
        std::vector<PointType> pts;
        for (int k = 0; k < corners; ++k) pts.push_back({cx + near(random), cy + near(random)});
        if (round % 2 == 0) pts.push_back(pts.front());
        setviewport(0, 0, 639, 479, true);
        cleardevice();
        setviewport(clipped ? 100 : 0, clipped ? 100 : 0, clipped ? 103 : 639, clipped ? 103 : 479, true);
        setcolor(14);
        setfillstyle(SOLID_FILL, 3);
        fillpoly(static_cast<int>(pts.size()), pts.data());
        const auto drawn = fb.pages[fb.active_page];
        setviewport(0, 0, 639, 479, true);
        cleardevice();
        std::vector<PointType> shifted = pts;
        if (clipped)
            for (PointType& p : shifted) p = {p.x + 100, p.y + 100};
        const bool closed = pts.front().x == pts.back().x && pts.front().y == pts.back().y;
        std::vector<PointType> open = shifted;
        if (closed) open.pop_back();
        plain_fill(open, 3);
        for (int y = 0; y < 480 && clipped; ++y)
            for (int x = 0; x < 640; ++x)
                if (x < 100 || x > 103 || y < 100 || y > 103) putpixel(x, y, 0);
        setviewport(clipped ? 100 : 0, clipped ? 100 : 0, clipped ? 103 : 639, clipped ? 103 : 479, true);
        drawpoly(static_cast<int>(pts.size()), pts.data());
        if (!closed) line(pts.back().x, pts.back().y, pts.front().x, pts.front().y);
        ASSERT_EQ(drawn, fb.pages[fb.active_page]) << "round " << round << ", " << corners << " corners";
    }
}

// Cells of four corners within a square of up to eight pixels each way,
// open and closed, as a solid mesh's cells are: every one within four
// pixels and random ones within eight, each shape painted more than once
// (it is worked out the first time and kept, and may be replaced), at
// places all over the screen and up to its right and bottom edges. Each is
// the plain rule's fill and then the outline, and nothing else around it.
TEST_F(FillTest, EveryTinyCellPaintsItsFillAndThenItsOutline) {
    const platform::Framebuffer& fb = platform::framebuffer();
    const std::vector<std::uint8_t>& page = fb.pages[fb.active_page];
    auto area = [&](int left, int top) {
        std::vector<std::uint8_t> out;
        for (int y = top - 1; y <= std::min(top + 8, 479); ++y)
            for (int x = left - 1; x <= std::min(left + 8, 639); ++x)
                out.push_back(page[static_cast<std::size_t>(y) * 640 + x]);
        return out;
    };
    auto clear = [&](int left, int top) {
        for (int y = top - 1; y <= top + 8; ++y)
            for (int x = left - 1; x <= left + 8; ++x) putpixel(x, y, 6);  // off the screen: nothing
    };
    std::uniform_int_distribution<int> offset(0, 7);
    constexpr unsigned EVERY_SMALL = 1u << 16;
    for (unsigned round = 0; round < 3 * EVERY_SMALL; ++round) {
        const unsigned key = round % EVERY_SMALL;
        const bool small = round < 2 * EVERY_SMALL;
        const int left = 1 + static_cast<int>((round * 7) % 639), top = 1 + static_cast<int>((round / 3) % 479);
        std::mt19937 random(round / 2);  // the larger ones two by two
        std::vector<PointType> open;
        for (int i = 0; i < 4; ++i) {
            const int dx = small ? static_cast<int>((key >> (4 * i)) & 3) : offset(random);
            const int dy = small ? static_cast<int>((key >> (4 * i + 2)) & 3) : offset(random);
            open.push_back({left + dx, top + dy});
        }
        std::vector<PointType> pts = open;
        const bool closed = (key + round / EVERY_SMALL) % 2 == 0;
        if (closed) pts.push_back(pts.front());
        clear(left, top);
        setcolor(14);
        setfillstyle(SOLID_FILL, 3);
        fillpoly(static_cast<int>(pts.size()), pts.data());
        const std::vector<std::uint8_t> drawn = area(left, top);
        clear(left, top);
        plain_fill(open, 3, top, top + 7);
        drawpoly(static_cast<int>(pts.size()), pts.data());
        if (!closed) line(pts.back().x, pts.back().y, pts.front().x, pts.front().y);
        ASSERT_EQ(drawn, area(left, top)) << "round " << round;
    }
}

TEST_F(FillTest, FillpolyInLeavesASolidFillAndTheColour) {
    const PointType cell[] = {{1, 1}, {5, 1}, {6, 4}, {0, 4}, {1, 1}};
    setcolor(9);
    setfillstyle(HATCH_FILL, 2);
    fillpoly_in(5, cell, 4, 15);
    EXPECT_EQ(picture(0, 0, 6, 4), (Rows{".......", ".fffff.", ".f444f.", "f44444f", "fffffff"}));
    EXPECT_EQ(getcolor(), 9);
    FillSettingsType fill;
    getfillsettings(fill);
    EXPECT_EQ(fill.pattern, SOLID_FILL);
    EXPECT_EQ(fill.color, 4);
}

}  // namespace

namespace {

using FillCellFarTest = graphics_test::VgaTest;

// A cell of four corners painted by fill_cell_in is what fillpoly_in paints
// of the same corners closed on the first, with the same colour and fill
// left behind: cells tiny and larger, on the screen, across its edges, in a
// viewport that moves and clips them, in plain lines and in others, in
// colours the mode folds.
TEST_F(FillTest, FillCellInPaintsWhatFillpolyInPaintsOfTheClosedCell) {
    std::mt19937 random(24);
    const platform::Framebuffer& fb = platform::framebuffer();
    for (int round = 0; round < 3000; ++round) {
        const bool viewport = round % 5 == 4;
        const int reach = round % 4 == 3 ? 30 : 1 + round % 9;
        std::uniform_int_distribution<int> near(0, reach - 1), colour(0, 20);
        const int cx = std::uniform_int_distribution<int>(-reach, 640)(random);
        const int cy = std::uniform_int_distribution<int>(-reach, 480)(random);
        PointType corners[5];
        for (int k = 0; k < 4; ++k) corners[k] = {cx + near(random), cy + near(random)};
        corners[4] = corners[0];
        const int fill = colour(random), outline = colour(random);
        std::vector<std::uint8_t> pages[2];
        FillSettingsType left_fill[2];
        for (int way = 0; way < 2; ++way) {
            setviewport(0, 0, 639, 479, true);
            cleardevice();
            if (viewport) setviewport(200, 150, 400, 300, round % 2 == 0);
            setlinestyle(round % 7 == 6 ? DOTTED_LINE : SOLID_LINE, 0, round % 11 == 10 ? THICK_WIDTH : NORM_WIDTH);
            setfillstyle(HATCH_FILL, 5);
            setcolor(9);
            if (way == 0) fillpoly_in(5, corners, fill, outline);
            else fill_cell_in(corners, fill, outline);
            pages[way] = fb.pages[fb.active_page];
            getfillsettings(left_fill[way]);
            EXPECT_EQ(getcolor(), 9);
        }
        ASSERT_EQ(pages[1], pages[0]) << "round " << round;
        EXPECT_EQ(left_fill[1].pattern, left_fill[0].pattern);
        EXPECT_EQ(left_fill[1].color, left_fill[0].color);
    }
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setviewport(0, 0, 639, 479, true);
}

// A corner beyond 16 bits, which the cell's square saturates at, still
// keeps the cell off the short path: it is painted as fillpoly_in paints it.
TEST_F(FillCellFarTest, FillCellInOfACornerFarOffTheScreenIsFillpolyIns) {
    const platform::Framebuffer& fb = platform::framebuffer();
    const PointType far_corners[][4] = {
        {{100, 100}, {103, 100}, {103, 103}, {40000, 101}},
        {{100, 100}, {103, 100}, {103, 103}, {65636, 101}},  // 100 in 16 bits
        {{100, 100}, {103, 100}, {103, -40000}, {100, 103}},
        {{100, 100}, {70000, 70000}, {103, 103}, {100, 103}},
        {{-1000000, 5}, {3, 5}, {3, 8}, {0, 8}},
        {{32767, 32767}, {32768, 32767}, {32768, 32768}, {32767, 32768}},
    };
    for (const auto& cell : far_corners) {
        const PointType closed[5] = {cell[0], cell[1], cell[2], cell[3], cell[0]};
        std::vector<std::uint8_t> pages[2];
        for (int way = 0; way < 2; ++way) {
            cleardevice();
            if (way == 0) fillpoly_in(5, closed, 3, 12);
            else fill_cell_in(cell, 3, 12);
            pages[way] = fb.pages[fb.active_page];
        }
        EXPECT_EQ(pages[1], pages[0]) << cell[0].x << "," << cell[0].y << " " << cell[3].x << "," << cell[3].y;
    }
}

}  // namespace
