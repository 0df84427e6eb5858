// The 150 x 150 graph in a real window beside the same work headless: a
// view turn (one step of the view pad) and the redraw, and Animate of the
// wire frame at the frame limit, and a drag that turns the view with live
// pictures, wire and solid. The window cases need a display (run them
// under Xvfb: bench/peers/window_redraw.sh); without one they are skipped.
#include <benchmark/benchmark.h>

#include <string>

#include "../tools/bench_graphs.h"
#include "commands/live_view.h"
#include "commands/view_drag.h"
#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/host.h"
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

// One step of the view pad, then Draw; the picture is shown at the end, as
// when the main loop waits for the next key.
void BM_TurnAndRedraw(benchmark::State& state) {
    const auto screen = static_cast<Screen>(state.range(0));
    if (!open_graph(state, screen, state.range(1) != 0, 0)) return;
    for (auto _ : state) {
        render::mat_multiply_into(render::view.view_step[1], document::graph.view_matrix);
        render::draw_frames(false);
        platform::host_present();
    }
    close_graph();
}
BENCHMARK(BM_TurnAndRedraw)
    ->ArgNames({"window", "solid"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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

}  // namespace
