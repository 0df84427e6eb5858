// Number text: the three-decimal format shared by the dialogs, the derived
// expression texts and the graph file, written once for both Reals.
#include "platform/number_text.h"

#include "platform/math_fault.h"

namespace platform {
namespace {

// The largest count of thousandths real_to_text can write.
constexpr std::int32_t MAX_THOUSANDTHS = 2147483647;

// |x| in thousandths, rounded half away from zero; out of range records 207
// and gives the largest count.
std::int32_t thousandths_of(Real magnitude) {
    Real scaled = (magnitude + Real(0.0005L)) * Real(1000);
    if (!(scaled < Real(2147483648.0))) {
        record_math_fault(207);
        return MAX_THOUSANDTHS;
    }
    return real_trunc(scaled);
}

// "1234568" -> "1234.568", "2500" -> "2.5", "5" -> "0.005", "0" -> "0".
std::string thousandths_to_text(std::int32_t n) {
    std::string s = int_to_text(n);
    if (s.size() < 3) s.insert(0, 3 - s.size(), '0');
    std::string whole = s.substr(0, s.size() - 3);
    std::string frac = s.substr(s.size() - 3);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) frac.insert(0, ".");
    std::string r = whole + frac;
    if (r.empty()) r = "0";
    if (r[0] == '.') r.insert(0, "0");
    return r;
}

}  // namespace

std::string real_to_text(Real x) {
    bool negative = x < Real(0);
    std::string r = thousandths_to_text(thousandths_of(negative ? -x : x));
    if (negative) r.insert(0, "-");
    if (r == "-0") r = "0";
    return r;
}

std::string int_to_text(std::int32_t n) {
    std::int64_t wide = n;
    std::uint64_t magnitude = wide < 0 ? static_cast<std::uint64_t>(-wide) : static_cast<std::uint64_t>(wide);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (n < 0) digits.insert(0, "-");
    return digits;
}

Real text_to_real(std::string& text) {
    if (!text.empty() && text[0] == '.') text.insert(0, "0");
    std::size_t start = text.find_first_not_of(' ');
    Real value = 0;
    if (start == std::string::npos || !real_from_text(text.substr(start), value)) return Real(0);
    return value;
}

Real real_max(Real a, Real b) { return a <= b ? b : a; }
Real real_min(Real a, Real b) { return a < b ? a : b; }

void real_swap(Real& a, Real& b) {
    Real t = a;
    a = b;
    b = t;
}

}  // namespace platform
