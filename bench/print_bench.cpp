// Printing a 640 x 480 screen on each printer, into a printer device that
// takes everything, beside a bare loop over getpixel across the same screen:
// what the drivers add to reading the pixels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

#include "commands/print_command.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/printer.h"
#include "ui/pointer.h"
#include "ui/screen_metrics.h"

namespace {

void no_end() {}

// A VGA screen with about half its pixels set, on the headless backend,
// printing to /dev/null.
void open_print_screen() {
    setenv("LAYERPLOT_PRINTER", "/dev/null", 1);
    platform::printer_unit_reset();
    std::string error;
    platform::headless_start("", error);
    platform::set_script_end_handler(no_end);
    int driver = platform::VGA, mode = platform::VGAHi;
    platform::initgraph(driver, mode, "");
    ui::reset_screen_metrics();
    ui::screen.display_class = ui::CLASS_VGA;
    ui::reset_pointer_state();
    std::minstd_rand random(14);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (random() % 2) platform::putpixel(x, y, static_cast<int>(random() % 16));
}

void BM_GetpixelOverTheScreen(benchmark::State& state) {
    open_print_screen();
    for (auto _ : state) {
        int set = 0;
        for (int x = 639; x >= 0; --x)
            for (int y = 0; y < 480; ++y) set += platform::getpixel(x, y) != 0;
        benchmark::DoNotOptimize(set);
    }
}
BENCHMARK(BM_GetpixelOverTheScreen)->Unit(benchmark::kMillisecond);

void BM_PrintLaser(benchmark::State& state) {
    open_print_screen();
    for (auto _ : state) commands::print_laser();
}
BENCHMARK(BM_PrintLaser)->Unit(benchmark::kMillisecond);

void BM_PrintDotMatrix(benchmark::State& state) {
    open_print_screen();
    for (auto _ : state) commands::print_dot_matrix();
}
BENCHMARK(BM_PrintDotMatrix)->Unit(benchmark::kMillisecond);

}  // namespace
