#include "render/display_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/heap.h"
#include "support/headless_run.h"
#include "support/open_screen.h"

namespace {

using render::DisplayItem;
using render::display_list;

// Inserts items of the given depths, each tagged by its colour = its
// position in the sequence, and reads back the tags from the head.
std::vector<int> order_after(const std::vector<double>& depths) {
    render::free_display_list();
    for (std::size_t k = 0; k < depths.size(); ++k) {
        DisplayItem item;
        item.depth = Real(depths[k]);
        item.colour = static_cast<std::int16_t>(k);
        render::display_insert(item);
    }
    std::vector<int> tags;
    for (const std::int32_t k : render::display_order()) tags.push_back(display_list.items[k].colour);
    return tags;
}

struct InsertCase {
    const char* what;
    std::vector<double> depths;
    std::vector<int> order;  // insertion positions from the farthest item
};

// Orders worked by hand from the walk rules: toward the head past deeper
// nodes, toward the tail past shallower ones, a tie lands before the last
// inserted node.
const InsertCase INSERT_CASES[] = {
    {"one item", {3}, {0}},
    {"rising", {1, 2, 3}, {0, 1, 2}},
    {"falling", {3, 2, 1}, {2, 1, 0}},
    {"between, walking back", {1, 3, 2}, {0, 2, 1}},
    {"between, walking on", {3, 1, 2}, {1, 2, 0}},
    {"a tie goes before the last inserted", {5, 5}, {1, 0}},
    {"three ties", {5, 5, 5}, {2, 1, 0}},
    {"tie after a walk", {2, 2, 3, 2}, {1, 0, 3, 2}},
    {"new farthest", {2, 4, 6, 1}, {3, 0, 1, 2}},
    {"new nearest from the far end", {6, 4, 2, 9}, {2, 1, 0, 3}},
    {"negative depths", {-1, 0.5, -3, 0}, {2, 0, 3, 1}},
};

TEST(DisplayList, InsertionKeepsAscendingDepth) {
    for (const auto& c : INSERT_CASES) EXPECT_EQ(order_after(c.depths), c.order) << c.what;
    render::free_display_list();
}

// The walk itself on a plain array, the oracle for long sequences: the
// position of the last inserted item, deeper ones passed toward the front,
// shallower ones toward the back, a tie before the last inserted. NaN
// compares as the 80-bit Real's does: with nothing.
std::vector<int> walked_order(const std::vector<double>& depths) {
    std::vector<std::pair<double, int>> list;
    std::size_t r = 0;
    for (std::size_t k = 0; k < depths.size(); ++k) {
        const double x = depths[k];
        std::size_t at = 0;
        if (list.empty()) {
            at = 0;
        } else if (x < list[r].first) {
            std::ptrdiff_t n = static_cast<std::ptrdiff_t>(r);
            while (n >= 0 && list[static_cast<std::size_t>(n)].first > x) --n;
            at = static_cast<std::size_t>(n + 1);
        } else if (x > list[r].first) {
            std::size_t n = r;
            while (n < list.size() && list[n].first < x) ++n;
            at = n;
        } else {
            at = r;
        }
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), {x, static_cast<int>(k)});
        r = at;
    }
    std::vector<int> tags;
    for (const auto& entry : list) tags.push_back(entry.second);
    return tags;
}

// Depths as a mesh gives them: rows that rise or fall by small steps, with
// jumps back to where a row began, and many ties from a coarse grid.
std::vector<double> mesh_like_depths(std::mt19937& random, int count, int levels) {
    std::uniform_int_distribution<int> step(-3, 3), jump(0, 9);
    std::vector<double> depths;
    int row_start = 0, level = 0;
    for (int k = 0; k < count; ++k) {
        if (jump(random) == 0) level = row_start += step(random) * 4;
        else level += step(random);
        depths.push_back(static_cast<double>(((level % levels) + levels) % levels) / 8);
    }
    return depths;
}

TEST(DisplayList, LongSequencesAreOrderedExactlyAsTheWalkOrdersThem) {
    std::mt19937 random(18);
    for (int levels : {1, 2, 5, 40, 1000, 100000}) {
        for (int round = 0; round < 4; ++round) {
            const std::vector<double> depths = mesh_like_depths(random, 1500, levels);
            EXPECT_EQ(order_after(depths), walked_order(depths)) << levels << " levels, round " << round;
        }
    }
    std::uniform_real_distribution<double> anywhere(-100, 100);
    std::vector<double> scattered;
    for (int k = 0; k < 1500; ++k) scattered.push_back(std::round(anywhere(random)) / 4);
    EXPECT_EQ(order_after(scattered), walked_order(scattered));
    render::free_display_list();
}

// Every zero is the same depth, and so are ties of values far apart in
// the key's bytes; the largest and smallest values order as they compare.
TEST(DisplayList, TiesAndExtremesOrderAsTheyCompare) {
    const double big = REAL_IS_48 ? 1e38 : 1e300, tiny = REAL_IS_48 ? 1e-38 : 1e-300;
    const std::vector<std::vector<double>> cases = {
        {0.0, -0.0, 0.0, -0.0, 1, -0.0},
        {big, -big, tiny, -tiny, 0, big, -tiny, -big, tiny},
        {1, 1 + 1.0 / 1024, 1, 1 - 1.0 / 1024, 1 + 1.0 / 1024, 1},
        {-2, -2, 3, -2, 3, 3, -2},
    };
    for (const auto& depths : cases) EXPECT_EQ(order_after(depths), walked_order(depths)) << depths.size();
    render::free_display_list();
}

// The order is worked out once and asked for again by the painting and the
// tests; an item listed after it is ordered in.
TEST(DisplayList, RepeatedOrdersAreKeptUntilTheNextItem) {
    std::mt19937 random(5);
    const std::vector<double> depths = mesh_like_depths(random, 800, 20);
    const std::vector<int> first = order_after(depths);
    std::vector<int> again;
    for (const std::int32_t k : render::display_order()) again.push_back(display_list.items[k].colour);
    EXPECT_EQ(again, first);
    DisplayItem nearest;
    nearest.depth = Real(1000);
    nearest.colour = 900;
    render::display_insert(nearest);
    EXPECT_EQ(display_list.items[render::display_order().back()].colour, 900) << "a new item is ordered in";
    render::free_display_list();
}

// Items listed after the order was asked for, many of them tied with
// earlier ones, are ordered as if the walk had gone on; so is a NaN listed
// then, where the Real has one.
TEST(DisplayList, ItemsListedAfterAnOrderAreOrderedAsTheWalkGoesOn) {
    std::mt19937 random(11);
    std::vector<double> depths = mesh_like_depths(random, 900, 12);
    order_after(depths);
    render::listed_items();
    const std::vector<double> more = mesh_like_depths(random, 700, 12);
    std::vector<double> later = more;
    if (!REAL_IS_48) later[300] = std::numeric_limits<double>::quiet_NaN();
    for (int round = 0; round < 2; ++round) {
        const std::size_t from = round == 0 ? 0 : 350;
        for (std::size_t k = from; k < from + 350; ++k) {
            DisplayItem item;
            item.depth = Real(later[k]);
            item.colour = static_cast<std::int16_t>(depths.size());
            depths.push_back(later[k]);
            render::display_insert(item);
        }
        std::vector<int> tags;
        for (const std::int32_t k : render::display_order()) tags.push_back(display_list.items[k].colour);
        EXPECT_EQ(tags, walked_order(depths)) << "after round " << round;
    }
    render::free_display_list();
}

#if defined(LAYERPLOT_REAL87)
// A NaN depth (only the 80-bit Real has one) compares with nothing; from
// then on the list is ordered by the walk alone.
TEST(DisplayList, ANaNDepthLeavesTheOrderToTheWalk) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937 random(3);
    std::vector<double> depths = mesh_like_depths(random, 1400, 30);
    depths[900] = nan;  // after the index was built
    depths[901] = nan;
    depths[1200] = nan;
    EXPECT_EQ(order_after(depths), walked_order(depths));
    render::free_display_list();
    EXPECT_EQ(order_after({nan, 1, 2, 0}), walked_order({nan, 1, 2, 0}));
    render::free_display_list();
}
#endif

// A list longer than a sorted key's number holds whole with depths spread
// from far below to far above zero, so that the sort leaves out the keys'
// lowest bits: depths that differ only there, in the Real's last places,
// and ties listed one after the other still order as the walk orders them,
// which for these depths is by depth, a tie before the item listed just
// before it.
TEST(DisplayList, ALongListOfWidelySpreadDepthsOrdersByEveryBit) {
    render::free_display_list();
    std::mt19937 random(40);
    const Real last_place = REAL_IS_48 ? Real(std::ldexp(1.0, -39)) : Real(std::ldexp(1.0L, -63));
    std::uniform_real_distribution<double> exponent(-30, 30), unit(-1, 1);
    std::vector<Real> depths;
    for (int k = 0; k < 36000; ++k) {
        if (k % 9 == 4) depths.push_back(depths.back());  // a tie with the item before
        else if (k % 3 == 0) depths.push_back(Real(1) + Real(40000 - k) * last_place);
        else depths.push_back(Real(unit(random) * std::pow(10.0, exponent(random))));
    }
    std::vector<std::size_t> expected(depths.size());
    for (std::size_t k = 0; k < expected.size(); ++k) expected[k] = k;
    std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
        if (depths[a] == depths[b]) return a > b;
        return depths[a] < depths[b];
    });
    for (std::size_t k = 0; k < depths.size(); ++k) {
        DisplayItem item;
        item.depth = depths[k];
        render::display_insert(item);
    }
    const std::vector<std::int32_t>& order = render::display_order();
    ASSERT_EQ(order.size(), expected.size());
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < order.size(); ++k) wrong += static_cast<std::size_t>(order[k]) != expected[k];
    EXPECT_EQ(wrong, 0U);
    render::free_display_list();
}

TEST(DisplayList, EveryNodeTakesTheSameBytesFromTheHeapInBothPrograms) {
    platform::heap_unit_reset();
    const auto before = platform::heap_in_use();
    order_after({1, 2, 2, 3});
    EXPECT_EQ(platform::heap_in_use() - before, 4 * 104);
    render::free_display_list();
}

TEST(DisplayList, NodesAreHeapBlocksGivenBackOnFree) {
    platform::heap_unit_reset();
    const auto before = platform::heap_in_use();
    order_after({1, 2, 3});
    EXPECT_GT(platform::heap_in_use(), before);
    render::free_display_list();
    EXPECT_EQ(platform::heap_in_use(), before);
    EXPECT_TRUE(render::display_order().empty());
}

TEST(DisplayList, AFullHeapEmptiesTheListAndLaterItemsStartAfresh) {
    platform::heap_unit_reset();
    render::free_display_list();
    std::int64_t held = 0;
    DisplayItem item;
    // The overflow shows an error box, which the Space key closes.
    const bool ran_out = test_support::run_headless("key Space", [&] {
        test_support::open_screen();
        held = platform::heap_in_use();
        platform::set_heap_budget(held + 2 * render::DISPLAY_NODE_BYTES);
        for (int k = 0; k < 3; ++k) {
            item.colour = static_cast<std::int16_t>(k);
            render::display_insert(item);
        }
    });
    EXPECT_FALSE(ran_out) << "the error box was still waiting";
    EXPECT_TRUE(render::display_order().empty()) << "the third item overflows and empties the list";
    EXPECT_EQ(platform::heap_in_use(), held);
    item.colour = 7;
    render::display_insert(item);
    ASSERT_EQ(render::display_order().size(), 1U);
    EXPECT_EQ(display_list.items[render::display_order()[0]].colour, 7);
    render::free_display_list();
    platform::heap_unit_reset();
}

}  // namespace

#include "platform/graphics.h"
#include "render_fixture.h"

namespace {

DisplayItem square(int left, int top, int size, int colour, double depth) {
    DisplayItem item;
    item.kind = render::ItemQuad;
    item.p1 = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top)};
    item.p2 = {static_cast<std::int16_t>(left + size), static_cast<std::int16_t>(top)};
    item.p3 = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top + size)};
    item.p4 = {static_cast<std::int16_t>(left + size), static_cast<std::int16_t>(top + size)};
    item.colour = static_cast<std::int16_t>(colour);
    item.depth = Real(depth);
    return item;
}

class Painting : public render_test::Picture {};

TEST_F(Painting, TheNearerCellCoversTheFartherWhateverTheInsertionOrder) {
    for (bool near_first : {false, true}) {
        platform::cleardevice();
        const DisplayItem far = square(100, 100, 40, 2, 1.0), near = square(120, 120, 40, 4, 2.0);
        render::display_insert(near_first ? near : far);
        render::display_insert(near_first ? far : near);
        bool stop = false;
        render::paint_display_list(stop);
        render::free_display_list();
        EXPECT_EQ(platform::getpixel(130, 130), 4) << "overlap, near inserted first: " << near_first;
        EXPECT_EQ(platform::getpixel(110, 110), 2);
        EXPECT_EQ(platform::getpixel(150, 150), 4);
        EXPECT_EQ(platform::getpixel(100, 110), 15) << "outline of the far cell";
        EXPECT_EQ(platform::getpixel(120, 130), 15) << "outline of the near cell over the far fill";
        EXPECT_FALSE(stop);
    }
}

struct OutlineCase {
    const char* what;
    int driver, mode, colour, fill, outline;
};

// Outline: getmaxcolor, or 1 for a cell in getmaxcolor; the two-colour
// classes fill black and outline in 1.
const OutlineCase OUTLINE_CASES[] = {
    {"VGA, colour 4", platform::VGA, platform::VGAHi, 4, 4, 15},
    {"VGA, colour 15", platform::VGA, platform::VGAHi, 15, 15, 1},
    {"VGA, colour 0", platform::VGA, platform::VGAHi, 0, 0, 15},
    {"EGA, colour 1", platform::EGA, platform::EGAHi, 1, 1, 15},
    {"CGA four colours, colour 3", platform::CGA, platform::CGAC1, 3, 3, 1},
    {"CGA four colours, colour 2", platform::CGA, platform::CGAC1, 2, 2, 3},
    {"CGA two colours, colour 1", platform::CGA, platform::CGAHi, 1, 0, 1},
    {"CGA two colours, colour 5", platform::CGA, platform::CGAHi, 5, 0, 1},
    {"Hercules, colour 1", platform::HercMono, platform::HercMonoHi, 1, 0, 1},
};

TEST(PaintingByClass, CellsAreOutlinedToStandOut) {
    for (const auto& c : OUTLINE_CASES) {
        render_test::open_picture(c.driver, c.mode);
        render::display_insert(square(20, 20, 30, c.colour, 0));
        platform::setcolor(7);
        bool stop = false;
        render::paint_display_list(stop);
        EXPECT_EQ(platform::getpixel(35, 35), c.fill) << c.what;
        EXPECT_EQ(platform::getpixel(20, 35), c.outline) << c.what;
        EXPECT_EQ(platform::getpixel(35, 50), c.outline) << c.what;
        EXPECT_EQ(platform::getcolor(), 7) << "the drawing colour comes back: " << c.what;
        render_test::close_picture();
    }
}

TEST_F(Painting, DotsCirclesAndSegmentsArePaintedInTheirColour) {
    DisplayItem dot;
    dot.kind = render::ItemDot;
    dot.p1 = {50, 60};
    dot.colour = 3;
    DisplayItem circle = dot;
    circle.kind = render::ItemCircle;
    circle.p1 = {100, 100};
    circle.colour = 5;
    DisplayItem segment = dot;
    segment.kind = render::ItemSegment;
    segment.p1 = {200, 50};
    segment.p2 = {260, 50};
    segment.colour = 6;
    for (const auto& item : {dot, circle, segment}) render::display_insert(item);
    bool stop = false;
    render::paint_display_list(stop);
    for (auto [x, y] : {std::pair{50, 60}, {51, 60}, {50, 61}, {51, 61}}) EXPECT_EQ(platform::getpixel(x, y), 3);
    EXPECT_EQ(platform::getpixel(49, 60), 0);
    EXPECT_EQ(platform::getpixel(52, 61), 0);
    EXPECT_EQ(platform::getpixel(100, 97), 5) << "radius 3";
    EXPECT_EQ(platform::getpixel(100, 100), 0);
    for (int x = 200; x <= 260; x += 10) EXPECT_EQ(platform::getpixel(x, 50), 6);
}

// A horizontal arrow body from (100, 100) to (160, 100), barbs from (150, 90)
// and (150, 110); thick lines are three pixels wide.
TEST_F(Painting, ArrowStylesThickenTheBodyOrTheHead) {
    struct StyleCase {
        int style;
        bool thick_body, thick_head;
    };
    for (const StyleCase& c : {StyleCase{0, false, false}, StyleCase{1, false, true}, StyleCase{2, true, false},
                               StyleCase{3, true, true}}) {
        platform::cleardevice();
        document::graph.arrow_style = static_cast<std::uint8_t>(c.style);
        DisplayItem arrow;
        arrow.kind = render::ItemArrow;
        arrow.p1 = {100, 100};
        arrow.p2 = {160, 100};
        arrow.p3 = {150, 90};
        arrow.p4 = {150, 110};
        arrow.colour = 2;
        render::display_insert(arrow);
        bool stop = false;
        render::paint_display_list(stop);
        render::free_display_list();
        EXPECT_EQ(platform::getpixel(120, 100), 2) << c.style;
        EXPECT_EQ(platform::getpixel(120, 101) == 2, c.thick_body) << "style " << c.style;
        EXPECT_EQ(platform::getpixel(155, 95), 2) << c.style;
        // Beside the barb line (150, 90)-(160, 100), across the diagonal.
        EXPECT_EQ(platform::getpixel(156, 95) == 2 || platform::getpixel(155, 94) == 2, c.thick_head) << "style " << c.style;
        platform::LineSettingsType line;
        platform::getlinesettings(line);
        EXPECT_EQ(line.thickness, platform::NORM_WIDTH);
    }
}

}  // namespace

#include "support/headless_run.h"

namespace {

TEST(PaintingUnderScript, AKeyStopsThePaintingAfterTheCurrentItem) {
    bool stop = false;
    test_support::run_headless("key! x", [&] {
        render_test::open_graph();
        for (int k = 0; k < 5; ++k) render::display_insert(square(20 + 50 * k, 20, 30, 2 + k, k));
        render::paint_display_list(stop);
    });
    EXPECT_TRUE(stop);
    EXPECT_EQ(platform::getpixel(35, 35), 2) << "the farthest cell is painted";
    for (int k = 1; k < 5; ++k) EXPECT_EQ(platform::getpixel(35 + 50 * k, 35), 0) << "cell " << k << " is not";
    EXPECT_FALSE(platform::key_waiting()) << "the key is consumed";
    render_test::close_picture();
}

}  // namespace
