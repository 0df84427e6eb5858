// The small interface between the host and its backends (SDL2 window,
// the browser page's canvas, headless script). Only the platform's host files include it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

namespace platform {

struct HostBackend {
    virtual ~HostBackend() = default;
    virtual bool open_display(int width_px, int height_px, std::string& error) = 0;
    virtual void close_display() = 0;
    // Takes in input; waiting: the program blocks until input arrives.
    virtual void poll(bool waiting) = 0;
    // The program waits for the user and is about to poll; the window has
    // nothing to do here, its polls take in the input.
    virtual void await_input() {}
    virtual void present() = 0;
    // What the window shows now, cursor included; false without a window.
    virtual bool shown_picture(int& width, int& height, std::vector<std::uint32_t>& rgb) = 0;
    virtual std::uint64_t now_ms() = 0;
    virtual void sleep_ms(int ms) = 0;
    // Square wave of hz, 0 for silence.
    virtual void tone(int hz) = 0;
    // The host's own pointer follows a position the program set.
    virtual void warp(int x_px, int y_px) = 0;
    // Pictures put on the screen since start; none without a window.
    virtual std::uint64_t pictures_shown() { return 0; }
    // A file was closed or renamed into place as path (the page stores its folder).
    virtual void files_changed(const std::string&) {}
};

HostBackend& sdl_backend();
// The browser build's window: the page's canvas (host_web.cpp).
HostBackend& web_backend();

// Host services the backends and the sound unit call.
void host_tone(int hz);
void end_of_script();
void request_close();
void host_warp_pointer(int x_px, int y_px);
bool host_is_busy();
bool host_holds_pictures();
// The page's "download graph" (browser build): the current graph written to
// path through the shell's writer; false without one or when it fails.
bool write_graph_for_page(const std::string& path, std::string& name);

// The headless backend, starting over with a script; nullptr (with the
// reason) when a script line is not understood.
HostBackend* headless_backend(const std::string& script_text, std::string& error);

}  // namespace platform
