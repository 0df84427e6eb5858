// Raising run-time errors: the fault callback decides for the codes the trap
// would have resumed after; the rest leave the run as a RunError.
#include "platform/run_error.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "platform/host.h"
#include "platform/math_fault.h"

namespace platform {
namespace {

struct RunErrorUnit {
    bool (*callback)(int code) = nullptr;
};
RunErrorUnit unit;

bool ends_at_once(int code) { return code == 202 || code == 203 || code >= 208; }

void write_text(const char* text) {
    if (write(STDERR_FILENO, text, std::strlen(text)) < 0) return;
}

// Memory that runs out while the objects of the program are made, before
// any code of the program runs, reaches the run time's terminate: with no
// exception at all when even the exception could not be allocated.
bool out_of_memory(std::exception_ptr failure) {
    if (!failure) return true;
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {
        return false;
    }
}

[[noreturn]] void on_terminate() {
    if (out_of_memory(std::current_exception())) {
        write_no_memory_to_start();
        _exit(203);
    }
    std::abort();
}

// Runs before the constructors of every other object of the program.
__attribute__((constructor(101))) void take_over_terminate() { std::set_terminate(on_terminate); }

}  // namespace

void write_no_memory_to_start() {
    write_text(program_name());
    write_text(": not enough memory to start (run-time error 203)\n");
}

void set_fault_callback(bool (*callback)(int code)) { unit.callback = callback; }

void run_error(int code) {
    if (ends_at_once(code)) throw RunError{code};
    record_math_fault(code);
    if (unit.callback != nullptr && !unit.callback(code)) throw RunError{code};
}

}  // namespace platform
