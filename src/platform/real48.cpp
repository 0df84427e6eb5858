// Interim Real48: values are packed and unpacked exactly, arithmetic goes
// through long double and is rounded back to 40 significant bits.
#include "platform/real48.h"

#include <cmath>
#include <cstdlib>

#include "platform/math_fault.h"

namespace {

Real48 pack(long double v) {
    Real48 r;
    if (v == 0 || std::isnan(v)) return r;
    bool neg = v < 0;
    long double a = std::fabs(v);
    int e = 0;
    long double m = std::frexp(a, &e);  // a = m * 2^e, m in [0.5, 1)
    std::uint64_t f = static_cast<std::uint64_t>(std::llround(std::ldexp(m, 40)));  // 40 bits with leading 1
    if (f >> 40) { f >>= 1; ++e; }
    int biased = e + 128;
    if (biased <= 0) return r;
    if (biased > 255 || std::isinf(v)) {
        platform::record_math_fault(205);
        biased = 255;
        f = (std::uint64_t{1} << 40) - 1;
    }
    r.bytes[0] = static_cast<std::uint8_t>(biased);
    std::uint64_t frac = f & ((std::uint64_t{1} << 39) - 1);
    for (int i = 1; i <= 5; ++i) r.bytes[i] = static_cast<std::uint8_t>(frac >> (8 * (i - 1)));
    if (neg) r.bytes[5] |= 0x80;
    return r;
}

}  // namespace

Real48::Real48(int v) : Real48(static_cast<long double>(v)) {}
Real48::Real48(long v) : Real48(static_cast<long double>(v)) {}
Real48::Real48(long long v) : Real48(static_cast<long double>(v)) {}
Real48::Real48(double v) : Real48(static_cast<long double>(v)) {}
Real48::Real48(long double v) : bytes(pack(v).bytes) {}

Real48 Real48::from_text(const std::string& text, bool& ok) {
    char* end = nullptr;
    long double v = std::strtold(text.c_str(), &end);
    ok = !text.empty() && end && *end == 0 && std::isfinite(v) && std::fabs(v) < 1.7e38L;
    return ok ? Real48(v) : Real48();
}

Real48 Real48::from_bytes(const std::array<std::uint8_t, 6>& b) {
    Real48 r;
    r.bytes = b;
    return r;
}

long double Real48::to_long_double() const {
    if (bytes[0] == 0) return 0;
    std::uint64_t frac = 0;
    for (int i = 1; i <= 5; ++i) frac |= std::uint64_t{bytes[i]} << (8 * (i - 1));
    frac &= (std::uint64_t{1} << 39) - 1;
    long double m = static_cast<long double>(frac | (std::uint64_t{1} << 39));
    long double v = std::ldexp(m, bytes[0] - 129 - 39);
    return (bytes[5] & 0x80) ? -v : v;
}

Real48 Real48::operator-() const {
    Real48 r = *this;
    if (r.bytes[0] != 0) r.bytes[5] ^= 0x80;
    return r;
}

Real48& Real48::operator+=(const Real48& o) { return *this = Real48(to_long_double() + o.to_long_double()); }
Real48& Real48::operator-=(const Real48& o) { return *this = Real48(to_long_double() - o.to_long_double()); }
Real48& Real48::operator*=(const Real48& o) { return *this = Real48(to_long_double() * o.to_long_double()); }
Real48& Real48::operator/=(const Real48& o) {
    if (o.is_zero()) {
        platform::record_math_fault(200);
        return *this;
    }
    return *this = Real48(to_long_double() / o.to_long_double());
}

bool operator==(const Real48& a, const Real48& b) { return a.to_long_double() == b.to_long_double(); }
bool operator<(const Real48& a, const Real48& b) { return a.to_long_double() < b.to_long_double(); }

Real48 r48_sin(Real48 x) { return Real48(std::sin(x.to_long_double())); }
Real48 r48_cos(Real48 x) { return Real48(std::cos(x.to_long_double())); }
Real48 r48_exp(Real48 x) { return Real48(std::exp(x.to_long_double())); }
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
Real48 r48_arctan(Real48 x) { return Real48(std::atan(x.to_long_double())); }
Real48 r48_abs(Real48 x) { return x.is_negative() ? -x : x; }

std::int32_t r48_trunc(Real48 x) {
    long double t = std::trunc(x.to_long_double());
    if (t > 2147483647.0L || t < -2147483648.0L) {
        platform::record_math_fault(207);
        return 0;
    }
    return static_cast<std::int32_t>(t);
}

std::int32_t r48_round(Real48 x) {
    long double t = std::round(x.to_long_double());
    if (t > 2147483647.0L || t < -2147483648.0L) {
        platform::record_math_fault(207);
        return 0;
    }
    return static_cast<std::int32_t>(t);
}
