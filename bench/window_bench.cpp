// The 150 x 150 graph in a real window beside the same work headless: a
// view turn (one step of the view pad) and the redraw, and Animate of the
// wire frame at the frame limit, and a drag that turns the view with live
// pictures, wire and solid. The window cases need a display (run them
// under Xvfb: bench/peers/window_redraw.sh); without one they are skipped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "../tools/bench_graphs.h"
#include "commands/live_view.h"
#include "commands/view_drag.h"
#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/window_picture.h"
#include "render/frame_loop.h"
#include "render/view.h"
#include "render/view_step.h"
#include "ui/pointer.h"

namespace {

enum class Screen { headless, window };

// Opens the screen the way the program does, with the bench graph in the
// document; false (with the reason in the state) when no window opens.
bool open_graph(benchmark::State& state, Screen screen, bool solid, int frames) {
    std::string error;
    platform::host_unit_reset();
    if (screen == Screen::headless) {
        platform::headless_start("", error);
    } else if (!platform::host_start(error) || platform::host_backend() != platform::BackendKind::sdl) {
        state.SkipWithError("the window cases run without LAYERPLOT_BACKEND");
        return false;
    }
    platform::reset_graphics();
    int driver = platform::VGA, mode = platform::VGAHi;
    platform::initgraph(driver, mode, "");
    if (platform::graphresult() != platform::grOk) {
        state.SkipWithError("no window: run under Xvfb (bench/peers/window_redraw.sh)");
        return false;
    }
    ui::init_pointer();
    render::view_unit_reset();
    examples::build_bench_graph(examples::BENCH_GRAPHS[solid ? 1 : frames > 0 ? 2 : 0]);
    document::graph.frame_count = static_cast<std::int16_t>(frames);
    document::graph.t_stop = 1;
    render::projection_setup();
    render::frame_loop_reset();
    return true;
}

void close_graph() {
    platform::closegraph();
    platform::host_unit_reset();
}

// The host shows the open screen on the other backend from now on; the
// graphics and the document stay as they are.
void use_screen(Screen screen) {
    std::string error;
    platform::host_unit_reset();
    if (screen == Screen::headless) platform::headless_start("", error);
    else platform::host_start(error);
}

// One step of the view pad, then Draw; the picture is shown at the end, as
// when the main loop waits for the next key. Seconds it took.
double turn_and_redraw() {
    const auto start = std::chrono::steady_clock::now();
    render::mat_multiply_into(render::view.view_step[1], document::graph.view_matrix);
    render::draw_frames(false);
    platform::host_present();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A turn and redraw headless and one in the window in each iteration (in
// turn which goes first), so that both meet the machine in the same state
// however its load drifts; the counters give each one's milliseconds and
// the window's time over headless.
void BM_TurnAndRedraw(benchmark::State& state) {
    if (!open_graph(state, Screen::window, state.range(0) != 0, 0)) return;
    double window_s = 0, headless_s = 0;
    bool window_first = false;
    for (auto _ : state) {
        window_first = !window_first;
        use_screen(window_first ? Screen::window : Screen::headless);
        const double first = turn_and_redraw();
        use_screen(window_first ? Screen::headless : Screen::window);
        const double second = turn_and_redraw();
        window_s += window_first ? first : second;
        headless_s += window_first ? second : first;
        state.SetIterationTime(first + second);
    }
    use_screen(Screen::window);
    state.counters["window_ms"] = benchmark::Counter(1000 * window_s, benchmark::Counter::kAvgIterations);
    state.counters["headless_ms"] = benchmark::Counter(1000 * headless_s, benchmark::Counter::kAvgIterations);
    state.counters["window_over_headless"] = headless_s > 0 ? window_s / headless_s : 0;
    close_graph();
}
BENCHMARK(BM_TurnAndRedraw)->ArgName("solid")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime();

// Animate of 30 frames of the moving wire frame at the frame limit; the
// items a second are the frames shown a second (headless paces them in
// virtual time, so there it is the drawing's own rate).
void BM_AnimateWire(benchmark::State& state) {
    const auto screen = static_cast<Screen>(state.range(0));
    if (!open_graph(state, screen, false, 30)) return;
    std::int64_t frames = 0;
    for (auto _ : state) {
        render::draw_frames(true);
        frames += render::frame_loop.frames_drawn;
    }
    state.SetItemsProcessed(frames);
    close_graph();
}
BENCHMARK(BM_AnimateWire)->ArgName("window")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A drag over the picture: 30 pointer motions of 4 pixels, each turning the
// view and drawing one live picture (the solid graph's wire preview,
// thinned when the graph is slower than a frame), then the full picture when
// the button comes up. The items a second are the frames a second of the drag.
void BM_DragTurn(benchmark::State& state) {
    const auto screen = static_cast<Screen>(state.range(0));
    if (!open_graph(state, screen, state.range(1) != 0, 0)) return;
    constexpr int MOTIONS = 30;
    const commands::LiveTarget target = {nullptr, false};
    commands::live_view_reset();
    std::int64_t frames = 0;
    for (auto _ : state) {
        commands::live_view_begin();
        for (int k = 0; k < MOTIONS; ++k) {
            commands::turn_by_drag(4, k % 2);
            commands::live_view_changed(target);
        }
        commands::live_view_finish(target);
        frames += MOTIONS;
    }
    state.SetItemsProcessed(frames);
    state.counters["thin"] = commands::live_view.mesh_thin;
    close_graph();
}
BENCHMARK(BM_DragTurn)
    ->ArgNames({"window", "solid"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What showing a picture costs the program itself, without the window
// system: 290 of the 480 rows changed (as a redraw of the graph changes
// them) found, composed and scaled into window pixels in memory, at a
// whole factor of 1 and 2.
void BM_WindowPictureUpdate(benchmark::State& state) {
    const int factor = static_cast<int>(state.range(0));
    std::string error;
    platform::host_unit_reset();
    platform::headless_start("", error);
    platform::reset_graphics();
    int driver = platform::VGA, mode = platform::VGAHi;
    platform::initgraph(driver, mode, "");
    platform::WindowPixels window;
    window.width = 640 * factor;
    window.height = 480 * factor;
    window.pitch = window.width * 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(window.pitch) * window.height);
    window.pixels = pixels.data();
    const platform::WindowRect picture{0, 0, window.width, window.height};
    platform::WindowPicture shown;
    int colour = 0;
    for (auto _ : state) {
        state.PauseTiming();
        colour = colour % 15 + 1;
        platform::setfillstyle(platform::SOLID_FILL, colour);
        platform::bar(0, 100, 639, 389);
        state.ResumeTiming();
        benchmark::DoNotOptimize(platform::window_picture_update(shown, window, picture));
    }
    state.SetItemsProcessed(state.iterations());
    platform::closegraph();
    platform::host_unit_reset();
}
BENCHMARK(BM_WindowPictureUpdate)->ArgName("factor")->DenseRange(1, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
