// The 48-bit software real of the `layerplot` build: six bytes in the
// classic layout (exponent byte with bias 129, 39 fraction bits, sign in the
// top bit of byte 5). Arithmetic is done in integers and rounded to nearest.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class Real48 {
public:
    std::array<std::uint8_t, 6> bytes{};  // byte 0: exponent (0 = zero), bytes 1..5: fraction and sign

    Real48() = default;
    Real48(int v);
    Real48(long v);
    Real48(long long v);
    Real48(double v);
    Real48(long double v);

    // Exactly rounded value of a decimal text; nullopt-like failure is a
    // false `ok` (text not a number, or out of range).
    static Real48 from_text(const std::string& text, bool& ok);
    static Real48 from_bytes(const std::array<std::uint8_t, 6>& b);

    // For display and tests only: arithmetic never goes through it.
    long double to_long_double() const;

    bool is_zero() const { return bytes[0] == 0; }
    bool is_negative() const { return bytes[0] != 0 && (bytes[5] & 0x80) != 0; }

    Real48 operator-() const;
    Real48& operator+=(const Real48& o);
    Real48& operator-=(const Real48& o);
    Real48& operator*=(const Real48& o);
    Real48& operator/=(const Real48& o);

    friend Real48 operator+(Real48 a, const Real48& b) { return a += b; }
    friend Real48 operator-(Real48 a, const Real48& b) { return a -= b; }
    friend Real48 operator*(Real48 a, const Real48& b) { return a *= b; }
    friend Real48 operator/(Real48 a, const Real48& b) { return a /= b; }

    friend bool operator==(const Real48& a, const Real48& b);
    friend bool operator<(const Real48& a, const Real48& b);
    friend bool operator!=(const Real48& a, const Real48& b) { return !(a == b); }
    friend bool operator>(const Real48& a, const Real48& b) { return b < a; }
    friend bool operator<=(const Real48& a, const Real48& b) { return !(b < a); }
    friend bool operator>=(const Real48& a, const Real48& b) { return !(a < b); }
};

static_assert(sizeof(Real48) == 6, "Real48 must occupy exactly six bytes");

// Functions of the run time on Real48; range and faults are Real48's.
Real48 r48_sin(Real48 x);
Real48 r48_cos(Real48 x);
Real48 r48_exp(Real48 x);
Real48 r48_ln(Real48 x);
Real48 r48_sqrt(Real48 x);
Real48 r48_arctan(Real48 x);
Real48 r48_abs(Real48 x);
std::int32_t r48_trunc(Real48 x);  // toward zero; out of the 32-bit range records 207 and gives 0
std::int32_t r48_round(Real48 x);  // halves away from zero; out of range as r48_trunc
