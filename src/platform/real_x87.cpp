// The long double functions of the x87 build. Faults come from the host's
// exception flags, which consult_math_fault folds in.
#include <cfenv>
#include <cmath>
#include <cstdlib>

#include "platform/math_fault.h"
#include "platform/real.h"

long double real_sin(long double x) { return std::sin(x); }
long double real_cos(long double x) { return std::cos(x); }
long double real_exp(long double x) { return std::exp(x); }
long double real_ln(long double x) { return std::log(x); }
long double real_sqrt(long double x) { return std::sqrt(x); }
long double real_arctan(long double x) { return std::atan(x); }
long double real_abs(long double x) { return std::fabs(x); }

std::int32_t real_trunc_beyond_range() {
    platform::record_math_fault(207);
    return 0;
}

std::int32_t real_round(long double x) {
    long double t = std::round(x);
    if (!(t <= 2147483647.0L && t >= -2147483648.0L)) {
        platform::record_math_fault(207);
        return 0;
    }
    return static_cast<std::int32_t>(t);
}

// The text is checked against the decimal form first, so the host's
// conversion never sees hexadecimal, infinities or NaN; it rounds correctly.
// The host flags it raises (overflow for a text beyond the range) are put
// back as they were, so that typing a number never fails a later point.
bool real_from_text(const std::string& text, long double& out) {
    out = 0;
    if (!is_decimal_text(text)) return false;
    std::fexcept_t flags;
    std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
    long double v = std::strtold(text.c_str(), nullptr);
    std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}
