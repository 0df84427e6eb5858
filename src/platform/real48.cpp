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

using namespace real48_detail;

Unpacked unpack(const Real48& r) { return unpack_word(word_of(r)); }

Real48 packed(bool neg, int exp, std::uint64_t mant) { return from_word(packed_word(neg, exp, mant)); }

Real48 largest_with_sign(bool neg) { return from_word(largest_word(neg)); }

bool round_into(bool neg, std::uint64_t x, int k, Real48& out) {
    std::uint64_t w = rounded_word(neg, x, k);
    if (w == ABOVE_RANGE) return false;
    out = from_word(w);
    return true;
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

std::uint64_t magnitude_of(long long v) {
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

}  // namespace

namespace real48_detail {

[[gnu::noinline, gnu::cold]] std::uint64_t overflow_word(bool neg) {
    platform::record_math_fault(205);
    return largest_word(neg);
}

[[gnu::noinline, gnu::cold]] std::uint64_t divided_by_zero(std::uint64_t wa) {
    platform::record_math_fault(200);
    return is_zero_word(wa) ? 0 : largest_word((wa & SIGN_BIT) != 0);
}

[[gnu::noinline, gnu::cold]] std::uint64_t non_finite_word(double v) { return host_word(v); }

}  // namespace real48_detail

Real48::Real48(long v) : Real48(static_cast<long long>(v)) {}
Real48::Real48(long long v) { store_word(*this, integer_word(v < 0, magnitude_of(v))); }
Real48::Real48(unsigned v) : Real48(static_cast<unsigned long long>(v)) {}
Real48::Real48(unsigned long v) : Real48(static_cast<unsigned long long>(v)) {}
Real48::Real48(unsigned long long v) { store_word(*this, integer_word(false, v)); }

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

// The functions go through double: its 53 bits carry the 40 kept with room
// for one rounding, and its library is much faster than long double's.
namespace {

double to_double(Real48 x) { return word_to_double(word_of(x)); }

}  // namespace

Real48 r48_sin(Real48 x) { return Real48(std::sin(to_double(x))); }
Real48 r48_cos(Real48 x) { return Real48(std::cos(to_double(x))); }
Real48 r48_arctan(Real48 x) { return Real48(std::atan(to_double(x))); }

// The host's exp is only asked within Real48's range, so that it raises no
// host flag; beyond it the result is decided here.
Real48 r48_exp(Real48 x) {
    double d = to_double(x);
    if (d > 89) {
        platform::record_math_fault(205);
        return Real48::largest();
    }
    if (d < -90) return Real48();
    return Real48(std::exp(d));
}

Real48 r48_ln(Real48 x) {
    if (x.is_zero() || x.is_negative()) {
        platform::record_math_fault(207);
        return Real48();
    }
    return Real48(std::log(to_double(x)));
}

Real48 r48_sqrt(Real48 x) {
    if (x.is_negative()) {
        platform::record_math_fault(207);
        return Real48();
    }
    return Real48(std::sqrt(to_double(x)));
}

std::int32_t r48_trunc(Real48 x) { return checked_int32(x, false); }
std::int32_t r48_round(Real48 x) { return checked_int32(x, true); }

bool is_decimal_text(const std::string& text) {
    Decimal d;
    return scan_decimal(text, d);
}
