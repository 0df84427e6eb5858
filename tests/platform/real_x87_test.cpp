// real_trunc on long double: toward zero over the whole 32-bit range, a
// fault 207 and 0 outside it (infinities and NaN too), exactly as the host's
// own truncation gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/math_fault.h"
#include "platform/real.h"

namespace {

struct TruncCase {
    long double x;
    std::int32_t whole;
    int fault;
};

const long double INF = std::numeric_limits<long double>::infinity();
const long double NaN = std::numeric_limits<long double>::quiet_NaN();

// Whole parts worked by hand; the edges of the range to the last bit of
// the significand.
const TruncCase TRUNC_CASES[] = {
    {0.0L, 0, 0},
    {-0.0L, 0, 0},
    {0.5L, 0, 0},
    {-0.5L, 0, 0},
    {0.99999999999999999989L, 0, 0},
    {1.0L, 1, 0},
    {-1.0L, -1, 0},
    {1.5L, 1, 0},
    {-1.5L, -1, 0},
    {2.0L, 2, 0},
    {-7.75L, -7, 0},
    {12345.678L, 12345, 0},
    {1e-4940L, 0, 0},  // a subnormal
    {std::numeric_limits<long double>::min(), 0, 0},
    {1073741823.5L, 1073741823, 0},
    {1073741824.0L, 1073741824, 0},
    {2147483647.0L, 2147483647, 0},
    {2147483647.99999999953L, 2147483647, 0},  // the last value below 2^31
    {2147483648.0L, 0, 207},
    {-2147483648.0L, -2147483647 - 1, 0},
    {-2147483648.99999999953L, -2147483647 - 1, 0},
    {-2147483649.0L, 0, 207},
    {1e20L, 0, 207},
    {-1e300L, 0, 207},
    {INF, 0, 207},
    {-INF, 0, 207},
    {NaN, 0, 207},
};

TEST(RealTrunc, TowardZeroInRangeAndFault207Outside) {
    for (const TruncCase& c : TRUNC_CASES) {
        platform::clear_math_fault();
        EXPECT_EQ(real_trunc(c.x), c.whole) << static_cast<double>(c.x);
        EXPECT_EQ(platform::consult_math_fault(), c.fault) << static_cast<double>(c.x);
    }
}

// Values of every exponent up to the range, both signs, against the host's
// truncation to a 64-bit integer.
TEST(RealTrunc, AgreesWithTheHostsTruncationOverTheRange) {
    std::mt19937_64 random(87);
    std::uniform_real_distribution<double> unit(1.0, 2.0);
    for (int exponent = -70; exponent <= 32; ++exponent) {
        for (int k = 0; k < 200; ++k) {
            const long double x = std::ldexp(static_cast<long double>(unit(random)) +
                                                 static_cast<long double>(random() >> 11) * 0x1p-105L,
                                             exponent) *
                                  (k % 2 == 0 ? 1 : -1);
            const long double t = std::trunc(x);
            const bool in_range = t <= 2147483647.0L && t >= -2147483648.0L;
            platform::clear_math_fault();
            const std::int32_t got = real_trunc(x);
            if (in_range) {
                EXPECT_EQ(got, static_cast<std::int64_t>(t)) << static_cast<double>(x);
                EXPECT_EQ(platform::consult_math_fault(), 0);
            } else {
                EXPECT_EQ(got, 0);
                EXPECT_EQ(platform::consult_math_fault(), 207);
            }
        }
    }
}

}  // namespace
