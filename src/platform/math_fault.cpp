// The fault code and its consultation; in the x87 build the host's
// floating-point exception flags are read and cleared here.
#include "platform/math_fault.h"

#include <cfenv>

namespace platform {
namespace {

struct MathFaultState {
    int code = 0;
};
MathFaultState state;

// The flags are read through the library, never cached: each call asks the
// unit itself, and the call is opaque to the compiler.
int code_from_host_flags() {
#if defined(LAYERPLOT_REAL87)
    int flags = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
    if (flags == 0) return 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    if (flags & FE_DIVBYZERO) return 200;
    if (flags & FE_OVERFLOW) return 205;
    return 207;
#else
    return 0;
#endif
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
