// The 48-bit software real of the `layerplot` build: six bytes in the
// classic layout (exponent byte with bias 129, 39 fraction bits, sign in the
// top bit of byte 5). Arithmetic is done in integers and rounded to nearest.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

// Arithmetic, comparisons and conversions are exact operations rounded to
// the nearest value, ties to even. A result above the range records 205 and
// gives the largest value with the result's sign; a result below the range
// is 0 and records nothing; a division by zero records 200 and gives the
// largest value with the dividend's sign (0 for 0/0).
class Real48 {
public:
    std::array<std::uint8_t, 6> bytes{};  // byte 0: exponent (0 = zero), bytes 1..5: fraction and sign

    Real48() = default;
    Real48(int v);  // inline below: constants are built from literals in hot loops
    Real48(long v);
    Real48(long long v);
    Real48(unsigned v);
    Real48(unsigned long v);
    Real48(unsigned long long v);
    Real48(double v);       // inline below; NaN records 207 and gives 0; infinities overflow
    Real48(long double v);  // as for double

    // Exactly rounded value of a decimal text: an optional sign, digits, an
    // optional "." and digits, an optional exponent ("E" or "e", optional
    // sign, digits), nothing else. `ok` is false, and the result 0, when the
    // text is not such a number or its value lies above the range; a value
    // below the range is 0 with `ok` true. Records no fault.
    static Real48 from_text(const std::string& text, bool& ok);
    static Real48 from_bytes(const std::array<std::uint8_t, 6>& b);

    // The largest and the smallest positive value of the type.
    static Real48 largest();
    static Real48 smallest();

    // For display and tests only: arithmetic never goes through it. Exact.
    long double to_long_double() const;

    bool is_zero() const { return bytes[0] == 0; }
    bool is_negative() const { return bytes[0] != 0 && (bytes[5] & 0x80) != 0; }

    Real48 operator-() const;
    Real48& operator+=(const Real48& o);
    Real48& operator-=(const Real48& o);
    Real48& operator*=(const Real48& o);
    Real48& operator/=(const Real48& o);

    friend Real48 operator+(const Real48& a, const Real48& b);
    friend Real48 operator-(const Real48& a, const Real48& b);
    friend Real48 operator*(const Real48& a, const Real48& b);
    friend Real48 operator/(const Real48& a, const Real48& b);

    friend bool operator==(const Real48& a, const Real48& b);
    friend bool operator<(const Real48& a, const Real48& b);
    friend bool operator!=(const Real48& a, const Real48& b) { return !(a == b); }
    friend bool operator>(const Real48& a, const Real48& b) { return b < a; }
    friend bool operator<=(const Real48& a, const Real48& b) { return !(b < a); }
    friend bool operator>=(const Real48& a, const Real48& b) { return !(a < b); }
};

static_assert(sizeof(Real48) == 6, "Real48 must occupy exactly six bytes");

// The hot paths of the arithmetic, inline so that a formula's loop over the
// grid keeps its values in registers. Values travel as the 48-bit word of
// the six bytes; faults and non-finite conversions are out of line.
namespace real48_detail {

__extension__ typedef unsigned __int128 U128;

inline constexpr int BIAS = 129;
inline constexpr int FRAC_BITS = 39;
inline constexpr int MAX_EXP = 255;
inline constexpr std::uint64_t HIDDEN = std::uint64_t{1} << FRAC_BITS;
inline constexpr std::uint64_t FRAC_MASK = HIDDEN - 1;
inline constexpr std::uint64_t MANT_LIMIT = HIDDEN << 1;
// value = mant * 2^(exp - MANT_SCALE) for an unpacked mant in [2^39, 2^40)
inline constexpr int MANT_SCALE = BIAS + FRAC_BITS;
// Guard bits below the mantissa while adding: enough to add exactly up to
// this distance and to round correctly beyond it.
inline constexpr int ADD_GUARD = 22;
inline constexpr std::uint64_t SIGN_BIT = std::uint64_t{1} << 47;
// No packed word has bit 48 set: the mark of a result above the range.
inline constexpr std::uint64_t ABOVE_RANGE = std::uint64_t{1} << 48;

struct Unpacked {
    std::uint64_t mant;  // with the leading 1; meaningless when exp is 0
    int exp;             // biased; 0 is the value zero
    bool neg;
};

// Records 205 and gives the largest value with the sign.
std::uint64_t overflow_word(bool neg);
// Records 200 and gives the largest value with the dividend's sign (0 for 0/0).
std::uint64_t divided_by_zero(std::uint64_t wa);
// NaN and infinities of a double (records 207 or 205).
std::uint64_t non_finite_word(double v);

// Loads and stores go as a 4-byte and a 2-byte part, so that each store is
// read back by a load of the same width (no stall on store forwarding).
inline std::uint64_t word_of(const Real48& r) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t low = 0;
        std::uint16_t high = 0;
        std::memcpy(&low, r.bytes.data(), 4);
        std::memcpy(&high, r.bytes.data() + 4, 2);
        return low | (static_cast<std::uint64_t>(high) << 32);
    }
    std::uint64_t w = 0;
    for (int i = 5; i >= 0; --i) w = (w << 8) | r.bytes[i];
    return w;
}

inline void store_word(Real48& r, std::uint64_t w) {
    if constexpr (std::endian::native == std::endian::little) {
        auto low = static_cast<std::uint32_t>(w);
        auto high = static_cast<std::uint16_t>(w >> 32);
        std::memcpy(r.bytes.data(), &low, 4);
        std::memcpy(r.bytes.data() + 4, &high, 2);
    } else {
        for (int i = 0; i < 6; ++i) r.bytes[i] = static_cast<std::uint8_t>(w >> (8 * i));
    }
}

inline Real48 from_word(std::uint64_t w) {
    Real48 r;
    store_word(r, w);
    return r;
}

inline Unpacked unpack_word(std::uint64_t w) {
    return {((w >> 8) & FRAC_MASK) | HIDDEN, static_cast<int>(w & 0xFF), ((w >> 47) & 1) != 0};
}

inline bool is_zero_word(std::uint64_t w) { return (w & 0xFF) == 0; }

inline std::uint64_t packed_word(bool neg, int exp, std::uint64_t mant) {
    return static_cast<std::uint64_t>(exp) | ((mant & FRAC_MASK) << 8) | (static_cast<std::uint64_t>(neg) << 47);
}

inline std::uint64_t largest_word(bool neg) { return packed_word(neg, MAX_EXP, MANT_LIMIT - 1); }

// The word of the value x * 2^k (x not 0), or ABOVE_RANGE. Sticky bits of
// a caller must already be folded into bit 0 of x with at least two bits to
// spare below the 40 kept. Below the range the result is 0.
[[gnu::always_inline]] inline std::uint64_t rounded_word(bool neg, std::uint64_t x, int k) {
    int top = 63 - std::countl_zero(x);
    int exp = top + k + BIAS;
    int shift = top - FRAC_BITS;
    std::uint64_t mant;
    if (shift <= 0) {
        mant = x << -shift;
    } else {
        // Up when the first dropped bit is set and either another dropped
        // bit or the kept lowest bit is set; without a branch on the data.
        mant = x >> shift;
        std::uint64_t round_bit = (x >> (shift - 1)) & 1;
        std::uint64_t below = (x & ((std::uint64_t{1} << (shift - 1)) - 1)) != 0;
        mant += round_bit & (below | (mant & 1));
        // A carry out of the mantissa leaves it 2^40: one step up in the
        // exponent, and the packed fraction bits are all zero either way.
        exp += static_cast<int>(mant >> 40);
    }
    if (exp > MAX_EXP) [[unlikely]] return ABOVE_RANGE;
    return exp < 1 ? 0 : packed_word(neg, exp, mant);
}

// As rounded_word, recording 205 and giving the largest value on overflow.
[[gnu::always_inline]] inline std::uint64_t round_pack_word(bool neg, std::uint64_t x, int k) {
    std::uint64_t w = rounded_word(neg, x, k);
    if (w == ABOVE_RANGE) [[unlikely]] return overflow_word(neg);
    return w;
}

inline std::uint64_t magnitude_key(std::uint64_t w) { return ((w & 0xFF) << 40) | ((w >> 8) & FRAC_MASK); }

// The smaller magnitude is shifted to the larger's exponent; bits shifted out are
// folded into its lowest bit.
[[gnu::always_inline]] inline std::uint64_t add_words(std::uint64_t wa, std::uint64_t wb) {
    if (is_zero_word(wb)) return wa;
    if (is_zero_word(wa)) return wb;
    if (magnitude_key(wa) < magnitude_key(wb)) std::swap(wa, wb);
    Unpacked a = unpack_word(wa), b = unpack_word(wb);
    int d = a.exp - b.exp;
    std::uint64_t big = a.mant << ADD_GUARD;
    std::uint64_t small = b.mant << ADD_GUARD;
    if (d >= 64) {
        small = 1;
    } else if (d > 0) {
        std::uint64_t lost = small & ((std::uint64_t{1} << d) - 1);
        small = (small >> d) | (lost != 0);
    }
    std::uint64_t x = a.neg == b.neg ? big + small : big - small;
    if (x == 0) return 0;
    return round_pack_word(a.neg, x, a.exp - MANT_SCALE - ADD_GUARD);
}

inline std::uint64_t negated_word(std::uint64_t w) { return is_zero_word(w) ? w : w ^ SIGN_BIT; }

[[gnu::always_inline]] inline std::uint64_t mul_words(std::uint64_t wa, std::uint64_t wb) {
    if (is_zero_word(wa) || is_zero_word(wb)) return 0;
    Unpacked a = unpack_word(wa), b = unpack_word(wb);
#if defined(__wasm__)
    // WebAssembly has no 64 x 64 -> 128 multiply: the product in two halves
    // of b's 40 bits. The high half's product is a multiple of 2^20, so the
    // low 16 bits (the sticky bit) come from the low half's alone.
    const std::uint64_t low = a.mant * (b.mant & 0xFFFFF);
    std::uint64_t x = (a.mant * (b.mant >> 20) << 4) + (low >> 16) | ((low & 0xFFFF) != 0);
#else
    U128 p = static_cast<U128>(a.mant) * b.mant;  // 79 or 80 bits
    std::uint64_t x = static_cast<std::uint64_t>(p >> 16) | ((static_cast<std::uint64_t>(p) & 0xFFFF) != 0);
#endif
    return round_pack_word(a.neg != b.neg, x, a.exp + b.exp - 2 * MANT_SCALE + 16);
}

[[gnu::always_inline]] inline std::uint64_t div_words(std::uint64_t wa, std::uint64_t wb) {
    if (is_zero_word(wb)) [[unlikely]] return divided_by_zero(wa);
    if (is_zero_word(wa)) return 0;
    Unpacked a = unpack_word(wa), b = unpack_word(wb);
    U128 n = static_cast<U128>(a.mant) << 63;
    auto q = static_cast<std::uint64_t>(n / b.mant);   // in (2^62, 2^64)
    std::uint64_t rest = (a.mant << 63) - q * b.mant;  // the remainder, below 2^40, in wrapping arithmetic
    return round_pack_word(a.neg != b.neg, q | (rest != 0), a.exp - b.exp - 63);
}

inline std::uint64_t integer_word(bool neg, std::uint64_t magnitude) {
    if (magnitude == 0) return 0;
    return round_pack_word(neg, magnitude, 0);
}

// std::bit_cast where the library has it; the browser build's has not, and
// its compiler's builtin does the same.
template <class To, class From>
constexpr To bits_as(const From& from) {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

// Exact from the bits of the double: 53 significant bits at most.
inline std::uint64_t double_word(double v) {
    auto bits = bits_as<std::uint64_t>(v);
    int e = static_cast<int>((bits >> 52) & 0x7FF);
    if (e == 0x7FF) [[unlikely]] return non_finite_word(v);
    if (e == 0) return 0;
    std::uint64_t mant = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    return round_pack_word((bits >> 63) != 0, mant, e - 1075);
}

// Exact: 40 significant bits and Real48's exponents fit a normal double.
inline double word_to_double(std::uint64_t w) {
    if (is_zero_word(w)) return 0.0;
    std::uint64_t bits = ((w & SIGN_BIT) << 16) | (((w & 0xFF) - BIAS + 1023) << 52) | (((w >> 8) & FRAC_MASK) << 13);
    return bits_as<double>(bits);
}

// Ordered like the values: exponent above fraction, negated for negatives; every zero is 0.
inline std::int64_t order_key(std::uint64_t w) {
    if (is_zero_word(w)) return 0;
    auto key = static_cast<std::int64_t>(magnitude_key(w));
    return (w & SIGN_BIT) != 0 ? -key : key;
}


// The arithmetic on doubles, for rows of products: every Real48 is a double
// exactly, and a product or sum of two, rounded once to the double's 53
// bits, rounds to the same 40 bits as the exact result unless it lies just
// on a midpoint between two Real48 values; there the exact error of the
// operation (an fma, or the sum's own error) tells which way. Results are
// rounded, and overflow and underflow told, as the word operations do.
inline constexpr int GRID_DROPPED_BITS = 52 - FRAC_BITS;
inline constexpr std::uint64_t GRID_DROPPED = (std::uint64_t{1} << GRID_DROPPED_BITS) - 1;
inline constexpr std::uint64_t GRID_HALF = std::uint64_t{1} << (GRID_DROPPED_BITS - 1);
inline constexpr std::uint64_t DOUBLE_BIAS = 1023;
// The double exponents of Real48's smallest and largest binades.
inline constexpr std::uint64_t GRID_EXP_LOW = DOUBLE_BIAS + 1 - BIAS, GRID_EXP_HIGH = DOUBLE_BIAS + MAX_EXP - BIAS;

// The double of bits already rounded to 40 bits, or the range's answer.
[[gnu::always_inline]] inline double grid_in_range(std::uint64_t bits) {
    const std::uint64_t e = (bits >> 52) & 0x7FF;
    // One test for both ends: below the range e - GRID_EXP_LOW wraps round.
    if (e - GRID_EXP_LOW > GRID_EXP_HIGH - GRID_EXP_LOW) [[unlikely]] {
        if (e > GRID_EXP_HIGH) return word_to_double(overflow_word((bits >> 63) != 0));
        return 0.0;
    }
    return bits_as<double>(bits);
}

[[gnu::always_inline]] inline bool on_grid_midpoint(double x) {
    return (bits_as<std::uint64_t>(x) & GRID_DROPPED) == GRID_HALF;
}

// x to the nearest Real48, ties to even.
[[gnu::always_inline]] inline double grid_nearest(double x) {
    std::uint64_t bits = bits_as<std::uint64_t>(x);
    bits += (GRID_HALF - 1) + ((bits >> GRID_DROPPED_BITS) & 1);
    return grid_in_range(bits & ~GRID_DROPPED);
}

// x on a midpoint, the exact value being x + error: ties to even, else
// toward the exact value.
[[gnu::always_inline]] inline double grid_midpoint(double x, double error) {
    if (error == 0) return grid_nearest(x);
    std::uint64_t bits = bits_as<std::uint64_t>(x) & ~GRID_DROPPED;  // toward zero
    if ((error > 0) == (x > 0)) bits += GRID_DROPPED + 1;                  // away from zero: the next value
    return grid_in_range(bits);
}

[[gnu::always_inline]] inline double grid_product(double a, double b) {
    const double p = a * b;
    if (on_grid_midpoint(p)) [[unlikely]] return grid_midpoint(p, std::fma(a, b, -p));
    return grid_nearest(p);
}

[[gnu::always_inline]] inline double grid_sum(double a, double b) {
    const double s = a + b;
    if (on_grid_midpoint(s)) {
        const double b_part = s - a;
        return grid_midpoint(s, (a - (s - b_part)) + (b - b_part));
    }
    return grid_nearest(s);
}

// grid_sum for values whose exponents are mostly close, as a cell's corner
// depths are: within 12 binades of each other two Real48s add exactly in a
// double, so that the sum's rounding needs no look at its error.
[[gnu::always_inline]] inline double grid_sum_close(double a, double b) {
    const auto exponent = [](double x) { return static_cast<int>((bits_as<std::uint64_t>(x) >> 52) & 0x7FF); };
    constexpr int CLOSE = GRID_DROPPED_BITS - 1;
    const int apart = exponent(a) - exponent(b);
    if (apart <= CLOSE && apart >= -CLOSE) [[likely]] return grid_nearest(a + b);
    return grid_sum(a, b);
}

// The word of a double that is a Real48 exactly (0 for either zero).
[[gnu::always_inline]] inline std::uint64_t grid_word(double x) {
    const std::uint64_t bits = bits_as<std::uint64_t>(x);
    const std::uint64_t e = (bits >> 52) & 0x7FF;
    if (e == 0) return 0;
    return (e - DOUBLE_BIAS + BIAS) | (((bits >> GRID_DROPPED_BITS) & FRAC_MASK) << 8) | ((bits >> 63) << 47);
}

}  // namespace real48_detail

inline Real48::Real48(int v) {
    auto m = static_cast<std::uint64_t>(v < 0 ? -static_cast<std::int64_t>(v) : v);
    real48_detail::store_word(*this, real48_detail::integer_word(v < 0, m));
}

inline Real48::Real48(double v) { real48_detail::store_word(*this, real48_detail::double_word(v)); }

inline Real48 Real48::operator-() const {
    return real48_detail::from_word(real48_detail::negated_word(real48_detail::word_of(*this)));
}

[[gnu::always_inline]] inline Real48 operator+(const Real48& a, const Real48& b) {
    using namespace real48_detail;
    return from_word(add_words(word_of(a), word_of(b)));
}

[[gnu::always_inline]] inline Real48 operator-(const Real48& a, const Real48& b) {
    using namespace real48_detail;
    return from_word(add_words(word_of(a), negated_word(word_of(b))));
}

[[gnu::always_inline]] inline Real48 operator*(const Real48& a, const Real48& b) {
    using namespace real48_detail;
    return from_word(mul_words(word_of(a), word_of(b)));
}

[[gnu::always_inline]] inline Real48 operator/(const Real48& a, const Real48& b) {
    using namespace real48_detail;
    return from_word(div_words(word_of(a), word_of(b)));
}

inline Real48& Real48::operator+=(const Real48& o) { return *this = *this + o; }
inline Real48& Real48::operator-=(const Real48& o) { return *this = *this - o; }
inline Real48& Real48::operator*=(const Real48& o) { return *this = *this * o; }
inline Real48& Real48::operator/=(const Real48& o) { return *this = *this / o; }

inline bool operator==(const Real48& a, const Real48& b) {
    using namespace real48_detail;
    return order_key(word_of(a)) == order_key(word_of(b));
}

inline bool operator<(const Real48& a, const Real48& b) {
    using namespace real48_detail;
    return order_key(word_of(a)) < order_key(word_of(b));
}

// Functions of the run time on Real48, computed in the host's floating point
// and rounded to 48 bits; range and faults are Real48's: exp above the range
// records 205 and gives the largest value, below it gives 0; ln of 0 or a
// negative and sqrt of a negative record 207 and give 0.
Real48 r48_sin(Real48 x);
Real48 r48_cos(Real48 x);
Real48 r48_exp(Real48 x);
Real48 r48_ln(Real48 x);
Real48 r48_sqrt(Real48 x);
Real48 r48_arctan(Real48 x);
inline Real48 r48_abs(Real48 x) { return x.is_negative() ? -x : x; }
std::int32_t r48_trunc(Real48 x);  // toward zero; out of the 32-bit range records 207 and gives 0
std::int32_t r48_round(Real48 x);  // halves away from zero; out of range as r48_trunc

// True when the text has the decimal form that Real48::from_text accepts.
// The long double conversion of the other build checks its texts with it.
bool is_decimal_text(const std::string& text);
