// Signal handlers: the termination request is only a flag, so a save or a
// drawing in progress finishes before the exit path runs; a fatal signal
// writes its one line with write(2) and leaves through _exit.
#include "platform/signals.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

#include "platform/host.h"

namespace platform {
namespace {

// Taken with one exchange: a request that came between reading the flag
// and clearing it would otherwise be lost, and the run would go on.
std::atomic<int> termination_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

void on_termination(int sig) { termination_signal.store(sig); }

const char* fatal_name(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGILL: return "SIGILL";
        case SIGFPE: return "SIGFPE";
        default: return "SIGABRT";
    }
}

void on_fatal(int sig) {
    const char* name = fatal_name(sig);
    const char* program = program_name();
    const char* lead = ": fatal signal ";
    ssize_t ignored = write(STDERR_FILENO, program, std::strlen(program));
    ignored = write(STDERR_FILENO, lead, std::strlen(lead));
    ignored = write(STDERR_FILENO, name, std::strlen(name));
    ignored = write(STDERR_FILENO, "\n", 1);
    (void)ignored;
    _exit(128 + sig);
}

void handle(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

}  // namespace

void install_signal_handlers() {
    handle(SIGINT, on_termination);
    handle(SIGTERM, on_termination);
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) handle(sig, on_fatal);
}

int take_termination_request() { return termination_signal.exchange(0); }

}  // namespace platform
