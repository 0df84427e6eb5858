// The 48-bit software real of the `layerplot` build: six bytes in the
// classic layout (exponent byte with bias 129, 39 fraction bits, sign in the
// top bit of byte 5). Arithmetic is done in integers and rounded to nearest.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Arithmetic, comparisons and conversions are exact operations rounded to
// the nearest value, ties to even. A result above the range records 205 and
// gives the largest value with the result's sign; a result below the range
// is 0 and records nothing; a division by zero records 200 and gives the
// largest value with the dividend's sign (0 for 0/0).
class Real48 {
public:
    std::array<std::uint8_t, 6> bytes{};  // byte 0: exponent (0 = zero), bytes 1..5: fraction and sign

    Real48() = default;
    Real48(int v);
    Real48(long v);
    Real48(long long v);
    Real48(unsigned v);
    Real48(unsigned long v);
    Real48(unsigned long long v);
    Real48(double v);       // NaN records 207 and gives 0; infinities overflow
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
Real48 r48_abs(Real48 x);
std::int32_t r48_trunc(Real48 x);  // toward zero; out of the 32-bit range records 207 and gives 0
std::int32_t r48_round(Real48 x);  // halves away from zero; out of range as r48_trunc

// True when the text has the decimal form that Real48::from_text accepts.
// The long double conversion of the other build checks its texts with it.
bool is_decimal_text(const std::string& text);
