// The menu bar's show and hide (the image kept under it and put back), the
// line editor taking a long text, and a whole run from start to Quit, all on
// the headless backend.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "shell/menu_bar.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "ui/line_editor.h"
#include "ui/screen_metrics.h"

namespace {

void no_end() {}

void open_headless_screen() {
    std::string error;
    platform::headless_start("", error);
    platform::set_script_end_handler(no_end);
    int driver = platform::VGA, mode = platform::VGAHi;
    platform::initgraph(driver, mode, "");
    ui::reset_screen_metrics();
    ui::screen.display_class = ui::CLASS_VGA;
}

void BM_MenuShowAndHide(benchmark::State& state) {
    open_headless_screen();
    shell::reset_startup_state();
    shell::reset_menu_state();
    shell::menu_layout();
    shell::menu.menu_shown = false;
    for (auto _ : state) {
        shell::toggle_menu();  // shown: image kept, bar drawn
        shell::toggle_menu();  // hidden: image put back
    }
}
BENCHMARK(BM_MenuShowAndHide);

void BM_EditLineTypingTwelveCharacters(benchmark::State& state) {
    open_headless_screen();
    ui::reset_line_editor();
    for (auto _ : state) {
        for (int k = 0; k < 12; ++k) platform::push_key({static_cast<std::uint8_t>('a' + k % 26), 0});
        platform::push_key({13, 28});
        std::string text;
        std::uint16_t scan = 0;
        std::uint8_t key = 0;
        bool clicked = false;
        ui::show_field(100, 100, 400, text, 1, false);
        ui::edit_line(text, scan, key, clicked, 1, false);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_EditLineTypingTwelveCharacters);

void BM_StartToQuit(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        platform::headless_start("key q\nkey y\n", error);
        platform::set_script_end_handler(no_end);
        platform::reset_graphics();
        benchmark::DoNotOptimize(shell::run_program({}));
    }
}
BENCHMARK(BM_StartToQuit);

}  // namespace
