// The helpers both Reals share: order keys (whole numbers that order as the
// values compare, equal for equal values, and that give the value back)
// and the exact quarter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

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

}  // namespace
