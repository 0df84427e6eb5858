// The `Real` of the build: Real48 in `layerplot`, long double in
// `layerplot87`. Code above the platform uses only `Real` and the real_
// functions below, which exist with the same names for both types.
#pragma once

#include <cstdint>
#include <string>

#include "platform/real48.h"

#if defined(LAYERPLOT_REAL48)
using Real = Real48;
inline constexpr bool REAL_IS_48 = true;
#else
using Real = long double;
inline constexpr bool REAL_IS_48 = false;
#endif

inline Real48 real_sin(Real48 x) { return r48_sin(x); }
inline Real48 real_cos(Real48 x) { return r48_cos(x); }
inline Real48 real_exp(Real48 x) { return r48_exp(x); }
inline Real48 real_ln(Real48 x) { return r48_ln(x); }
inline Real48 real_sqrt(Real48 x) { return r48_sqrt(x); }
inline Real48 real_arctan(Real48 x) { return r48_arctan(x); }
inline Real48 real_abs(Real48 x) { return r48_abs(x); }
inline std::int32_t real_trunc(Real48 x) { return r48_trunc(x); }
inline std::int32_t real_round(Real48 x) { return r48_round(x); }
inline long double real_to_ld(Real48 x) { return x.to_long_double(); }
// The exactly rounded value of a decimal text of the form Real48::from_text
// accepts; false (and `out` 0) for any other text or a value above the range.
inline bool real_from_text(const std::string& text, Real48& out) {
    bool ok = false;
    out = Real48::from_text(text, ok);
    return ok;
}

long double real_sin(long double x);
long double real_cos(long double x);
long double real_exp(long double x);
long double real_ln(long double x);
long double real_sqrt(long double x);
long double real_arctan(long double x);
long double real_abs(long double x);
std::int32_t real_trunc(long double x);  // out of the 32-bit range records 207 and gives 0
std::int32_t real_round(long double x);
inline long double real_to_ld(long double x) { return x; }
bool real_from_text(const std::string& text, long double& out);  // as for Real48, in long double's range
