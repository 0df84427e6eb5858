// The paletted framebuffer that graphics draws into and the host backends
// show or snap: one byte per pixel, two pages, a 16-entry palette.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

struct Framebuffer {
    int width = 640;
    int height = 480;
    std::array<std::vector<std::uint8_t>, 2> pages;  // width * height colour numbers each
    int active_page = 0;                             // the page drawing goes to
    int visual_page = 0;                             // the page shown
    std::array<std::uint32_t, 16> palette_rgb{};     // colour number -> 0xRRGGBB as shown now
    std::uint64_t generation = 0;                    // bumped on every change of the visual page or palette
    bool open = false;                               // graphics are initialised
};

// The process's framebuffer.
Framebuffer& framebuffer();

}  // namespace platform
