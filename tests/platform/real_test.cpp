// The helpers both Reals share: order keys (whole numbers that order as the
// values compare, equal for equal values, and that give the value back),
// the exact quarter, and rows of products that give the operators' results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "platform/math_fault.h"
#include "platform/real.h"

namespace {

bool key_below(RealOrderKey a, RealOrderKey b) { return a.high != b.high ? a.high < b.high : a.low < b.low; }
bool key_equal(RealOrderKey a, RealOrderKey b) { return a.high == b.high && a.low == b.low; }

template <typename R>
void expect_keys_order(const std::vector<R>& values) {
    for (const R& a : values) {
        ASSERT_TRUE(real_order_key(a).exact);
        R back;
        real_from_order_key(real_order_key(a), back);
        EXPECT_TRUE(back == a && !(back < a) && !(a < back)) << real_to_ld(a);
        for (const R& b : values) {
            EXPECT_EQ(key_below(real_order_key(a), real_order_key(b)), a < b) << real_to_ld(a) << " " << real_to_ld(b);
            EXPECT_EQ(key_equal(real_order_key(a), real_order_key(b)), a == b) << real_to_ld(a) << " " << real_to_ld(b);
        }
    }
}

TEST(RealOrderKey, KeysOrderAsTheValuesCompareAndGiveThemBack) {
    std::vector<double> plain = {-1e30, -3.5, -1, -1e-30, -0.0, 0.0, 1e-30, 0.25, 1, 1 + 1.0 / 1024, 7, 1e30};
    std::mt19937 random(9);
    std::uniform_real_distribution<double> any(-50, 50);
    for (int k = 0; k < 40; ++k) plain.push_back(std::ldexp(any(random), static_cast<int>(any(random))));
    std::vector<Real48> r48;
    std::vector<long double> ld;
    for (double v : plain) {
        r48.push_back(Real48(v));
        ld.push_back(v);
    }
    ld.push_back(std::numeric_limits<long double>::infinity());
    ld.push_back(-std::numeric_limits<long double>::infinity());
    ld.push_back(std::numeric_limits<long double>::denorm_min());
    ld.push_back(std::nextafter(1.0L, 2.0L));
    expect_keys_order(r48);
    expect_keys_order(ld);
}

// A NaN and the stored forms arithmetic never gives are not ordered by
// their keys, and come back from them bit for bit.
TEST(RealOrderKey, ValuesKeysDoNotOrderComeBackBitForBit) {
    long double pseudo_denormal = 0;
    const unsigned char bytes[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0};  // leading bit set, exponent 0
    std::memcpy(&pseudo_denormal, bytes, 10);
    long double unnormal = 0;
    const unsigned char unnormal_bytes[10] = {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F};  // leading bit clear, exponent not 0
    std::memcpy(&unnormal, unnormal_bytes, 10);
    for (long double v : {std::numeric_limits<long double>::quiet_NaN(), -std::numeric_limits<long double>::quiet_NaN(),
                          std::numeric_limits<long double>::signaling_NaN(), pseudo_denormal, unnormal}) {
        EXPECT_FALSE(real_order_key(v).exact);
        long double back = 1;
        real_from_order_key(real_order_key(v), back);
        EXPECT_EQ(std::memcmp(&back, &v, 10), 0);
    }
}

// A quarter is what dividing by 4 gives, to the bit, down to the bottom of
// each range.
TEST(RealQuarter, IsDivisionByFour) {
    std::vector<Real48> r48 = {Real48(0), Real48(1), Real48(-3), Real48(1e30), Real48(-7.25),
                               Real48::largest(), -Real48::largest(), Real48::smallest(), -Real48::smallest()};
    for (int k = 1; k <= 4; ++k) r48.push_back(Real48::smallest() * Real48(1 << k));
    for (const Real48& x : r48) EXPECT_EQ(real_quarter(x).bytes, (x / Real48(4)).bytes) << x.to_long_double();
    for (long double x : {0.0L, -0.0L, 1.0L, -3.0L, std::numeric_limits<long double>::min(),
                          std::numeric_limits<long double>::denorm_min() * 6, std::numeric_limits<long double>::max()}) {
        const long double q = real_quarter(x), d = x / 4;
        EXPECT_EQ(std::memcmp(&q, &d, 10), 0) << x;
    }
}

TEST(RealHalf, IsDivisionByTwo) {
    std::vector<Real48> r48 = {Real48(0), Real48(1), Real48(-3), Real48(1e30), Real48(-7.25),
                               Real48::largest(), -Real48::largest(), Real48::smallest(), -Real48::smallest()};
    for (int k = 1; k <= 3; ++k) r48.push_back(Real48::smallest() * Real48(1 << k));
    for (const Real48& x : r48) EXPECT_EQ(real_half(x).bytes, (x / Real48(2)).bytes) << x.to_long_double();
    for (long double x : {0.0L, -0.0L, 1.0L, -3.0L, std::numeric_limits<long double>::min(),
                          std::numeric_limits<long double>::denorm_min() * 3, std::numeric_limits<long double>::max()}) {
        const long double h = real_half(x), d = x / 2;
        EXPECT_EQ(std::memcmp(&h, &d, 10), 0) << x;
    }
}

// An overflow's result is not below the largest value; every other value is.
TEST(RealBelowLargest, OnlyAnOverflowsResultIsNot) {
    platform::clear_math_fault();
    EXPECT_FALSE(real_below_largest(Real48::largest() * Real48(2)));
    EXPECT_FALSE(real_below_largest(-Real48::largest()));
    EXPECT_TRUE(real_below_largest(Real48(1e38)));
    EXPECT_TRUE(real_below_largest(Real48(0)));
    EXPECT_FALSE(real_below_largest(std::numeric_limits<long double>::infinity()));
    EXPECT_FALSE(real_below_largest(-std::numeric_limits<long double>::quiet_NaN()));
    EXPECT_TRUE(real_below_largest(std::numeric_limits<long double>::max() / 2));
    platform::clear_math_fault();
}

// Operands for rows of products: every exponent of the range (the ends
// too, where products and sums overflow or vanish), mantissas of every bit
// and of a few bits (whose products and sums fall on ties), zero, and
// values that nearly cancel.
struct RowOperands {
    std::mt19937_64 random{2024};

    Real48 any() {
        std::array<std::uint8_t, 6> b{};
        const std::uint64_t pick = random() % 16;
        std::uint64_t frac = random();
        if (pick < 5) frac &= random() & random() & random();  // a few bits
        int exp = 0;
        if (pick == 0) exp = 0;
        else if (pick < 3) exp = 1 + static_cast<int>(random() % 255);
        else if (pick < 5) exp = random() % 2 ? 1 + static_cast<int>(random() % 8) : 248 + static_cast<int>(random() % 8);
        else exp = 110 + static_cast<int>(random() % 40);
        b[0] = static_cast<std::uint8_t>(exp);
        for (int i = 1; i <= 5; ++i) b[i] = static_cast<std::uint8_t>(frac >> (8 * (i - 1)));
        return Real48::from_bytes(b);
    }

    // Near a: the same value, its negative, or a neighbour, so a sum cancels.
    Real48 near(const Real48& a) {
        std::array<std::uint8_t, 6> b = a.bytes;
        if (random() % 2) b[5] ^= 0x80;
        if (random() % 2) b[1] = static_cast<std::uint8_t>(b[1] + random() % 3);
        return Real48::from_bytes(b);
    }
};

struct Outcome {
    std::array<std::uint8_t, 6> bytes;
    int fault;
    bool operator==(const Outcome&) const = default;
};

template <class F>
Outcome outcome(F f) {
    platform::clear_math_fault();
    const Real48 r = f();
    return {r.bytes, platform::consult_math_fault()};
}

TEST(RealRows, ADotProductGivesTheOperatorsResultsBitForBit) {
    RowOperands gen;
    for (int i = 0; i < 300000; ++i) {
        Real48 a[3], b[3];
        for (int k = 0; k < 3; ++k) a[k] = gen.any(), b[k] = gen.any();
        if (i % 3 == 0) a[1] = gen.near(a[0]), b[1] = b[0];  // the first two products cancel
        if (i % 5 == 0) b[2] = gen.near(b[0]);
        const Outcome written = outcome([&] { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; });
        const Outcome row = outcome([&] { return real_dot3(a[0], a[1], a[2], b[0], b[1], b[2]); });
        ASSERT_EQ(row, written) << "case " << i;
    }
}

TEST(RealRows, AnOffsetScaledGivesTheOperatorsResultsBitForBit) {
    RowOperands gen;
    for (int i = 0; i < 300000; ++i) {
        const auto c = static_cast<std::int16_t>(gen.random());
        const auto s = static_cast<std::int32_t>(static_cast<std::int16_t>(gen.random() % 2 ? gen.random() % 200 : gen.random()));
        const Real48 v = gen.any(), z = gen.any();
        const Outcome written = outcome([&] { return Real48(c) + Real48(s) * v * z; });
        const Outcome row = outcome([&] { return real_offset_scaled(c, s, v, z); });
        ASSERT_EQ(row, written) << "case " << i << ": " << c << " + " << s << " v z";
    }
}

// Rows of operations kept in the working form from the first operand to the
// result, converted once at each end: the operators' results and faults
// at every step, in chains that overflow, vanish, cancel and tie.
TEST(RealRows, WorkingFormChainsGiveTheOperatorsResultsBitForBit) {
    RowOperands gen;
    auto canonical = [](Real48 r) { return r.is_zero() ? Real48(0) : r; };  // arithmetic never gives another zero
    for (int i = 0; i < 200000; ++i) {
        Real48 operands[6];
        for (Real48& r : operands) r = canonical(gen.any());
        if (i % 4 == 0) operands[1] = gen.near(operands[0]);
        const std::uint64_t ops = gen.random();
        auto op = [&](int k) { return static_cast<int>((ops >> (2 * k)) % 4); };
        const Outcome written = outcome([&] {
            Real48 r = operands[0];
            for (int k = 1; k < 6; ++k) {
                const Real48& b = operands[k];
                r = op(k) == 0 ? r + b : op(k) == 1 ? r - b : op(k) == 2 ? r * b : b.is_zero() ? r : r / b;
            }
            return r;
        });
        const Outcome working = outcome([&] {
            double r = real_work(operands[0]);
            for (int k = 1; k < 6; ++k) {
                const double b = real_work(operands[k]);
                r = op(k) == 0 ? work_add(r, b) : op(k) == 1 ? work_sub(r, b) : op(k) == 2 ? work_mul(r, b)
                    : b == 0 ? r : work_div(r, b);
            }
            return real_of_work(r);
        });
        ASSERT_EQ(working, written) << "case " << i;
    }
}

// Sums of values mostly within a few binades of each other, as a cell's
// corner depths are, and of any others: the operators' sums and faults,
// through the short way and the long one, at every step of a chain.
TEST(RealRows, CloseSumsGiveTheOperatorsSumsBitForBit) {
    RowOperands gen;
    auto canonical = [](Real48 r) { return r.is_zero() ? Real48(0) : r; };
    for (int i = 0; i < 300000; ++i) {
        Real48 operands[4];
        operands[0] = canonical(gen.any());
        for (int k = 1; k < 4; ++k) {
            Real48 r = i % 3 == 0 ? gen.any() : gen.near(operands[k - 1]);
            if (i % 3 == 1) r = r * Real48(1 + static_cast<int>(gen.random() % 5000));  // a few binades apart
            operands[k] = canonical(r);
        }
        const Outcome written = outcome([&] { return ((operands[0] + operands[1]) + operands[2]) + operands[3]; });
        const Outcome close = outcome([&] {
            double r = real_work(operands[0]);
            for (int k = 1; k < 4; ++k) r = work_add_close(r, real_work(operands[k]));
            return real_of_work(r);
        });
        ASSERT_EQ(close, written) << "case " << i;
    }
    // Thirteen binades apart with a carry, the double's sum lies on a
    // midpoint that the exact sum is just above: 2 + 2^-38, not 2.
    const Real48 a = Real48(2 - std::ldexp(1.0, -13) + std::ldexp(1.0, -39));
    const Real48 b = Real48(std::ldexp(1.0, -13) + std::ldexp(1.0, -52));
    const Outcome written = outcome([&] { return a + b; });
    EXPECT_EQ(outcome([&] { return real_of_work(work_add_close(real_work(a), real_work(b))); }), written);
    EXPECT_EQ(written, outcome([&] { return Real48(2 + std::ldexp(1.0, -38)); }));
}

// Ties of both kinds: a product and a sum whose double lies on a midpoint
// between two Real48 values, with an exact error of either sign or none.
TEST(RealRows, MidpointsAreDecidedByTheExactResult) {
    const Real48 one = 1, half_unit = Real48(std::ldexp(1.0, -40));
    const Real48 above = Real48(1.0 + std::ldexp(1.0, -39));
    struct Case {
        Real48 a1, b1, a2, b2;
    };
    const Case cases[] = {
        {one, one, half_unit, one},                                        // 1 + 2^-40: a tie, to even (down)
        {above, one, half_unit, one},                                      // a tie to even, up
        {one, one, half_unit, above},                                      // just above the tie: up
        {one, one, half_unit, Real48(1.0 - std::ldexp(1.0, -40))},          // just below it: down
        {above, above, Real48(0), one},                                    // a product near a tie
        {-above, above, -half_unit, one},
    };
    for (const Case& c : cases) {
        const Outcome written = outcome([&] { return c.a1 * c.b1 + c.a2 * c.b2 + Real48(0) * one; });
        const Outcome row = outcome([&] { return real_dot3(c.a1, c.a2, Real48(0), c.b1, c.b2, one); });
        EXPECT_EQ(row, written) << c.a1.to_long_double() << " " << c.a2.to_long_double();
    }
}

TEST(RealRows, TruncationGivesTheRunTimesWholeNumber) {
    RowOperands gen;
    for (int i = 0; i < 200000; ++i) {
        Real48 x = gen.any();
        if (i % 2) x = Real48(std::ldexp(static_cast<double>(static_cast<std::int64_t>(gen.random())), -(i % 40)));
        platform::clear_math_fault();
        const std::int32_t want = r48_trunc(x);
        const int want_fault = platform::consult_math_fault();
        ASSERT_EQ(real_trunc(x), want) << x.to_long_double();
        ASSERT_EQ(platform::consult_math_fault(), want_fault) << x.to_long_double();
    }
}

}  // namespace
