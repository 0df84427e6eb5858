// The heap budget: blocks count against it, a block beyond it is refused
// through the error handler, and freeing gives the bytes back.
#include "platform/heap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/scoped_env.h"

namespace {

int refusals = 0;
void count_refusal() { ++refusals; }

// Blocks other tests still hold stay counted, so budgets here are set on
// top of what is held already.
class Heap : public ::testing::Test {
protected:
    void SetUp() override {
        platform::heap_unit_reset();
        refusals = 0;
        held = platform::heap_in_use();
    }
    void budget(std::int64_t free_bytes) { platform::set_heap_budget(held + free_bytes); }
    std::int64_t held = 0;
    void TearDown() override { platform::heap_unit_reset(); }
};

TEST_F(Heap, BudgetLessWhatIsHeld) {
    budget(1000);
    EXPECT_EQ(platform::largest_free_block(), 1000);
    void* a = platform::heap_alloc(600);
    ASSERT_NE(a, nullptr);
    std::memset(a, 0xAB, 600);
    EXPECT_EQ(platform::largest_free_block(), 400);
    EXPECT_EQ(platform::heap_in_use(), held + 600);
    platform::heap_free(a);
    EXPECT_EQ(platform::largest_free_block(), 1000);
}

TEST_F(Heap, RefusesBeyondTheBudgetAndCallsTheHandler) {
    budget(1000);
    platform::set_heap_error_handler(count_refusal);
    void* a = platform::heap_alloc(600);
    EXPECT_EQ(platform::heap_alloc(401), nullptr);
    EXPECT_EQ(refusals, 1);
    void* b = platform::heap_alloc(400);  // exactly what is left fits
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(platform::largest_free_block(), 0);
    EXPECT_EQ(platform::heap_alloc(1), nullptr);
    EXPECT_EQ(refusals, 2);
    platform::heap_free(a);
    platform::heap_free(b);
    platform::heap_free(nullptr);
    EXPECT_EQ(platform::heap_in_use(), held);
}

// Charges for pooled memory share the budget with blocks and are refused
// the same way.
TEST_F(Heap, ChargesCountLikeBlocks) {
    budget(1000);
    platform::set_heap_error_handler(count_refusal);
    void* a = platform::heap_alloc(600);
    EXPECT_TRUE(platform::heap_charge(300));
    EXPECT_EQ(platform::largest_free_block(), 100);
    EXPECT_FALSE(platform::heap_charge(101));
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(platform::heap_alloc(101), nullptr);
    EXPECT_TRUE(platform::heap_charge(100));  // exactly what is left
    platform::heap_uncharge(400);
    platform::heap_free(a);
    EXPECT_EQ(platform::heap_in_use(), held);
}

// A tried charge is refused the same way, but leaves telling it to the caller.
TEST_F(Heap, TriedChargesAreRefusedWithoutTheHandler) {
    budget(1000);
    platform::set_heap_error_handler(count_refusal);
    EXPECT_TRUE(platform::heap_try_charge(900));
    EXPECT_FALSE(platform::heap_try_charge(101));
    EXPECT_EQ(refusals, 0);
    EXPECT_EQ(platform::largest_free_block(), 100);
    EXPECT_TRUE(platform::heap_try_charge(100));
    platform::heap_uncharge(1000);
    EXPECT_EQ(platform::heap_in_use(), held);
}

TEST_F(Heap, HugeRequestYieldsNothingWithoutAHandler) {
    EXPECT_EQ(platform::heap_alloc(static_cast<std::size_t>(-1) / 2), nullptr);
    EXPECT_EQ(platform::heap_in_use(), held);
}

TEST_F(Heap, BudgetComesFromTheEnvironment) {
    test_support::ScopedEnv heap("LAYERPLOT_HEAP", "4096");
    platform::heap_unit_reset();
    EXPECT_EQ(platform::heap_budget(), 4096);
    heap.set(nullptr);
    platform::heap_unit_reset();
    EXPECT_EQ(platform::heap_budget(), 256LL * 1024 * 1024);
}

}  // namespace
