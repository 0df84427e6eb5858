// The SDL2 backend: a resizable window showing the visual page.
#include <SDL.h>

#include "platform/host_backend.h"

namespace platform {

namespace {

struct SdlBackend final : HostBackend {
    bool open_display(int, int, std::string& error) override {
        error = "no window yet";
        return false;
    }
    void close_display() override {}
    void poll(bool) override {}
    void present() override {}
    std::uint64_t now_ms() override { return SDL_GetTicks64(); }
    void sleep_ms(int ms) override { SDL_Delay(static_cast<Uint32>(ms)); }
    void tone(int) override {}
};

SdlBackend sdl;

}  // namespace

HostBackend& sdl_backend() { return sdl; }

}  // namespace platform
