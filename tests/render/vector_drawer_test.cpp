/*
 * Draws arrows, dots and circles for vector layers and checks both the items put in the display
 * list and the pixels on the screen. The first tests call draw_arrow and draw_marker directly with
 * hand-worked screen points. Later ones run draw_vector_layer over a 3 x 3 grid, first with
 * formulas that fail everywhere and then with the field (x, y, 0), so that each kind of point
 * turns up. The tests that read the list set solid beforehand, and they free the list between
 * drawings whose items must not be mixed.
 */
#include "render/vector_drawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "render/display_list.h"
#include "render_fixture.h"

namespace {

using render_test::listed_items;

class Arrows : public render_test::Picture {};

// Input and expected list item of one arrow. When the head is left off, both barb points p3 and p4
// equal the tip p2, and clicks says that a short tone goes with it.
struct ArrowCase {
    const char* what;
    Vec3 tail, vector;
    double pixel_limit;
    ScreenPoint p1, p2, p3, p4;  // the listed arrow: tail, head, barbs
    bool clicks;
};

// Identity view, scale 60, centre (319, 239). Barbs by hand: base a third
// back from the head, half-length a quarter of the pixel length, across it.
const ArrowCase ARROW_CASES[] = {
    {"right, 60 pixels", {0, 0, 0}, {1, 0, 0}, 200, {319, 239}, {379, 239}, {359, 254}, {359, 224}, false},
    {"up, 60 pixels", {0, 0, 0}, {0, 1, 0}, 200, {319, 239}, {319, 179}, {334, 199}, {304, 199}, false},
    {"cut at the limit", {0, 0, 0}, {1, 0, 0}, 50, {319, 239}, {369, 239}, {369, 239}, {369, 239}, true},
    {"exactly the limit is cut", {0, 0, 0}, {1, 0, 0}, 60, {319, 239}, {379, 239}, {379, 239}, {379, 239}, true},
    {"long axis keeps its length but loses the head", {0, 0, 0}, {2.5, 1.0 / 6, 0}, 1000, {319, 239}, {469, 229},
     {469, 229}, {469, 229}, true},
    {"from a tail off the centre", {1, 1, 0}, {-0.5, 0, 0}, 200, {379, 179}, {349, 179}, {359, 186}, {359, 172}, false},
};

// Traced for the 60-pixel arrow: a third back from 379 is 359, and a quarter of 60 is 15, so the
// barbs are at rows 254 and 224. For the 30-pixel arrow the half-length is 7.5, and 186.5 and
// 171.5 become 186 and 172, as rounding halves to even gives. A limit of 50 moves the tip to 319 +
// 50 = 369. The long-axis case is about 150 pixels, far below its limit of 1000, so the limit is
// not what takes its head.
TEST_F(Arrows, ListedArrowsHaveTheirHeadsOrAreCut) {
    document::graph.solid = true;
    for (const auto& c : ARROW_CASES) {
        // List and tone record both go back to empty, since each case expects exactly one item and
        // at most one tone.
        render::free_display_list();
        platform::clear_tone_record();
        document::graph.singularity_pixel_limit = Real(c.pixel_limit);
        render::draw_arrow(c.tail, c.vector, 4);
        auto items = listed_items();
        ASSERT_EQ(items.size(), 1u) << c.what;
        const auto& a = items[0];
        EXPECT_EQ(a.kind, render::ItemArrow) << c.what;
        EXPECT_EQ(a.colour, 4) << c.what;
        EXPECT_EQ(a.p1.x, c.p1.x) << c.what;
        EXPECT_EQ(a.p1.y, c.p1.y) << c.what;
        EXPECT_EQ(a.p2.x, c.p2.x) << c.what;
        EXPECT_EQ(a.p2.y, c.p2.y) << c.what;
        EXPECT_EQ(a.p3.x, c.p3.x) << c.what;
        EXPECT_EQ(a.p3.y, c.p3.y) << c.what;
        EXPECT_EQ(a.p4.x, c.p4.x) << c.what;
        EXPECT_EQ(a.p4.y, c.p4.y) << c.what;
        const auto& tones = platform::tone_record();
        if (c.clicks) {
            ASSERT_EQ(tones.size(), 1u) << c.what;
            EXPECT_EQ(tones[0].hz, 220);
            EXPECT_EQ(tones[0].duration_ms, 20);
        } else {
            EXPECT_TRUE(tones.empty()) << c.what;
        }
        // The tail's screen point is kept after the call, also for an arrow that was cut.
        EXPECT_EQ(render::vector_drawer.last_tail.x, c.p1.x) << c.what;
        EXPECT_EQ(render::vector_drawer.last_tail.y, c.p1.y) << c.what;
    }
}

TEST_F(Arrows, ArrowDepthIsTheMeanOfTailAndHead) {
    document::graph.solid = true;
    render::mat_rotation(document::graph.view_matrix, Real(0.5), 1, 3, 1);  // gives x a depth
    render::refresh_view_working();
    render::draw_arrow({0, 0, 0}, {1, 0, 0}, 2);
    auto items = listed_items();
    ASSERT_EQ(items.size(), 1u);
    // The tail stays at depth 0 and the head gets sin(0.5), about 0.479, so the mean is about
    // 0.240. The tolerance allows for the rounding of the matrix in Real.
    EXPECT_NEAR(real_to_ld(items[0].depth), std::sin(0.5L) / 2, 1e-9);
}

TEST_F(Arrows, MarkersAreListedAsDotOrCircleAtTheTail) {
    document::graph.solid = true;
    // true asks for a dot and false for a circle.
    render::draw_marker(true, {1, 0, 0}, 3);
    render::draw_marker(false, {0, -1, 0}, 5);
    auto items = listed_items();
    ASSERT_EQ(items.size(), 2u);
    // Equal depth: the second lands before the first.
    EXPECT_EQ(items[0].kind, render::ItemCircle);
    EXPECT_EQ(items[0].p1.x, 319);
    EXPECT_EQ(items[0].p1.y, 299);
    EXPECT_EQ(items[0].colour, 5);
    EXPECT_EQ(items[1].kind, render::ItemDot);
    EXPECT_EQ(items[1].p1.x, 379);
    EXPECT_EQ(items[1].p1.y, 239);
    // Markers update last_tail too; it holds the second one's row, 239 + 60 = 299.
    EXPECT_EQ(render::vector_drawer.last_tail.y, 299);
}

TEST(VectorAlgebra, DotAndNorm) {
    // 4 - 10 + 18 = 12, exact in whole numbers. The norm is the root of 4 + 9 + 36 = 49, so it
    // gets a tolerance, while a zero vector must give exactly 0.
    EXPECT_EQ(real_to_ld(render::dot3({1, 2, 3}, {4, -5, 6})), 12);
    EXPECT_NEAR(real_to_ld(render::norm3({2, 3, 6})), 7, 1e-10);
    EXPECT_EQ(real_to_ld(render::norm3({0, 0, 0})), 0);
}

}  // namespace

namespace {

// Layer 1 as a vector layer that cannot be evaluated anywhere, over the
// 3 x 3 grid -1, 0, 1 at z = 0: every point is a failed point.
class FailingField : public render_test::Picture {
protected:
    void SetUp() override {
        render_test::Picture::SetUp();
        auto& g = document::graph;
        render_test::use_small_common_grid();
        auto& layer = g.layers[1];
        layer.is_surface = false;
        layer.color = 4;
        // Unusable code is what makes each evaluation fail, whatever the point.
        for (int k = 1; k <= 3; ++k) layer.expr[k].code.usable = false;
        // Sets the current colour to the layer's, so a test can tell whether drawing an outline in
        // another colour puts it back.
        platform::setcolor(4);
    }
    // The cast cuts toward zero, which does no harm here: the halves and whole units used give
    // whole pixels, as 60 * 0.5 = 30.
    static int px(double x) { return 319 + static_cast<int>(60 * x); }
    static int py(double y) { return 239 - static_cast<int>(60 * y); }
};

TEST_F(FailingField, FailedPointsAreCirclesInsideAnOutlineOfTheGrid) {
    struct Case {
        int axes_mode, outline;
    };
    document::graph.solid = true;
    // The outline takes the layer's colour 4 in axes modes 0 and 1, and colour 15 in mode 3.
    for (const Case& c : {Case{0, 4}, Case{1, 4}, Case{3, 15}}) {
        platform::cleardevice();
        render::free_display_list();
        document::graph.axes_mode = static_cast<std::uint8_t>(c.axes_mode);
        bool stop = false;
        render::draw_vector_layer(1, stop);
        SCOPED_TRACE(testing::Message() << "axes mode " << c.axes_mode);
        int circles = 0, outline = 0;
        for (const auto& item : render_test::listed_items()) {
            circles += item.kind == render::ItemCircle && item.colour == 4;
            outline += item.kind == render::ItemSegment && item.colour == c.outline;
        }
        // Nine grid points give nine circles. The border has two segments on each of its four
        // sides, so 8 in all.
        EXPECT_EQ(circles, 9);
        EXPECT_EQ(outline, 8);
        // The centre's circle, clear of the outline.
        for (auto [dx, dy] : {std::pair{0, -3}, {0, 3}, {-3, 0}, {3, 0}})
            EXPECT_EQ(platform::getpixel(px(0) + dx, py(0) + dy), 4) << dx << "," << dy;
        // The border, half-way between tails.
        EXPECT_EQ(platform::getpixel(px(-0.5), py(-1)), c.outline);
        EXPECT_EQ(platform::getpixel(px(0.5), py(1)), c.outline);
        EXPECT_EQ(platform::getpixel(px(-1), py(0.5)), c.outline);
        EXPECT_EQ(platform::getpixel(px(1), py(-0.5)), c.outline);
        // Half-way between the centre and the right edge, where a full mesh would have a line.
        EXPECT_EQ(platform::getpixel(px(0.5), py(0)), 0) << "no inner lines";
        // The outline in colour 15 must not leave its colour behind.
        EXPECT_EQ(platform::getcolor(), 4);
    }
}

TEST_F(FailingField, AOnePointGridIsOneCircleAtTheCentreWithoutOutline) {
    auto& g = document::graph;
    // With one value on an axis the point sits at the middle of the range: x from 0 to 2 gives 1,
    // and y from -1 to 1 gives 0. A single point has no border to outline.
    for (int axis : {1, 2, 3}) g.domain_subdivisions[0][axis] = 1;
    g.domain_min[0][1] = 0;
    g.domain_max[0][1] = 2;
    g.solid = true;
    bool stop = false;
    render::draw_vector_layer(1, stop);
    auto items = render_test::listed_items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, render::ItemCircle);
    EXPECT_EQ(items[0].p1.x, px(1));
    EXPECT_EQ(items[0].p1.y, py(0));
}

TEST_F(FailingField, AScaleOfZeroOrBelowBecomesOneHalf) {
    for (double scale : {0.0, -2.0}) {
        document::graph.vector_scale = Real(scale);
        bool stop = false;
        render::draw_vector_layer(1, stop);
        // The correction is written back to the graph's own setting, not just used for this
        // drawing. A positive scale, as below, is left alone.
        EXPECT_EQ(real_to_ld(document::graph.vector_scale), 0.5L) << scale;
    }
    document::graph.vector_scale = 3;
    bool stop = false;
    render::draw_vector_layer(1, stop);
    EXPECT_EQ(real_to_ld(document::graph.vector_scale), 3);
}

}  // namespace

#include "expr/compiler.h"

namespace {

// The field (x, y, 0) over the 3 x 3 grid -1, 0, 1 at z = 0: zero at the
// origin, growing outward.
class RadialField : public FailingField {
protected:
    void SetUp() override {
        // The base marks the formulas unusable, so it has to run before they are compiled here;
        // the other way round each point would fail again.
        FailingField::SetUp();
        auto& layer = document::graph.layers[1];
        const char* texts[4] = {"", "x", "y", "0"};
        for (int k = 1; k <= 3; ++k) {
            int error_position = 0;
            expr::compile_expression(texts[k], layer.expr[k].code, error_position);
        }
        document::graph.solid = true;
    }
    // Picks the items of one kind and keeps them in list order, from the farthest on.
    static std::vector<render::DisplayItem> of_kind(std::uint8_t kind) {
        std::vector<render::DisplayItem> out;
        for (const auto& item : render_test::listed_items())
            if (item.kind == kind) out.push_back(item);
        return out;
    }
};

TEST_F(RadialField, AZeroVectorIsADotAndTheRestAreArrows) {
    bool stop = false;
    render::draw_vector_layer(1, stop);
    const auto dots = of_kind(render::ItemDot);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].p1.x, 319);
    EXPECT_EQ(dots[0].p1.y, 239);
    // Nine grid points less the zero vector at the origin. None fails, so there is no circle.
    EXPECT_EQ(of_kind(render::ItemArrow).size(), 8u);
    EXPECT_TRUE(of_kind(render::ItemCircle).empty());
    // The dot is two pixels wide and two high, with the tail at its upper left.
    for (auto [x, y] : {std::pair{319, 239}, {320, 239}, {319, 240}, {320, 240}}) EXPECT_EQ(platform::getpixel(x, y), 4);
}

TEST_F(RadialField, NormalizeGivesEveryArrowTheSameLength) {
    // Half the smallest step (1) times the scale: 0.5 units, 30 pixels.
    document::graph.normalize_vectors = true;
    bool stop = false;
    render::draw_vector_layer(1, stop);
    for (const auto& a : of_kind(render::ItemArrow)) {
        const double dx = a.p2.x - a.p1.x, dy = a.p2.y - a.p1.y;
        // The ends are whole pixels, hence the slack: a diagonal arrow should run 30 / sqrt(2),
        // about 21.2 pixels, each way and cannot do so exactly.
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 30, 1.5) << a.p1.x << "," << a.p1.y;
    }
    // Without it the arrow is the value times the scale: (1, 0) reaches x = 2.
    render::free_display_list();
    document::graph.normalize_vectors = false;
    render::draw_vector_layer(1, stop);
    // Shows that the arrow looked for was there. Without it the loop would pass when no tail is at
    // (379, 239).
    bool found = false;
    for (const auto& a : of_kind(render::ItemArrow))
        if (a.p1.x == 379 && a.p1.y == 239) {
            found = true;
            EXPECT_EQ(a.p2.x, 439);
            EXPECT_EQ(a.p2.y, 239);
        }
    EXPECT_TRUE(found);
}

}  // namespace

namespace {

// Counts pixels of any colour but 0, with all four edges of the rectangle included.
int lit_in(int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += platform::getpixel(x, y) != 0;
    return n;
}

// The arrow from the centre one unit right: body (319, 239)-(379, 239),
// barbs back to (359, 254) and (359, 224).
TEST_F(Arrows, StylesDrawThickBodiesAndHeads) {
    int thin_head = 0;
    // Style 0 has to come first, because its head is the measure for the other three. Style 1
    // thickens the head, 2 the body and 3 both.
    for (int style = 0; style <= 3; ++style) {
        platform::cleardevice();
        document::graph.arrow_style = static_cast<std::uint8_t>(style);
        render::draw_arrow({0, 0, 0}, {1, 0, 0}, 4);
        const bool thick_body = style >= 2, thick_head = style == 1 || style == 3;
        // One row below the body's centre line, so it is lit when the body is thick and dark when
        // it is thin.
        EXPECT_EQ(platform::getpixel(340, 240) == 4, thick_body) << "style " << style;
        // Counts above and below the body and leaves out rows 237 to 241, so that a thick body is
        // not taken for part of the head.
        const int head = lit_in(359, 224, 378, 236) + lit_in(359, 242, 378, 255);
        if (style == 0) thin_head = head;
        if (thick_head) EXPECT_GT(head, 2 * thin_head) << "style " << style;
        else EXPECT_EQ(head, thin_head) << "style " << style;
        platform::LineSettingsType line;
        platform::getlinesettings(line);
        // Line thickness is a setting shared by all drawing, so a thick arrow must put it back to
        // normal.
        EXPECT_EQ(line.thickness, platform::NORM_WIDTH);
    }
    // Makes the comparisons above mean something: with no head pixels at all, equal counts would
    // prove nothing.
    EXPECT_GT(thin_head, 20);
}

}  // namespace
