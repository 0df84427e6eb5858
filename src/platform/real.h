// The `Real` of the build: Real48 in `layerplot`, long double in
// `layerplot87`. Code above the platform uses only `Real` and the real_
// functions below, which exist with the same names for both types.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/real48.h"

#if defined(LAYERPLOT_REAL48)
using Real = Real48;
using RealWork = double;  // see real_work below
inline constexpr bool REAL_IS_48 = true;
#else
using Real = long double;
using RealWork = long double;
inline constexpr bool REAL_IS_48 = false;
#endif

inline Real48 real_sin(Real48 x) { return r48_sin(x); }
inline Real48 real_cos(Real48 x) { return r48_cos(x); }
inline Real48 real_exp(Real48 x) { return r48_exp(x); }
inline Real48 real_ln(Real48 x) { return r48_ln(x); }
inline Real48 real_sqrt(Real48 x) { return r48_sqrt(x); }
inline Real48 real_arctan(Real48 x) { return r48_arctan(x); }
inline Real48 real_abs(Real48 x) { return r48_abs(x); }
// Within the 32-bit range straight from the value's double; outside it
// through r48_trunc, which tells the fault.
inline std::int32_t real_trunc(Real48 x) {
    const double d = real48_detail::word_to_double(real48_detail::word_of(x));
    if (d > -2147483648.0 && d < 2147483648.0) return static_cast<std::int32_t>(d);
    return r48_trunc(x);
}
inline std::int32_t real_round(Real48 x) { return r48_round(x); }
inline long double real_to_ld(Real48 x) { return x.to_long_double(); }
// A quarter of x, exactly as x / 4 gives it (0 below the range), from the
// exponent alone.
inline Real48 real_quarter(Real48 x) {
    using namespace real48_detail;
    const std::uint64_t w = word_of(x);
    return from_word((w & 0xFF) <= 2 ? 0 : w - 2);
}
// Half of x, exactly as x / 2 gives it (0 below the range), from the
// exponent alone.
inline Real48 real_half(Real48 x) {
    using namespace real48_detail;
    const std::uint64_t w = word_of(x);
    return from_word((w & 0xFF) <= 1 ? 0 : w - 1);
}
// True when |x| is below the largest value: false for the result of an
// overflow, which is the largest value.
inline bool real_below_largest(Real48 x) { return real_abs(x) < Real48::largest(); }
// The exactly rounded value of a decimal text of the form Real48::from_text
// accepts; false (and `out` 0) for any other text or a value above the range.
inline bool real_from_text(const std::string& text, Real48& out) {
    bool ok = false;
    out = Real48::from_text(text, ok);
    return ok;
}

// (a1 b1 + a2 b2) + a3 b3 and c + s v z (c, s whole numbers of 16 bits),
// each product and sum rounded as the operators round it, so the results
// are those of writing the expression out; Real48 takes them through
// doubles, with one conversion of each value.
[[gnu::always_inline]] inline Real48 real_dot3(Real48 a1, Real48 a2, Real48 a3, Real48 b1, Real48 b2, Real48 b3) {
    using namespace real48_detail;
    auto d = [](Real48 r) { return word_to_double(word_of(r)); };
    const double sum = grid_sum(grid_product(d(a1), d(b1)), grid_product(d(a2), d(b2)));
    return from_word(grid_word(grid_sum(sum, grid_product(d(a3), d(b3)))));
}
[[gnu::always_inline]] inline Real48 real_offset_scaled(std::int16_t c, std::int32_t s, Real48 v, Real48 z) {
    using namespace real48_detail;
    const double scaled = grid_product(grid_product(s, word_to_double(word_of(v))), word_to_double(word_of(z)));
    return from_word(grid_word(grid_sum(c, scaled)));
}

// The working form of a Real on the hot paths (the evaluator's stack, the
// view's turn and projection): for Real48 a double that holds a Real48
// exactly, each operation rounded once to the Real48 the operator gives,
// with the operator's faults, so that a row of operations keeps its values
// in registers and is converted once; for long double the value itself.
[[gnu::always_inline]] inline double real_work(Real48 x) {
    return real48_detail::word_to_double(real48_detail::word_of(x));
}
[[gnu::always_inline]] inline Real48 real_of_work(double x) {
    return real48_detail::from_word(real48_detail::grid_word(x));
}
[[gnu::always_inline]] inline double work_add(double a, double b) { return real48_detail::grid_sum(a, b); }
[[gnu::always_inline]] inline double work_sub(double a, double b) { return real48_detail::grid_sum(a, -b); }
// work_add for values mostly of like size (a turn's products, a cell's
// corner depths): the same sums, most of them without the look at their
// error.
[[gnu::always_inline]] inline double work_add_close(double a, double b) { return real48_detail::grid_sum_close(a, b); }
[[gnu::always_inline]] inline double work_mul(double a, double b) { return real48_detail::grid_product(a, b); }
[[gnu::always_inline]] inline double work_magnitude(double v) { return v < 0 ? -v : v; }
// sin and cos as real_sin and real_cos give them, without the Real48 between.
inline double work_sin(double x) { return real48_detail::word_to_double(real48_detail::double_word(std::sin(x))); }
inline double work_cos(double x) { return real48_detail::word_to_double(real48_detail::double_word(std::cos(x))); }
// Division is rare on the hot paths: it goes through the operator.
inline double work_div(double a, double b) { return real_work(real_of_work(a) / real_of_work(b)); }
// Toward zero, as real_trunc gives it.
inline std::int32_t work_trunc(double x) {
    if (x > -2147483648.0 && x < 2147483648.0) return static_cast<std::int32_t>(x);
    return r48_trunc(real_of_work(x));
}

long double real_sin(long double x);
long double real_cos(long double x);
long double real_exp(long double x);
long double real_ln(long double x);
long double real_sqrt(long double x);
long double real_arctan(long double x);
long double real_abs(long double x);
// Records 207 and gives 0: real_trunc of a value out of the 32-bit range.
std::int32_t real_trunc_beyond_range();
// Toward zero. The range is checked on x itself: its whole part is in range
// exactly when x is above -2^31 - 1 and below 2^31. Then the SSE conversion
// of x's nearest double truncates without the FPU control word; that
// rounding can carry a value across a whole number (never further), which
// one exact comparison with x itself puts right. Inline: the projection
// truncates two pixels a point.
inline std::int32_t real_trunc(long double x) {
    if (!(x < 2147483648.0L && x > -2147483649.0L)) return real_trunc_beyond_range();
    std::int64_t whole = static_cast<std::int64_t>(static_cast<double>(x));
    const long double back = static_cast<long double>(whole);
    if (x >= 0 && back > x) --whole;
    else if (x < 0 && back < x) ++whole;
    return static_cast<std::int32_t>(whole);
}
std::int32_t real_round(long double x);
inline long double real_to_ld(long double x) { return x; }
inline long double real_quarter(long double x) { return x * 0.25L; }
inline long double real_half(long double x) { return x / 2; }
// False for an overflow's infinity and for a NaN.
inline bool real_below_largest(long double x) { return std::fabs(x) < LDBL_MAX; }
inline long double real_dot3(long double a1, long double a2, long double a3, long double b1, long double b2,
                             long double b3) {
    return a1 * b1 + a2 * b2 + a3 * b3;
}
inline long double real_offset_scaled(std::int16_t c, std::int32_t s, long double v, long double z) {
    return static_cast<long double>(c) + static_cast<long double>(s) * v * z;
}
bool real_from_text(const std::string& text, long double& out);  // as for Real48, in long double's range
inline long double real_work(long double x) { return x; }
inline long double real_of_work(long double x) { return x; }
inline long double work_add(long double a, long double b) { return a + b; }
inline long double work_add_close(long double a, long double b) { return a + b; }
inline long double work_sub(long double a, long double b) { return a - b; }
inline long double work_mul(long double a, long double b) { return a * b; }
inline long double work_div(long double a, long double b) { return a / b; }
inline long double work_magnitude(long double v) { return v < 0 ? -v : v; }
inline long double work_sin(long double x) { return real_sin(x); }
inline long double work_cos(long double x) { return real_cos(x); }
inline std::int32_t work_trunc(long double x) { return real_trunc(x); }

// Whole numbers ordered as the values are, for sorting by radix: the same
// key exactly for equal values (every zero alike), a larger high part, or
// an equal high and a larger low part, for a larger value. That holds where
// exact is set; the key of any other value (a NaN, or an 80-bit form that
// arithmetic never gives) orders it nowhere in particular, but still gives
// it back.
struct RealOrderKey {
    std::uint64_t low = 0;
    std::uint16_t high = 0;
    bool exact = true;
};

inline RealOrderKey real_order_key(Real48 x) {
    using namespace real48_detail;
    return {static_cast<std::uint64_t>(order_key(word_of(x))) ^ (std::uint64_t{1} << 63), 0, true};
}

// The value of a key, for every key real_order_key gives: the value itself,
// but a zero is +0 (which compares as -0 does).
inline void real_from_order_key(RealOrderKey key, Real48& out) {
    using namespace real48_detail;
    const auto k = static_cast<std::int64_t>(key.low ^ (std::uint64_t{1} << 63));
    const std::uint64_t m = k < 0 ? 0 - static_cast<std::uint64_t>(k) : static_cast<std::uint64_t>(k);
    const std::uint64_t sign = static_cast<std::uint64_t>(k < 0) << 47;
    out = from_word(k == 0 ? 0 : (m >> 40) | ((m & FRAC_MASK) << 8) | sign);
}

// Only where long double is the 80-bit format (not in the browser build).
#if LDBL_MANT_DIG == 64
// The 80-bit format as it is stored: 64 bits of significand, then sign and
// exponent, read once as whole numbers. Negatives turn every bit over, so
// that a larger magnitude comes first; positives set the sign bit, so that
// they follow. The key orders exactly the forms arithmetic gives (the
// significand's leading bit set exactly when the exponent is not 0) other
// than the NaNs.
inline RealOrderKey real_order_key(long double x) {
    static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64);
    RealOrderKey key;
    std::memcpy(&key.low, &x, 8);
    std::memcpy(&key.high, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    const unsigned exponent = key.high & 0x7FFFu;
    const bool leading = (key.low >> 63) != 0;
    if (exponent == 0 && key.low == 0) key.high = 0;  // -0 is +0
    key.exact = (exponent != 0) == leading && (exponent != 0x7FFF || key.low == std::uint64_t{1} << 63);
    if ((key.high & 0x8000) != 0) {
        key.low = ~key.low;
        key.high = static_cast<std::uint16_t>(~key.high);
    } else {
        key.high |= 0x8000;
    }
    return key;
}

inline void real_from_order_key(RealOrderKey key, long double& out) {
    if ((key.high & 0x8000) != 0) {
        key.high &= 0x7FFF;
    } else {
        key.low = ~key.low;
        key.high = static_cast<std::uint16_t>(~key.high);
    }
    out = 0;
    std::memcpy(&out, &key.low, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&out) + 8, &key.high, 2);
}
#endif
