#include "render/display_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/heap.h"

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
    for (auto* n = display_list.head; n; n = n->next) tags.push_back(n->item.colour);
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

TEST(DisplayList, LinksRunBothWays) {
    order_after({4, 1, 3, 2, 5});
    const render::DisplayNode* prev = nullptr;
    for (auto* n = display_list.head; n; n = n->next) {
        EXPECT_EQ(n->prev, prev);
        if (prev) {
            EXPECT_LE(real_to_ld(prev->item.depth), real_to_ld(n->item.depth));
        }
        prev = n;
    }
    render::free_display_list();
}

TEST(DisplayList, NodesAreHeapBlocksGivenBackOnFree) {
    platform::heap_unit_reset();
    const auto before = platform::heap_in_use();
    order_after({1, 2, 3});
    EXPECT_GT(platform::heap_in_use(), before);
    render::free_display_list();
    EXPECT_EQ(platform::heap_in_use(), before);
    EXPECT_EQ(display_list.head, nullptr);
}

TEST(DisplayList, AFullHeapEmptiesTheListAndLaterItemsStartAfresh) {
    platform::heap_unit_reset();
    render::free_display_list();
    const auto held = platform::heap_in_use();
    platform::set_heap_budget(held + 2 * static_cast<std::int64_t>(sizeof(render::DisplayNode)));
    DisplayItem item;
    for (int k = 0; k < 3; ++k) {
        item.colour = static_cast<std::int16_t>(k);
        render::display_insert(item);
    }
    EXPECT_EQ(display_list.head, nullptr) << "the third item overflows and empties the list";
    EXPECT_EQ(platform::heap_in_use(), held);
    item.colour = 7;
    render::display_insert(item);
    ASSERT_NE(display_list.head, nullptr);
    EXPECT_EQ(display_list.head->item.colour, 7);
    EXPECT_EQ(display_list.head->next, nullptr);
    render::free_display_list();
    platform::heap_unit_reset();
}

}  // namespace
