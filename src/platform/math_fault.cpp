// The fault code and its consultation.
#include "platform/math_fault.h"

#include <cfenv>

namespace platform {
namespace {

struct MathFaultState {
    int code = 0;
};
MathFaultState state;

int code_from_host_flags() {
#if defined(LAYERPLOT_REAL87)
    int flags = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
    std::feclearexcept(FE_ALL_EXCEPT);
    if (flags & FE_DIVBYZERO) return 200;
    if (flags & FE_OVERFLOW) return 205;
    if (flags & FE_INVALID) return 207;
#endif
    return 0;
}

}  // namespace

void record_math_fault(int code) {
    if (state.code == 0) state.code = code;
}

int consult_math_fault() {
    int host = code_from_host_flags();
    int code = state.code != 0 ? state.code : host;
    state.code = 0;
    return code;
}

void clear_math_fault() {
    state.code = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace platform
