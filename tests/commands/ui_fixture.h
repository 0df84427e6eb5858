// Set-up shared by the tests of the interactive rendering units: graphics
// open in VGA on the headless host with the pointer present, a patterned
// screen, and the screen compared as a whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/graph_document.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "render/view.h"
#include "shell/menu_bar.h"
#include "shell/program.h"
#include "support/headless_run.h"
#include "support/open_screen.h"
#include "ui/pointer.h"

namespace render_test {

inline void open_screen(int driver = platform::VGA, int mode = platform::VGAHi) {
    test_support::open_screen(driver, mode);
    render::view_reset();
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

// The whole program from start-up under the script; what the screen shows
// when the script is used up.
inline std::vector<std::uint8_t> run_program(const std::string& script) {
    test_support::run_headless(script, [] { shell::run_program({}); });
    return test_support::visual_page();
}

// True when the two screens (640 x 480) agree outside the menu bar, with
// the second moved by (dx, dy) against the first over the rectangle given.
inline bool same_outside_menu(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int dx = 0,
                              int dy = 0, int x1 = 0, int y1 = 0, int x2 = 639, int y2 = 479) {
    const shell::MenuState& m = shell::menu;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            int bx = x + dx, by = y + dy;
            bool in_menu = bx >= m.left - 1 && bx <= m.left + m.width + 1 && by >= m.top && by <= m.top + m.height;
            if (in_menu || bx < 0 || by < 0 || bx > 639 || by > 479) continue;
            if (a[static_cast<std::size_t>(y) * 640 + x] != b[static_cast<std::size_t>(by) * 640 + bx]) return false;
        }
    return true;
}

}  // namespace render_test
