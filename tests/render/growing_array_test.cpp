/*
 * Fills, clears, swaps, moves and resizes render::GrowingArray and checks that the values survive
 * and that the memory block stays or passes on as expected.
 */
#include "render/growing_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

using render::GrowingArray;

TEST(GrowingArray, KeepsEveryValueAsItGrows) {
    GrowingArray<std::int64_t> values;
    EXPECT_TRUE(values.empty());
    for (std::int64_t k = 0; k < 100000; ++k) values.push_back(k * 3);
    ASSERT_EQ(values.size(), 100000U);
    EXPECT_GE(values.capacity(), values.size());
    std::int64_t sum = 0;
    for (const std::int64_t v : values) sum += v;
    // Three times the sum of 0 to 99999. The LL is needed because 99999 * 100000 exceeds 32 bits.
    EXPECT_EQ(sum, 3 * (99999LL * 100000 / 2));
    EXPECT_EQ(values[77777], 77777 * 3);
    const std::size_t room = values.capacity();
    values.clear();
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(values.capacity(), room) << "clearing keeps the block";
}

TEST(GrowingArray, MovesAndSwapsHandOverTheBlock) {
    GrowingArray<int> a, b;
    for (int k = 0; k < 5; ++k) a.push_back(k);
    b.push_back(42);
    a.swap(b);
    ASSERT_EQ(a.size(), 1U);
    EXPECT_EQ(a[0], 42);
    ASSERT_EQ(b.size(), 5U);
    GrowingArray<int> c(std::move(b));
    EXPECT_EQ(c.size(), 5U);
    EXPECT_EQ(c[4], 4);
    // A moved-from array must read as empty.
    EXPECT_EQ(b.size(), 0U);
    c = std::move(a);
    ASSERT_EQ(c.size(), 1U);
    EXPECT_EQ(c[0], 42);
    // Assigning an empty temporary gives up the old block, unlike clear(), which keeps it. The
    // array must still be usable afterwards.
    c = GrowingArray<int>{};
    EXPECT_EQ(c.capacity(), 0U);
    c.resize_to_overwrite(1000);
    EXPECT_EQ(c.size(), 1000U);
    c[999] = 7;
    EXPECT_EQ(c[999], 7);
}

}  // namespace
