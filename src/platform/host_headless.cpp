// The headless backend: no window, input from a script, virtual time.
#include "platform/host_backend.h"

namespace platform {

namespace {

struct HeadlessBackend final : HostBackend {
    std::uint64_t clock = 0;
    bool open_display(int, int, std::string&) override { return true; }
    void close_display() override {}
    void poll(bool) override {}
    void present() override {}
    std::uint64_t now_ms() override { return clock; }
    void sleep_ms(int ms) override { clock += static_cast<std::uint64_t>(ms); }
    void tone(int) override {}
};

HeadlessBackend headless;

}  // namespace

HostBackend& headless_backend(const std::string&) {
    headless = HeadlessBackend{};
    return headless;
}

}  // namespace platform
