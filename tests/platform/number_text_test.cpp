// Number text against the documented examples in both builds, the round trip
// of written and read values, and the small helpers on Real.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/math_fault.h"
#include "platform/number_text.h"

namespace {

// Converts numbers to text and back and checks the exact text, the value and the fault code left
// behind. Expected values pass through Real before they are compared, so each build is judged at
// its own precision. The fault code outlasts a conversion, so the fixture clears it around each
// test, and a final consultation can then prove that a whole table ran without a fault.
class NumberTextTest : public ::testing::Test {
protected:
    void SetUp() override { platform::clear_math_fault(); }
    void TearDown() override { platform::clear_math_fault(); }
};

TEST_F(NumberTextTest, RealToText) {
    struct Case {
        long double value;
        const char* text;
    };
    // Values are rounded to thousandths and trailing zeros are dropped: 1234.5678 counts as
    // 1234567.8 thousandths, rounds to 1234568 and is written 1234.568. A tie goes away from zero,
    // so 0.0125, or 12.5 thousandths, gives 0.013. A negative value that rounds to nothing loses
    // its sign, as -0.0001 does.
    const Case cases[] = {
        {2, "2"},          {1.5L, "1.5"},         {0.25L, "0.25"},     {-0.25L, "-0.25"},
        {1234.5678L, "1234.568"}, {0.0004L, "0"}, {0.0006L, "0.001"},  {100, "100"},
        {3.14L, "3.14"},   {-0.0001L, "0"},       {0, "0"},            {0.5L, "0.5"},
        {0.001L, "0.001"}, {0.0016L, "0.002"},    {0.0014L, "0.001"},  {-1.2346L, "-1.235"},
        {-1234, "-1234"},  {0.01L, "0.01"},       {0.1L, "0.1"},       {10.05L, "10.05"},
        {-0.0006L, "-0.001"}, {1e-30L, "0"},      {2147483.647L, "2147483.647"},
        {-2147483.647L, "-2147483.647"},          {99.9999L, "100"},   {0.0125L, "0.013"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::real_to_text(Real(c.value)), c.text) << static_cast<double>(c.value);
    EXPECT_EQ(platform::consult_math_fault(), 0);
}

TEST_F(NumberTextTest, RealToTextOutOfRangeRecords207AndSaturates) {
    struct Case {
        long double value;
        const char* text;
    };
    // The limit is the largest 32-bit integer counted in thousandths. 2147483.648 would need
    // 2147483648, one too many, so the text stops at the limit and keeps the sign of the value.
    const Case cases[] = {
        {2147483.648L, "2147483.647"},
        {1e7L, "2147483.647"},
        {-1e30L, "-2147483.647"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::real_to_text(Real(c.value)), c.text) << static_cast<double>(c.value);
        // Consulting inside the loop clears the code, so each row has to record its own 207.
        EXPECT_EQ(platform::consult_math_fault(), 207) << static_cast<double>(c.value);
    }
}

TEST_F(NumberTextTest, IntToText) {
    struct Case {
        std::int32_t value;
        const char* text;
    };
    // The smallest value is written as a subtraction because 2147483648 does not fit an int before
    // the minus is applied. It has no positive counterpart in 32 bits, so a conversion that simply
    // negated it would overflow.
    const Case cases[] = {
        {0, "0"}, {7, "7"}, {-7, "-7"}, {1000, "1000"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::int_to_text(c.value), c.text);
}

TEST_F(NumberTextTest, TextToReal) {
    struct Case {
        const char* text;
        long double value;
        // The conversion may rewrite the caller's string. A point in first place gets a zero
        // before it, so ".5" becomes "0.5" and is read, while "." becomes "0." and still gives 0.
        // In "-.5" and " .5" the point is not first, so the text stays as it is and the value is
        // 0.
        const char* text_after;
    };
    const Case cases[] = {
        {".5", 0.5L, "0.5"},
        {"1e2", 100, "1e2"},
        {"12abc", 0, "12abc"},
        {"", 0, ""},
        {"  7", 7, "  7"},
        {"-2.5", -2.5L, "-2.5"},
        {"+3.25E-1", 0.325L, "+3.25E-1"},
        {"1234.568", 1234.568L, "1234.568"},
        {"7 ", 0, "7 "},
        {"-.5", 0, "-.5"},
        {" .5", 0, " .5"},
        {"5.", 0, "5."},
        {"   ", 0, "   "},
        {".", 0, "0."},
        {"1e-50", 1e-50L, "1e-50"},
        {"abc", 0, "abc"},
    };
    for (const auto& c : cases) {
        // A fresh string is needed for each row, since text_to_real takes it by reference and can
        // change it.
        std::string text = c.text;
        Real v = platform::text_to_real(text);
        EXPECT_EQ(real_to_ld(v), real_to_ld(Real(c.value))) << c.text;
        EXPECT_EQ(text, c.text_after);
    }
    EXPECT_EQ(platform::consult_math_fault(), 0);
}

// Values beyond the 48-bit range are numbers only in layerplot87.
TEST_F(NumberTextTest, TextToRealKeepsToTheRangeOfReal) {
    std::string text = "1e39";
    long double expected = REAL_IS_48 ? 0 : 1e39L;
    EXPECT_EQ(real_to_ld(platform::text_to_real(text)), expected);
    text = "1.7e38";
    EXPECT_NE(real_to_ld(platform::text_to_real(text)), 0);
    // This exponent is beyond the extended format too, so both builds give 0, and no fault is
    // recorded.
    text = "1e99999";
    EXPECT_EQ(real_to_ld(platform::text_to_real(text)), 0);
    EXPECT_EQ(platform::consult_math_fault(), 0);
}

// The text is exact to the thousandth; the scaling by 1000 in Real adds at
// most a few units in the last place of the value.
TEST_F(NumberTextTest, WrittenAndReadBackDiffersByAtMostHalfAThousandth) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> magnitude(-6.3, 6.3);
    for (int i = 0; i < 20000; ++i) {
        // Drawing the exponent evenly gives small and large magnitudes the same weight, from about
        // 0.0000005 to about 2000000, with either sign.
        long double value = std::pow(10.0L, magnitude(rng)) * (rng() % 2 ? 1 : -1);
        if (value > 2147483 || value < -2147483) continue;
        Real x(value);
        std::string text = platform::real_to_text(x);
        Real back = platform::text_to_real(text);
        long double lx = real_to_ld(x), diff = real_to_ld(back) - lx;
        // The allowance grows with the value: near 2000000 it adds about 0.000008 to the half
        // thousandth that rounding may cost.
        long double slack = (lx < 0 ? -lx : lx) * 4e-12L;
        ASSERT_LE(diff < 0 ? -diff : diff, 0.0005L + slack) << text << " from " << static_cast<double>(lx);
    }
    EXPECT_EQ(platform::consult_math_fault(), 0);
}

TEST_F(NumberTextTest, MaxMinSwap) {
    struct Case {
        long double a, b, max, min;
    };
    const Case cases[] = {{1, 2, 2, 1}, {2, 1, 2, 1}, {-3, -3, -3, -3}, {-0.5L, 0.25L, 0.25L, -0.5L}};
    for (const auto& c : cases) {
        EXPECT_EQ(real_to_ld(platform::real_max(Real(c.a), Real(c.b))), real_to_ld(Real(c.max)));
        EXPECT_EQ(real_to_ld(platform::real_min(Real(c.a), Real(c.b))), real_to_ld(Real(c.min)));
    }
    Real a = 1, b = 2;
    platform::real_swap(a, b);
    EXPECT_EQ(real_to_ld(a), 2);
    EXPECT_EQ(real_to_ld(b), 1);
}

}  // namespace
