// Real48 against exact expectations: the byte layout, the ends of the range,
// rounding, faults, integer and text conversions, and randomised operands
// checked against exact 128-bit integer arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "platform/math_fault.h"
#include "platform/real48.h"

namespace {

using Bytes = std::array<std::uint8_t, 6>;
// A 64-bit integer is too narrow for the exact results: a product of two 40-bit mantissas takes up
// to 80 bits, and the scaled dividend in the division check takes 120.
__extension__ typedef unsigned __int128 U128;

class Real48Test : public ::testing::Test {
protected:
    // The fault outlives a single test, so it is cleared on both sides. Otherwise a fault raised
    // elsewhere would break the tests that end by expecting 0.
    void SetUp() override { platform::clear_math_fault(); }
    void TearDown() override { platform::clear_math_fault(); }
};

// value = mant * 2^(exp - 168), mant in [2^39, 2^40); exp 0 is zero.
struct Parts {
    bool neg;
    // Includes the leading one, which the stored bytes leave out.
    std::uint64_t mant;
    int exp;
};

// Joins bytes 5 down to 1 into 40 bits: the top bit is the sign, and the implied leading one takes
// its place in the mantissa. For 3, bytes 82 00 00 00 00 40 give mant 2^39 + 2^38 and exp 130, and
// 3 * 2^38 * 2^(130 - 168) = 3. A zero gets a leading one too, so callers must rule out exp 0
// themselves.
Parts parts_of(const Real48& r) {
    std::uint64_t frac = 0;
    for (int i = 5; i >= 1; --i) frac = (frac << 8) | r.bytes[i];
    return {(frac >> 39) != 0, (frac & ((std::uint64_t{1} << 39) - 1)) | (std::uint64_t{1} << 39), r.bytes[0]};
}

// The inverse of parts_of for nonzero exponents. The exponent is cut to one byte, so it must
// already lie in 0 to 255.
Real48 make(bool neg, int exp, std::uint64_t mant) {
    Bytes b{};
    b[0] = static_cast<std::uint8_t>(exp);
    // The leading one is implied by the format, so it is masked off and its bit carries the sign.
    std::uint64_t frac = (mant & ((std::uint64_t{1} << 39) - 1)) | (std::uint64_t{neg} << 39);
    for (int i = 1; i <= 5; ++i) b[i] = static_cast<std::uint8_t>(frac >> (8 * (i - 1)));
    return Real48::from_bytes(b);
}

// The Real48 nearest to x * 2^k, ties to even, with x exact; the caller
// keeps the result within the range.
Real48 rounded(bool neg, U128 x, int k) {
    // Index of the highest set bit. x must not be 0: that would also leave top at 0 and produce a
    // power of two instead of zero.
    int top = 0;
    while (top < 127 && (x >> (top + 1)) != 0) ++top;
    // How many bits lie below the 40 that are kept. A negative count means x is short and is
    // shifted up without loss.
    int drop = top - 39;
    U128 mant = drop > 0 ? x >> drop : x << -drop;
    if (drop > 0) {
        // The dropped bits are compared with half a unit. For x = 2^40 + 1, drop is 1 and rest
        // equals half, and since mant = 2^39 is even it stays.
        U128 rest = x - (mant << drop), half = U128{1} << (drop - 1);
        if (rest > half || (rest == half && (mant & 1) != 0)) ++mant;
    }
    // Follows from mant * 2^(exp - 168) = x * 2^k with exp - 168 = k + top - 39. For x = 1 and k =
    // 0 it gives 129, the 0x81 that 1 is stored with.
    int exp = top + k + 129;
    // Rounding up a mantissa of forty ones gives exactly 2^40, so halving it loses nothing and the
    // exponent takes up the factor.
    if (mant >> 40) {
        mant >>= 1;
        ++exp;
    }
    // This only records a failure and goes on, so an exponent outside the range would still reach
    // make and be cut to a byte.
    EXPECT_TRUE(exp >= 1 && exp <= 255);
    return make(neg, exp, static_cast<std::uint64_t>(mant));
}

// Bytes in stored order, exponent first, each followed by a space, which is why the failure
// messages add no space of their own after it.
std::string hex(const Real48& r) {
    std::string s;
    // Two digits, the space and the terminating null.
    char buf[4];
    for (auto b : r.bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        s += buf;
    }
    return s;
}

// Position of a value among all Real48 values: neighbours differ by 1.
long long ulp_index(const Real48& r) {
    // Taken first because every pattern with exponent 0 is the same value, whatever its other
    // bytes hold.
    if (r.is_zero()) return 0;
    Parts p = parts_of(r);
    // With the exponent above the 39 fraction bits, the last value of one binade and the first of
    // the next still differ by 1. Zero stands apart: the smallest value has key 2^39, so a 0 in
    // its place counts as far off.
    long long key = (static_cast<long long>(p.exp) << 39) | static_cast<long long>(p.mant - (std::uint64_t{1} << 39));
    return p.neg ? -key : key;
}

// The full mantissa 2^40 - 1 at exponent 255, whose unit is 2^(255 - 168) = 2^87.
const long double LARGEST = std::ldexp(static_cast<long double>((std::uint64_t{1} << 40) - 1), 126 - 39);
// Mantissa 2^39 at exponent 1: 2^39 * 2^(1 - 168) = 2^-128.
const long double SMALLEST = std::ldexp(1.0L, -128);

TEST_F(Real48Test, LayoutOfKnownValues) {
    struct Case {
        long double value;  // exact in Real48 unless it is 0.1 or 0.0005
        // Exponent first, then the mantissa from its low byte to its high one, with the sign in
        // the top bit of the last byte.
        Bytes bytes;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0}},
        {1, {0x81, 0, 0, 0, 0, 0}},
        {-1, {0x81, 0, 0, 0, 0, 0x80}},
        {0.5L, {0x80, 0, 0, 0, 0, 0}},
        {3, {0x82, 0, 0, 0, 0, 0x40}},
        {-2.5L, {0x82, 0, 0, 0, 0, 0xA0}},
        {100, {0x87, 0, 0, 0, 0, 0x48}},
        {1000, {0x8A, 0, 0, 0, 0, 0x7A}},
        {0.1L, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
        {0.0005L, {0x76, 0x8D, 0x97, 0x6E, 0x12, 0x03}},
        {1e10L, {0xA2, 0, 0, 0xF9, 0x02, 0x15}},
        {LARGEST, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {SMALLEST, {0x01, 0, 0, 0, 0, 0}},
    };
    EXPECT_EQ(sizeof(Real48), 6u);
    for (const auto& c : cases) {
        Real48 r(c.value);
        EXPECT_EQ(r.bytes, c.bytes) << static_cast<double>(c.value);
        // These two have no finite binary form, so only their bytes can be checked; reading them
        // back gives the nearest Real48, not the literal.
        if (c.value != 0.1L && c.value != 0.0005L) {
            EXPECT_EQ(r.to_long_double(), c.value);
        }
    }
    EXPECT_EQ(Real48::largest().to_long_double(), LARGEST);
    EXPECT_EQ(Real48::smallest().to_long_double(), SMALLEST);
    // The double and the long double nearest to 0.1 differ, but only far below the 40 bits kept,
    // so both must round to the same bytes.
    EXPECT_EQ(Real48(0.1).bytes, Real48(0.1L).bytes);
    EXPECT_EQ(platform::consult_math_fault(), 0);
}

TEST_F(Real48Test, RoundingToNearestTiesToEven) {
    const long double ulp1 = std::ldexp(1.0L, -39);  // spacing just above 1
    struct Case {
        const char* what;
        long double a, b, sum;
    };
    // Below 1 the spacing halves to 2^-40, so 1 - 2^-41 is a tie between the odd mantissa 2^40 - 1
    // and 1 itself, and goes to 1. In the row just above half, the extra 2^-70 lies far below the
    // result's last bit and must still decide the rounding.
    const Case sums[] = {
        {"below half", 1, ulp1 * 0.25L, 1},
        {"tie to even, down", 1, ulp1 * 0.5L, 1},
        {"tie to even, up", 1 + ulp1, ulp1 * 0.5L, 1 + 2 * ulp1},
        {"just above half", 1, ulp1 * 0.5L + std::ldexp(1.0L, -70), 1 + ulp1},
        {"far below", 1, std::ldexp(1.0L, -100), 1},
        {"far below, subtracted", 1, -std::ldexp(1.0L, -100), 1},
        {"borrow into the next binade", 1, -ulp1 * 0.25L, 1},
        {"carry out of the mantissa", 2 - ulp1, ulp1 * 0.5L, 2},
        {"exact cancellation", 0.75L, -0.75L, 0},
        {"cancellation is exact", 1 + ulp1, -1, ulp1},
    };
    // Each operand is exact in Real48, so the addition is the only step that rounds.
    for (const auto& c : sums) {
        EXPECT_EQ((Real48(c.a) + Real48(c.b)).to_long_double(), c.sum) << c.what;
    }
    // 1/3 = 733007751851 * 2^-41 to the nearest 40-bit mantissa.
    EXPECT_EQ((Real48(1) / Real48(3)).to_long_double(), std::ldexp(733007751851.0L, -41));
    // Doubling the dividend must keep the mantissa of 1/3 and change only the exponent.
    EXPECT_EQ((Real48(2) / Real48(3)).to_long_double(), std::ldexp(733007751851.0L, -40));
    // (2^20 + 1)^2 = 2^40 + 2^21 + 1 needs 41 bits: the 1 is a tie below the even neighbour.
    EXPECT_EQ((Real48(1048577) * Real48(1048577)).to_long_double(), 1099513724928.0L);
    // Inexact results and exact cancellation are not faults.
    EXPECT_EQ(platform::consult_math_fault(), 0);
}

TEST_F(Real48Test, FaultsAtTheEndsOfTheRange) {
    struct Case {
        const char* what;
        // A function, not a finished value: the operation has to run after the loop clears the
        // fault, not while the table is being built.
        Real48 (*run)();
        long double value;
        int fault;
    };
    // Overflow gives the largest value with the result's sign and fault 205, while a result too
    // small becomes 0 without a fault. The largest value's unit is 2^87, so adding 2^86 is a tie
    // that rounds up from an odd mantissa and leaves the range; 2^85 is less than half and changes
    // nothing.
    const Case cases[] = {
        {"largest * 2", [] { return Real48::largest() * Real48(2); }, LARGEST, 205},
        {"-largest * 2", [] { return -Real48::largest() * Real48(2); }, -LARGEST, 205},
        {"largest + largest", [] { return Real48::largest() + Real48::largest(); }, LARGEST, 205},
        {"-largest - largest", [] { return -Real48::largest() - Real48::largest(); }, -LARGEST, 205},
        {"largest / 0.5", [] { return Real48::largest() / Real48(0.5); }, LARGEST, 205},
        {"rounding up past the largest", [] { return Real48::largest() + Real48(std::ldexp(1.0L, 86)); }, LARGEST, 205},
        {"largest + half its unit stays", [] { return Real48::largest() + Real48(std::ldexp(1.0L, 85)); }, LARGEST, 0},
        {"exp(89)", [] { return r48_exp(Real48(89)); }, LARGEST, 205},
        {"exp(88.8)", [] { return r48_exp(Real48(88.8)); }, LARGEST, 205},
        {"exp(1e30)", [] { return r48_exp(Real48(1e30)); }, LARGEST, 205},
        {"literal beyond the range", [] { return Real48(1e39); }, LARGEST, 205},
        {"minus infinity", [] { return Real48(-HUGE_VALL); }, -LARGEST, 205},
        {"smallest / 2", [] { return Real48::smallest() / Real48(2); }, 0, 0},
        {"smallest * smallest", [] { return Real48::smallest() * Real48::smallest(); }, 0, 0},
        {"smallest - smallest * 1.5", [] { return Real48::smallest() - Real48::smallest() * Real48(1.5); }, 0, 0},
        {"exp(-100)", [] { return r48_exp(Real48(-100)); }, 0, 0},
        {"exp(-89.5), below the range", [] { return r48_exp(Real48(-89.5)); }, 0, 0},
        {"tiny literal", [] { return Real48(1e-40); }, 0, 0},
        {"double denormal", [] { return Real48(4.9e-324); }, 0, 0},
        {"extended denormal", [] { return Real48(std::ldexp(1.0L, -16440)); }, 0, 0},
        {"extended beyond the range", [] { return Real48(-std::ldexp(1.0L, 200)); }, -LARGEST, 205},
        {"extended rounding up to the range's end", [] { return Real48(std::ldexp(1.0L, 127) - std::ldexp(1.0L, 80)); }, LARGEST, 205},
        {"extended rounding down to the largest", [] { return Real48(LARGEST + std::ldexp(1.0L, 80)); }, LARGEST, 0},
        {"1 / 0", [] { return Real48(1) / Real48(0); }, LARGEST, 200},
        {"-1 / 0", [] { return Real48(-1) / Real48(0); }, -LARGEST, 200},
        {"0 / 0", [] { return Real48(0) / Real48(0); }, 0, 200},
        {"ln(0)", [] { return r48_ln(Real48(0)); }, 0, 207},
        {"ln(-1)", [] { return r48_ln(Real48(-1)); }, 0, 207},
        {"sqrt(-4)", [] { return r48_sqrt(Real48(-4)); }, 0, 207},
        {"NaN", [] { return Real48(std::nan("")); }, 0, 207},
        {"sqrt(0)", [] { return r48_sqrt(Real48(0)); }, 0, 0},
    };
    for (const auto& c : cases) {
        platform::clear_math_fault();
        Real48 r = c.run();
        platform::math_fence(r);
        EXPECT_EQ(platform::consult_math_fault(), c.fault) << c.what;
        EXPECT_EQ(r.to_long_double(), c.value) << c.what;
    }
    // The first fault since the last consultation is the one kept.
    Real48 r = Real48(1) / Real48(0) * Real48::largest();
    platform::math_fence(r);
    EXPECT_EQ(platform::consult_math_fault(), 200);
}

TEST_F(Real48Test, IntegerConversions) {
    struct Case {
        long double value;
        std::int32_t trunc, round;
        int fault;
    };
    // Truncation goes towards zero and rounding takes halves away from zero, so -2.5 gives -2 and
    // -3, unlike the ties to even of arithmetic. Outside 32 bits both give 0 with fault 207.
    // 2147483647.25 needs 33 bits, so Real48 holds it exactly.
    const Case cases[] = {
        {0, 0, 0, 0},
        {2.5L, 2, 3, 0},
        {-2.5L, -2, -3, 0},
        {2.4999L, 2, 2, 0},
        {-2.7L, -2, -3, 0},
        {0.4L, 0, 0, 0},
        {0.5L, 0, 1, 0},
        {1e-30L, 0, 0, 0},
        {2147483647, 2147483647, 2147483647, 0},
        {-2147483648.0L, -2147483647 - 1, -2147483647 - 1, 0},
        {2147483647.25L, 2147483647, 2147483647, 0},
        {2147483648.0L, 0, 0, 207},
        {-2147483649.0L, 0, 0, 207},
        {1e10L, 0, 0, 207},
        {-1e30L, 0, 0, 207},
    };
    for (const auto& c : cases) {
        platform::clear_math_fault();
        // The fault is read after each call, so one function's fault cannot pass for the other's.
        EXPECT_EQ(r48_trunc(Real48(c.value)), c.trunc) << static_cast<double>(c.value);
        EXPECT_EQ(platform::consult_math_fault(), c.fault) << static_cast<double>(c.value);
        EXPECT_EQ(r48_round(Real48(c.value)), c.round) << static_cast<double>(c.value);
        EXPECT_EQ(platform::consult_math_fault(), c.fault) << static_cast<double>(c.value);
    }
    // Rounding at 2147483647.5 leaves the range; just below it does not.
    EXPECT_EQ(r48_round(Real48(2147483647.5L)), 0);
    EXPECT_EQ(platform::consult_math_fault(), 207);

    struct FromInt {
        long long value;
        long double expected;
    };
    // From 2^40 on, neighbours are 2 apart, so odd integers there are ties. The last row has the
    // magnitude 2^63, which long long cannot hold as a positive number.
    const FromInt from_ints[] = {
        {0, 0},
        {-7, -7},
        {(1LL << 40) - 1, 1099511627775.0L},
        {(1LL << 40) + 1, 1099511627776.0L},  // tie: the even neighbour
        {(1LL << 40) + 3, 1099511627780.0L},  // tie: the even neighbour is above
        {-(1LL << 62), -std::ldexp(1.0L, 62)},
        {-9223372036854775807LL - 1, -std::ldexp(1.0L, 63)},
    };
    for (const auto& c : from_ints) EXPECT_EQ(Real48(c.value).to_long_double(), c.expected) << c.value;
    // All 64 bits set: the value must be taken as unsigned, not as -1, and rounding carries it up
    // to 2^64.
    EXPECT_EQ(Real48(18446744073709551615ULL).to_long_double(), std::ldexp(1.0L, 64));
    // Above the largest signed 32-bit integer, so reading it as signed would give a negative
    // value.
    EXPECT_EQ(Real48(4000000000u).to_long_double(), 4000000000.0L);
}

TEST_F(Real48Test, Comparisons) {
    // Must stay strictly ascending without duplicates, since the loops take the index order as the
    // expected result.
    const Real48 ordered[] = {-Real48::largest(), Real48(-1e10), Real48(-1), Real48(-0.5),
                              -Real48::smallest(), Real48(0), Real48::smallest(), Real48(0.5),
                              Real48(1), Real48(1.0000000001), Real48(1e10), Real48::largest()};
    const int n = sizeof ordered / sizeof ordered[0];
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << " " << j;
            EXPECT_EQ(ordered[i] == ordered[j], i == j) << i << " " << j;
            EXPECT_EQ(ordered[i] >= ordered[j], i >= j) << i << " " << j;
        }
    }
    // Every byte pattern with a zero exponent is the value 0.
    Real48 negative_zero = Real48::from_bytes({0, 0x12, 0, 0, 0, 0x80});
    EXPECT_TRUE(negative_zero == Real48(0));
    EXPECT_FALSE(negative_zero < Real48(0));
    EXPECT_FALSE(negative_zero.is_negative());
    EXPECT_EQ((negative_zero + Real48(2)).to_long_double(), 2);
    // Bytes are compared because == would also accept a zero with its sign bit set.
    EXPECT_EQ((-Real48(0)).bytes, Real48(0).bytes);
    EXPECT_EQ(r48_abs(Real48(-3)).to_long_double(), 3);
}

TEST_F(Real48Test, DecimalText) {
    struct Case {
        const char* text;
        bool ok;  // a number within the range
        Real48 value;
    };
    // Exact halfway between 1 and its upper neighbour (1 + 2^-40) and just above it.
    const char* tie = "1.0000000000009094947017729282379150390625";
    // The final digit lies far below the precision of long double, so a reader that went through
    // one would land on the tie and give 1.
    const char* above_tie = "1.00000000000090949470177292823791503906250000000000000000001";
    // Equal to 1, but only if the exponent is applied to all 901 digits.
    const std::string long_one = "1" + std::string(900, '0') + "e-900";
    const std::string long_above_tie = std::string(above_tie) + std::string(900, '0') + "1";
    // Too large a number is refused, while one too small is accepted as 0. The form needs digits
    // on both sides of a point and after an e, and allows no blanks. Every refused text leaves the
    // value 0.
    const Case cases[] = {
        {"0.1", true, make(false, 0x7D, 879609302221)},
        {"-2.5E-1", true, Real48(-0.25)},
        {"+3", true, Real48(3)},
        {"1e2", true, Real48(100)},
        {"007.50", true, Real48(7.5)},
        {"0.0005", true, make(false, 0x76, 562949953421)},
        {"2.718281828459045235360287", true, make(false, 0x82, 747195619491)},
        {tie, true, Real48(1)},
        {above_tie, true, Real48(1 + std::ldexp(1.0L, -39))},
        {long_one.c_str(), true, Real48(1)},
        {long_above_tie.c_str(), true, Real48(1 + std::ldexp(1.0L, -39))},
        {"1.7e38", true, make(false, 0xFF, 1098599251047)},
        {"1.7014118346e38", true, Real48(1.7014118346e38L)},
        {"1.7015e38", false, Real48(0)},
        {"1e39", false, Real48(0)},
        {"-1e39", false, Real48(0)},
        {"1e999999999999", false, Real48(0)},
        {"1e-50", true, Real48(0)},
        {"3e-39", true, Real48(3e-39L)},
        {"1e-999999999999", true, Real48(0)},
        {"0", true, Real48(0)},
        {"-0.000", true, Real48(0)},
        {"", false, Real48(0)},
        {"abc", false, Real48(0)},
        {"12abc", false, Real48(0)},
        {"1.", false, Real48(0)},
        {".5", false, Real48(0)},
        {"-", false, Real48(0)},
        {"1e", false, Real48(0)},
        {"1e+", false, Real48(0)},
        {" 7", false, Real48(0)},
        {"7 ", false, Real48(0)},
        {"0x10", false, Real48(0)},
        {"inf", false, Real48(0)},
        {"1,5", false, Real48(0)},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so from_text must set it for the check to
        // pass.
        bool ok = !c.ok;
        Real48 r = Real48::from_text(c.text, ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(r.bytes, c.value.bytes) << c.text << ": " << hex(r) << "vs " << hex(c.value);
    }
    // Text out of range is reported through ok alone and raises no fault.
    EXPECT_EQ(platform::consult_math_fault(), 0);
    // The form alone: a value out of the range still has it.
    for (const char* text : {"1e39", "-0.5e-7", "12", "+1.25E+3"}) EXPECT_TRUE(is_decimal_text(text)) << text;
    for (const char* text : {"", "1.", ".5", "1e", " 1", "1 ", "--1", "1e5.5", "nan"}) EXPECT_FALSE(is_decimal_text(text)) << text;
}

TEST_F(Real48Test, FunctionsOnKnownValues) {
    struct Case {
        const char* what;
        Real48 result;
        Real48 expected;
    };
    // These must match to the last bit, without the one unit allowed for random arguments. For e,
    // the mantissa is e * 2^38 rounded to a whole number.
    const Case cases[] = {
        {"sin 0", r48_sin(Real48(0)), Real48(0)},
        {"cos 0", r48_cos(Real48(0)), Real48(1)},
        {"exp 0", r48_exp(Real48(0)), Real48(1)},
        {"exp 1", r48_exp(Real48(1)), make(false, 0x82, 747195619491)},
        {"ln 1", r48_ln(Real48(1)), Real48(0)},
        {"sqrt 4", r48_sqrt(Real48(4)), Real48(2)},
        {"sqrt 0", r48_sqrt(Real48(0)), Real48(0)},
        {"arctan 1", r48_arctan(Real48(1)), make(false, 0x80, 863554413089)},
        {"abs -0.5", r48_abs(Real48(-0.5)), Real48(0.5)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result.bytes, c.expected.bytes) << c.what;
}

// Random operands: mantissas with random, all-one and sparse patterns to
// reach carries, exponents close together and far apart within a range
// where no result leaves Real48's range.
struct Operands {
    // A fixed seed, so the same build draws the same operands on each run.
    std::mt19937_64 rng{20261222};

    std::uint64_t mantissa() {
        std::uint64_t top = std::uint64_t{1} << 39;
        switch (rng() % 4) {
        case 0: return top | (rng() & (top - 1));
        // Ones throughout except perhaps in the low four bits, so that rounding up often carries
        // out of the mantissa.
        case 1: return (top << 1) - 1 - (rng() % 16);
        case 2: return top | (rng() % 16);
        // A single bit at a random place over a random low byte, leaving long runs of zeros
        // between.
        default: return top | (std::uint64_t{1} << (rng() % 39)) | (rng() & 0xFF);
        }
    }
    Real48 next(int exp) { return make(rng() % 2 != 0, exp, mantissa()); }
};

TEST_F(Real48Test, RandomArithmeticIsExactlyRounded) {
    Operands gen;
    for (int i = 0; i < 200000; ++i) {
        // Exponents end up between 38 and 159 and at most 62 apart. Aligned mantissas then need at
        // most 102 bits, and the smaller operand can lie wholly below the larger one's last bit.
        int ea = 100 + static_cast<int>(gen.rng() % 60);
        int eb = ea - static_cast<int>(gen.rng() % 63);
        if (gen.rng() % 2) std::swap(ea, eb);
        Real48 a = gen.next(ea), b = gen.next(eb);
        Parts pa = parts_of(a), pb = parts_of(b);

        int low = std::min(pa.exp, pb.exp);
        // Both mantissas in the unit of the smaller exponent, 2^(low - 168), so the sum and
        // difference are exact integers.
        U128 wa = U128{pa.mant} << (pa.exp - low), wb = U128{pb.mant} << (pb.exp - low);
        for (bool subtracting : {false, true}) {
            // Subtraction is checked as addition of b with its sign flipped.
            bool nb = pb.neg != subtracting;
            Real48 got = subtracting ? a - b : a + b;
            U128 s;
            bool neg;
            if (pa.neg == nb) {
                s = wa + wb, neg = pa.neg;
            } else if (wa >= wb) {
                s = wa - wb, neg = pa.neg;
            } else {
                s = wb - wa, neg = nb;
            }
            // rounded cannot take 0, so exact cancellation is expected to give the plain zero
            // whatever the operands' signs.
            Real48 want = s == 0 ? Real48() : rounded(neg, s, low - 168);
            ASSERT_EQ(got.bytes, want.bytes) << hex(a) << (subtracting ? "- " : "+ ") << hex(b);
        }
        bool neg = pa.neg != pb.neg;
        // Each mantissa carries a scale of 2^(exp - 168), hence the 336.
        ASSERT_EQ((a * b).bytes, rounded(neg, U128{pa.mant} * pb.mant, pa.exp + pb.exp - 336).bytes)
            << hex(a) << "* " << hex(b);
        // Scaling by 2^80 leaves a quotient of at least 80 bits, well past the 40 that are kept.
        U128 num = U128{pa.mant} << 80;
        U128 q = num / pb.mant, rest = num % pb.mant;
        // A nonzero remainder is recorded as an extra lowest bit, so an inexact quotient cannot
        // look like a tie. That bit and the scaling by 2^80 make up the 81.
        ASSERT_EQ((a / b).bytes, rounded(neg, (q << 1) | (rest != 0), pa.exp - pb.exp - 81).bytes)
            << hex(a) << "/ " << hex(b);
    }
    EXPECT_EQ(platform::consult_math_fault(), 0);
}

TEST_F(Real48Test, RandomFunctionsWithinOneUnit) {
    struct Function {
        const char* name;
        Real48 (*r48)(Real48);
        long double (*host)(long double);
        long double low, high;
    };
    // The limits of exp keep its results inside the range: e^85 is about 2^122.6, below the
    // largest value near 2^127.
    const Function functions[] = {
        {"sin", r48_sin, [](long double x) { return std::sin(x); }, -100, 100},
        {"cos", r48_cos, [](long double x) { return std::cos(x); }, -100, 100},
        {"exp", r48_exp, [](long double x) { return std::exp(x); }, -85, 85},
        {"ln", r48_ln, [](long double x) { return std::log(x); }, 1e-30L, 1e30L},
        {"sqrt", r48_sqrt, [](long double x) { return std::sqrt(x); }, 0, 1e30L},
        {"arctan", r48_arctan, [](long double x) { return std::atan(x); }, -1e6L, 1e6L},
    };
    // One generator runs through all the functions, so adding or moving a row changes the
    // arguments of the rows after it.
    std::mt19937_64 rng(7);
    for (const auto& f : functions) {
        std::uniform_real_distribution<double> uniform(0, 1);
        for (int i = 0; i < 20000; ++i) {
            long double t = uniform(rng);
            // A positive lower limit spreads the arguments evenly over the magnitudes: for ln, t =
            // 0.5 gives 1e-30 * 1e60^0.5 = 1. The others are spread evenly over the interval.
            long double x = f.low > 0 ? f.low * std::pow(f.high / f.low, t) : f.low + (f.high - f.low) * t;
            Real48 rx(x);
            Real48 got = f.r48(rx);
            // The host function gets the argument already rounded to Real48, so that rounding is
            // not counted against the function under test.
            long double exact = f.host(rx.to_long_double());
            Real48 nearest(exact);
            long long distance = ulp_index(got) - ulp_index(nearest);
            ASSERT_LE(std::llabs(distance), 1) << f.name << "(" << static_cast<double>(x) << ")";
        }
    }
}

}  // namespace
