// Set-up shared by the tests of the interactive rendering units: graphics
// open in VGA on the headless host with the pointer present, a patterned
// screen, and the screen compared as a whole.
#pragma once

#include <cstdint>
#include <vector>

#include "document/graph_document.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "render/view.h"
#include "ui/pointer.h"

namespace render_test {

inline void open_screen(int driver = platform::VGA, int mode = platform::VGAHi) {
    platform::reset_graphics();
    platform::initgraph(driver, mode, "");
    render::view_reset();
    ui::reset_pointer_state();
    ui::init_pointer();
}

// Something on every pixel, so that anything drawn and not put back shows.
inline void pattern_screen() {
    platform::Framebuffer& fb = platform::framebuffer();
    auto& page = fb.pages[fb.active_page];
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
    ++fb.generation;
}

inline std::vector<std::uint8_t> screen_now() {
    const platform::Framebuffer& fb = platform::framebuffer();
    return fb.pages[fb.active_page];
}

// Reads the keys left in the script until it is used up (which ends the run).
[[noreturn]] inline void drain_keys() {
    for (;;) {
        std::uint8_t ch = 0;
        std::uint16_t scan = 0;
        ui::read_key(ch, scan);
    }
}

}  // namespace render_test
