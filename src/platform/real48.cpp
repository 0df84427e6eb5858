// Real48 arithmetic in integers: each operation unpacks to a 40-bit
// mantissa and an exponent, works in 64 or 128 bits, rounds to nearest (ties
// to even) once and packs. Decimal text is converted exactly with big integers.
#include "platform/real48.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/math_fault.h"

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr int BIAS = 129;
constexpr int FRAC_BITS = 39;
constexpr int MAX_EXP = 255;
constexpr std::uint64_t HIDDEN = std::uint64_t{1} << FRAC_BITS;
constexpr std::uint64_t FRAC_MASK = HIDDEN - 1;
constexpr std::uint64_t MANT_LIMIT = HIDDEN << 1;
// value = mant * 2^(exp - MANT_SCALE) for an unpacked mant in [2^39, 2^40)
constexpr int MANT_SCALE = BIAS + FRAC_BITS;
// Guard bits below the mantissa while adding: enough to add exactly up to
// this distance and to round correctly beyond it.
constexpr int ADD_GUARD = 22;

struct Unpacked {
    std::uint64_t mant;  // with the leading 1; meaningless when exp is 0
    int exp;             // biased; 0 is the value zero
    bool neg;
};

// Loads and stores go as a 4-byte and a 2-byte part, so that each store is
// read back by a load of the same width (no stall on store forwarding).
std::uint64_t word_of(const Real48& r) {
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

void store_word(Real48& r, std::uint64_t w) {
    if constexpr (std::endian::native == std::endian::little) {
        auto low = static_cast<std::uint32_t>(w);
        auto high = static_cast<std::uint16_t>(w >> 32);
        std::memcpy(r.bytes.data(), &low, 4);
        std::memcpy(r.bytes.data() + 4, &high, 2);
    } else {
        for (int i = 0; i < 6; ++i) r.bytes[i] = static_cast<std::uint8_t>(w >> (8 * i));
    }
}

Real48 from_word(std::uint64_t w) {
    Real48 r;
    store_word(r, w);
    return r;
}

Unpacked unpack_word(std::uint64_t w) {
    return {((w >> 8) & FRAC_MASK) | HIDDEN, static_cast<int>(w & 0xFF), ((w >> 47) & 1) != 0};
}

Unpacked unpack(const Real48& r) { return unpack_word(word_of(r)); }

constexpr std::uint64_t SIGN_BIT = std::uint64_t{1} << 47;
// No packed word has bit 48 set: the mark of a result above the range.
constexpr std::uint64_t ABOVE_RANGE = std::uint64_t{1} << 48;

std::uint64_t packed_word(bool neg, int exp, std::uint64_t mant) {
    return static_cast<std::uint64_t>(exp) | ((mant & FRAC_MASK) << 8) | (static_cast<std::uint64_t>(neg) << 47);
}

Real48 packed(bool neg, int exp, std::uint64_t mant) { return from_word(packed_word(neg, exp, mant)); }

std::uint64_t largest_word(bool neg) { return packed_word(neg, MAX_EXP, MANT_LIMIT - 1); }

Real48 largest_with_sign(bool neg) { return from_word(largest_word(neg)); }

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
        if (mant == MANT_LIMIT) {
            mant >>= 1;
            ++exp;
        }
    }
    if (exp > MAX_EXP) [[unlikely]] return ABOVE_RANGE;
    return exp < 1 ? 0 : packed_word(neg, exp, mant);
}

[[gnu::noinline, gnu::cold]] std::uint64_t overflow_word(bool neg) {
    platform::record_math_fault(205);
    return largest_word(neg);
}

// As rounded_word, recording 205 and giving the largest value on overflow.
[[gnu::always_inline]] inline std::uint64_t round_pack_word(bool neg, std::uint64_t x, int k) {
    std::uint64_t w = rounded_word(neg, x, k);
    return w == ABOVE_RANGE ? overflow_word(neg) : w;
}

bool round_into(bool neg, std::uint64_t x, int k, Real48& out) {
    std::uint64_t w = rounded_word(neg, x, k);
    if (w == ABOVE_RANGE) return false;
    out = from_word(w);
    return true;
}

bool is_zero_word(std::uint64_t w) { return (w & 0xFF) == 0; }

std::uint64_t magnitude_key(const Unpacked& u) { return (static_cast<std::uint64_t>(u.exp) << 40) | u.mant; }

// The smaller magnitude is shifted to the larger's exponent; bits shifted out are
// folded into its lowest bit.
[[gnu::always_inline]] inline std::uint64_t add_words(std::uint64_t wa, std::uint64_t wb) {
    if (is_zero_word(wb)) return wa;
    if (is_zero_word(wa)) return wb;
    Unpacked a = unpack_word(wa), b = unpack_word(wb);
    if (magnitude_key(a) < magnitude_key(b)) std::swap(a, b);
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

[[gnu::always_inline]] inline std::uint64_t mul_words(std::uint64_t wa, std::uint64_t wb) {
    if (is_zero_word(wa) || is_zero_word(wb)) return 0;
    Unpacked a = unpack_word(wa), b = unpack_word(wb);
    U128 p = static_cast<U128>(a.mant) * b.mant;  // 79 or 80 bits
    std::uint64_t x = static_cast<std::uint64_t>(p >> 16) | ((static_cast<std::uint64_t>(p) & 0xFFFF) != 0);
    return round_pack_word(a.neg != b.neg, x, a.exp + b.exp - 2 * MANT_SCALE + 16);
}

[[gnu::noinline, gnu::cold]] std::uint64_t divided_by_zero(std::uint64_t wa) {
    platform::record_math_fault(200);
    return is_zero_word(wa) ? 0 : largest_word((wa & SIGN_BIT) != 0);
}

[[gnu::always_inline]] inline std::uint64_t div_words(std::uint64_t wa, std::uint64_t wb) {
    if (is_zero_word(wb)) return divided_by_zero(wa);
    if (is_zero_word(wa)) return 0;
    Unpacked a = unpack_word(wa), b = unpack_word(wb);
    U128 n = static_cast<U128>(a.mant) << 63;
    auto q = static_cast<std::uint64_t>(n / b.mant);   // in (2^62, 2^64)
    std::uint64_t rest = (a.mant << 63) - q * b.mant;  // the remainder, below 2^40, in wrapping arithmetic
    return round_pack_word(a.neg != b.neg, q | (rest != 0), a.exp - b.exp - 63);
}

std::uint64_t integer_word(bool neg, std::uint64_t magnitude) {
    if (magnitude == 0) return 0;
    return round_pack_word(neg, magnitude, 0);
}

// The host's extended format, when long double is one: a 64-bit
// significand with its leading bit explicit, then sign and 15-bit exponent.
constexpr bool HOST_EXTENDED = std::numeric_limits<long double>::digits == 64 &&
                               std::endian::native == std::endian::little;
constexpr int EXTENDED_BIAS = 16383;

// Exact for any finite long double: its significand has at most 64 bits.
std::uint64_t host_word_portable(long double v) {
    if (std::isnan(v)) {
        platform::record_math_fault(207);
        return 0;
    }
    bool neg = std::signbit(v);
    if (std::isinf(v)) {
        platform::record_math_fault(205);
        return largest_word(neg);
    }
    if (v == 0) return 0;
    int e = 0;
    long double m = std::frexp(std::fabs(v), &e);
    auto x = static_cast<std::uint64_t>(std::ldexp(m, 64));
    return round_pack_word(neg, x, e - 64);
}

// The same from the bits of the extended format, without library calls.
// Zeros and denormals lie far below Real48's range.
std::uint64_t host_word(long double v) {
    if constexpr (!HOST_EXTENDED) return host_word_portable(v);
    std::uint64_t significand = 0;
    std::uint16_t sign_exp = 0;
    std::memcpy(&significand, &v, 8);
    std::memcpy(&sign_exp, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
    int e = sign_exp & 0x7FFF;
    if (e == 0x7FFF) return host_word_portable(v);
    if (e == 0 || significand == 0) return 0;
    return round_pack_word((sign_exp & 0x8000) != 0, significand, e - EXTENDED_BIAS - 63);
}

// Non-negative big integers for the exact decimal conversion.
struct BigNat {
    std::vector<std::uint32_t> limbs;  // least significant first, no leading zero limbs
};

void mul_add(BigNat& n, std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : n.limbs) {
        carry += static_cast<std::uint64_t>(limb) * factor;
        limb = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0) n.limbs.push_back(static_cast<std::uint32_t>(carry));
}

void shift_left(BigNat& n, int bits) {
    if (n.limbs.empty() || bits == 0) return;
    n.limbs.insert(n.limbs.begin(), static_cast<std::size_t>(bits / 32), 0);
    int part = bits % 32;
    if (part == 0) return;
    std::uint32_t carry = 0;
    for (auto& limb : n.limbs) {
        std::uint32_t next = limb >> (32 - part);
        limb = (limb << part) | carry;
        carry = next;
    }
    if (carry != 0) n.limbs.push_back(carry);
}

void shift_right_one(BigNat& n) {
    for (std::size_t i = 0; i < n.limbs.size(); ++i) {
        std::uint32_t high = i + 1 < n.limbs.size() ? n.limbs[i + 1] << 31 : 0;
        n.limbs[i] = (n.limbs[i] >> 1) | high;
    }
    if (!n.limbs.empty() && n.limbs.back() == 0) n.limbs.pop_back();
}

int bit_length(const BigNat& n) {
    if (n.limbs.empty()) return 0;
    return static_cast<int>(32 * n.limbs.size()) - std::countl_zero(n.limbs.back());
}

int compare(const BigNat& a, const BigNat& b) {
    if (a.limbs.size() != b.limbs.size()) return a.limbs.size() < b.limbs.size() ? -1 : 1;
    for (std::size_t i = a.limbs.size(); i-- > 0;) {
        if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
    }
    return 0;
}

// a -= b, where a >= b.
void subtract(BigNat& a, const BigNat& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.limbs.size(); ++i) {
        std::int64_t d = static_cast<std::int64_t>(a.limbs[i]) - borrow - (i < b.limbs.size() ? b.limbs[i] : 0);
        borrow = d < 0;
        a.limbs[i] = static_cast<std::uint32_t>(d + (borrow << 32));
    }
    while (!a.limbs.empty() && a.limbs.back() == 0) a.limbs.pop_back();
}

void multiply_by_power_of_ten(BigNat& n, long power) {
    for (; power >= 9; power -= 9) mul_add(n, 1000000000u, 0);
    for (; power > 0; --power) mul_add(n, 10u, 0);
}

// The decimal form of a text: value = digits * 10^exp10.
struct Decimal {
    bool neg = false;
    std::string digits;  // significant digits, no leading zeros
    long exp10 = 0;
};

// Digits kept exactly; beyond them only whether any is non-zero matters,
// which leaves every rounding decision of a 40-bit result unchanged.
constexpr std::size_t MAX_DIGITS = 800;
constexpr long MAX_EXPONENT_TEXT = 100000;

struct Scanner {
    const std::string& text;
    std::size_t pos = 0;
    bool sticky = false;

    bool at_digit() const { return pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; }
    bool take(char a, char b) {
        if (pos >= text.size() || (text[pos] != a && text[pos] != b)) return false;
        ++pos;
        return true;
    }
    bool take_sign() {
        if (take('-', '-')) return true;
        take('+', '+');
        return false;
    }
};

// Reads one or more digits into the decimal; `fraction` digits lower the exponent.
bool scan_digits(Scanner& s, Decimal& d, bool fraction) {
    if (!s.at_digit()) return false;
    for (; s.at_digit(); ++s.pos) {
        char c = s.text[s.pos];
        if (d.digits.empty() && c == '0') {
            if (fraction) --d.exp10;
        } else if (d.digits.size() < MAX_DIGITS) {
            d.digits.push_back(c);
            if (fraction) --d.exp10;
        } else {
            s.sticky = s.sticky || c != '0';
            if (!fraction) ++d.exp10;
        }
    }
    return true;
}

bool scan_exponent(Scanner& s, Decimal& d) {
    bool neg = s.take_sign();
    if (!s.at_digit()) return false;
    long e = 0;
    for (; s.at_digit(); ++s.pos) e = std::min(MAX_EXPONENT_TEXT, e * 10 + (s.text[s.pos] - '0'));
    d.exp10 += neg ? -e : e;
    return true;
}

bool scan_decimal(const std::string& text, Decimal& d) {
    Scanner s{text};
    d.neg = s.take_sign();
    if (!scan_digits(s, d, false)) return false;
    if (s.take('.', '.') && !scan_digits(s, d, true)) return false;
    if (s.take('e', 'E') && !scan_exponent(s, d)) return false;
    if (s.pos != text.size()) return false;
    if (s.sticky) {
        d.digits.push_back('1');
        --d.exp10;
    }
    return true;
}

// Rounds num / den (both positive) to a Real48: a 64-bit quotient with its
// remainder folded into the lowest bit, by restoring binary division.
bool round_quotient(bool neg, BigNat num, BigNat den, Real48& out) {
    int sh = 63 - (bit_length(num) - bit_length(den));
    if (sh >= 0) {
        shift_left(num, sh);
    } else {
        shift_left(den, -sh);
    }
    shift_left(den, 63);
    std::uint64_t q = 0;
    for (int i = 63; i >= 0; --i) {
        if (compare(num, den) >= 0) {
            subtract(num, den);
            q |= std::uint64_t{1} << i;
        }
        shift_right_one(den);
    }
    return round_into(neg, q | !num.limbs.empty(), -sh, out);
}

bool decimal_to_real(const Decimal& d, Real48& out) {
    out = Real48();
    if (d.digits.empty()) return true;
    long lead = static_cast<long>(d.digits.size()) - 1 + d.exp10;  // value in [10^lead, 10^(lead+1))
    if (lead > 38) return false;
    if (lead < -45) return true;
    BigNat num, den;
    for (char c : d.digits) mul_add(num, 10u, static_cast<std::uint32_t>(c - '0'));
    den.limbs.push_back(1);
    multiply_by_power_of_ten(d.exp10 >= 0 ? num : den, d.exp10 >= 0 ? d.exp10 : -d.exp10);
    return round_quotient(d.neg, num, den, out);
}

// |x| as a 32-bit integer, truncated or rounded half away from zero.
bool to_int32(Real48 x, bool rounding, std::int32_t& out) {
    out = 0;
    if (x.is_zero()) return true;
    Unpacked u = unpack(x);
    int shift = MANT_SCALE - u.exp;
    if (shift < 8) return false;
    std::uint64_t mag = 0;
    if (shift < 64) mag = rounding ? (u.mant + (std::uint64_t{1} << (shift - 1))) >> shift : u.mant >> shift;
    std::uint64_t limit = u.neg ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (mag > limit) return false;
    out = static_cast<std::int32_t>(u.neg ? -static_cast<std::int64_t>(mag) : static_cast<std::int64_t>(mag));
    return true;
}

std::int32_t checked_int32(Real48 x, bool rounding) {
    std::int32_t n = 0;
    if (!to_int32(x, rounding, n)) platform::record_math_fault(207);
    return n;
}

// Exact from the bits of the double: 53 significant bits at most.
std::uint64_t double_word(double v) {
    auto bits = std::bit_cast<std::uint64_t>(v);
    int e = static_cast<int>((bits >> 52) & 0x7FF);
    if (e == 0x7FF) return host_word(v);
    if (e == 0) return 0;
    std::uint64_t mant = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    return round_pack_word((bits >> 63) != 0, mant, e - 1075);
}

std::uint64_t magnitude_of(long long v) {
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

}  // namespace

Real48::Real48(int v) : Real48(static_cast<long long>(v)) {}
Real48::Real48(long v) : Real48(static_cast<long long>(v)) {}
Real48::Real48(long long v) { store_word(*this, integer_word(v < 0, magnitude_of(v))); }
Real48::Real48(unsigned v) : Real48(static_cast<unsigned long long>(v)) {}
Real48::Real48(unsigned long v) : Real48(static_cast<unsigned long long>(v)) {}
Real48::Real48(unsigned long long v) { store_word(*this, integer_word(false, v)); }

Real48::Real48(double v) { store_word(*this, double_word(v)); }

Real48::Real48(long double v) { store_word(*this, host_word(v)); }

Real48 Real48::from_text(const std::string& text, bool& ok) {
    Decimal d;
    Real48 r;
    ok = scan_decimal(text, d) && decimal_to_real(d, r);
    return ok ? r : Real48();
}

Real48 Real48::from_bytes(const std::array<std::uint8_t, 6>& b) {
    Real48 r;
    r.bytes = b;
    return r;
}

Real48 Real48::largest() { return largest_with_sign(false); }
Real48 Real48::smallest() { return packed(false, 1, HIDDEN); }

long double Real48::to_long_double() const {
    if (is_zero()) return 0;
    Unpacked u = unpack(*this);
    if constexpr (HOST_EXTENDED) {
        long double v = 0;
        std::uint64_t significand = u.mant << 24;
        auto sign_exp = static_cast<std::uint16_t>((u.exp - BIAS + EXTENDED_BIAS) | (u.neg ? 0x8000 : 0));
        std::memcpy(&v, &significand, 8);
        std::memcpy(reinterpret_cast<unsigned char*>(&v) + 8, &sign_exp, 2);
        return v;
    }
    long double v = std::ldexp(static_cast<long double>(u.mant), u.exp - MANT_SCALE);
    return u.neg ? -v : v;
}

Real48 Real48::operator-() const {
    Real48 r = *this;
    if (r.bytes[0] != 0) r.bytes[5] ^= 0x80;
    return r;
}

Real48& Real48::operator+=(const Real48& o) {
    store_word(*this, add_words(word_of(*this), word_of(o)));
    return *this;
}

Real48& Real48::operator-=(const Real48& o) {
    std::uint64_t wo = word_of(o);
    store_word(*this, add_words(word_of(*this), is_zero_word(wo) ? wo : wo ^ SIGN_BIT));
    return *this;
}

Real48& Real48::operator*=(const Real48& o) {
    store_word(*this, mul_words(word_of(*this), word_of(o)));
    return *this;
}

Real48& Real48::operator/=(const Real48& o) {
    store_word(*this, div_words(word_of(*this), word_of(o)));
    return *this;
}

Real48 operator+(const Real48& a, const Real48& b) { return from_word(add_words(word_of(a), word_of(b))); }
Real48 operator*(const Real48& a, const Real48& b) { return from_word(mul_words(word_of(a), word_of(b))); }
Real48 operator/(const Real48& a, const Real48& b) { return from_word(div_words(word_of(a), word_of(b))); }

Real48 operator-(const Real48& a, const Real48& b) {
    std::uint64_t wb = word_of(b);
    return from_word(add_words(word_of(a), is_zero_word(wb) ? wb : wb ^ SIGN_BIT));
}

namespace {

// Ordered like the values: exponent above fraction, negated for negatives; every zero is 0.
std::int64_t order_key(const Real48& r) {
    std::uint64_t w = word_of(r);
    if ((w & 0xFF) == 0) return 0;
    auto key = static_cast<std::int64_t>(((w & 0xFF) << FRAC_BITS) | ((w >> 8) & FRAC_MASK));
    return (w >> 47) & 1 ? -key : key;
}

}  // namespace

bool operator==(const Real48& a, const Real48& b) { return order_key(a) == order_key(b); }
bool operator<(const Real48& a, const Real48& b) { return order_key(a) < order_key(b); }

Real48 r48_sin(Real48 x) { return Real48(std::sin(x.to_long_double())); }
Real48 r48_cos(Real48 x) { return Real48(std::cos(x.to_long_double())); }
Real48 r48_arctan(Real48 x) { return Real48(std::atan(x.to_long_double())); }

// The host's exp is only asked within Real48's range, so that it raises no
// host flag; beyond it the result is decided here.
Real48 r48_exp(Real48 x) {
    if (x > Real48(89)) {
        platform::record_math_fault(205);
        return Real48::largest();
    }
    if (x < Real48(-90)) return Real48();
    return Real48(std::exp(x.to_long_double()));
}

Real48 r48_ln(Real48 x) {
    if (x.is_zero() || x.is_negative()) {
        platform::record_math_fault(207);
        return Real48();
    }
    return Real48(std::log(x.to_long_double()));
}

Real48 r48_sqrt(Real48 x) {
    if (x.is_negative()) {
        platform::record_math_fault(207);
        return Real48();
    }
    return Real48(std::sqrt(x.to_long_double()));
}

Real48 r48_abs(Real48 x) { return x.is_negative() ? -x : x; }

std::int32_t r48_trunc(Real48 x) { return checked_int32(x, false); }
std::int32_t r48_round(Real48 x) { return checked_int32(x, true); }

bool is_decimal_text(const std::string& text) {
    Decimal d;
    return scan_decimal(text, d);
}
