// Raising run-time errors: the fault callback decides for the codes the trap
// would have resumed after; the rest leave the run as a RunError.
#include "platform/run_error.h"

#include "platform/math_fault.h"

namespace platform {
namespace {

struct RunErrorUnit {
    bool (*callback)(int code) = nullptr;
};
RunErrorUnit unit;

bool ends_at_once(int code) { return code == 202 || code == 203 || code >= 208; }

}  // namespace

void set_fault_callback(bool (*callback)(int code)) { unit.callback = callback; }

void run_error(int code) {
    if (ends_at_once(code)) throw RunError{code};
    record_math_fault(code);
    if (unit.callback != nullptr && !unit.callback(code)) throw RunError{code};
}

}  // namespace platform
