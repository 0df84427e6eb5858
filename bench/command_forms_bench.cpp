// The command-line forms in-process, without the process start: --render of
// the whole-job graphs (load, draw, PNG) and --animate of WAVE, beside the
// image writing alone (a PNG, and the GIF of WAVE's frames).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tools/bench_graphs.h"
#include "files/image_export.h"
#include "platform/dos.h"
#include "platform/framebuffer.h"
#include "platform/gif_file.h"
#include "render/frame_loop.h"
#include "platform/host.h"
#include "shell/batch.h"
#include "shell/command_forms.h"

namespace {

// The files are written once, at the first call, into the current folder. Callers in this file
// ignore the returned name and call only for that effect. The WAVE file is made from the global
// document::graph, so wave() has to run just before the write.
const std::string& folder() {
    static const std::string dir = [] {
        for (const examples::BenchGraph& g : examples::BENCH_GRAPHS) examples::write_bench_graph(g, ".");
        examples::detail::wave();
        files::write_graph_file("WAVE.VXF", document::graph);
        return std::string(".");
    }();
    return dir;
}

// The graph files, the host reset and the headless start come before the timed loop. Each
// iteration is then one complete run of the form, and its output file is written anew. A nonzero
// return marks the benchmark as failed, so the time of a broken run is not taken for a result.
void run_form(benchmark::State& state, const std::vector<std::string>& words) {
    folder();
    std::string error;
    platform::host_unit_reset();
    platform::headless_start("", error);
    for (auto _ : state) {
        if (shell::run_command_form(words, "layerplot") != 0) state.SkipWithError("the form failed");
    }
}

void RenderWire150(benchmark::State& state) { run_form(state, {"--render", "MESH150.VXF", "bench_out.png"}); }
void RenderSolid150(benchmark::State& state) { run_form(state, {"--render", "MESH150S.VXF", "bench_out.png"}); }
void AnimateWave(benchmark::State& state) {
    run_form(state, {"--animate", "WAVE.VXF", "bench_out.gif"});
}

// The PNG of a finished picture alone, unscaled and at the window's scale 2.
void PngOfPicture(benchmark::State& state) {
    folder();
    std::string error;
    platform::host_unit_reset();
    platform::headless_start("", error);
    // Starting the batch and drawing happen once, so the loop times only the writing of a picture
    // that is already there.
    shell::start_batch(3, error);
    shell::draw_graph_file("MESH150.VXF", error);
    platform::DosFile out;
    platform::file_open(out, "bench_out.png", platform::FileMode::create, 1);
    for (auto _ : state) {
        // The file stays open across iterations and is cut to nothing before each write, so it
        // does not grow with their number.
        platform::file_truncate(out, 0);
        files::write_screen_png(out, static_cast<int>(state.range(0)), error);
    }
    platform::file_close(out);
}

// The GIF of WAVE's 21 frames alone: the frames drawn once, then written
// by one thread (0) or with the machine's workers (-1).
std::vector<std::vector<std::uint8_t>> wave_frames;

// Called back while the animation runs, this keeps a copy of the page being shown, since later
// frames draw over it. The mask holds the index to 0 or 1: a visual page of 2 would read page 0.
bool capture_frame(bool) {
    const platform::Framebuffer& fb = platform::framebuffer();
    wave_frames.push_back(fb.pages[fb.visual_page & 1]);
    return true;
}

void GifOfAnimation(benchmark::State& state) {
    folder();
    std::string error;
    platform::host_unit_reset();
    platform::headless_start("", error);
    shell::start_batch(3, error);
    // The library may call this function several times, once per argument and again while it
    // settles the iteration count. Without the clear, a second call would hold 42 frames in place
    // of 21.
    wave_frames.clear();
    // The hook must be in place before animate_graph_file runs, or no frames are collected.
    render::set_frame_hook({nullptr, capture_frame, nullptr});
    shell::animate_graph_file("WAVE.VXF", error);
    const platform::Palette16 palette = platform::framebuffer().palette_rgb;
    platform::DosFile out;
    platform::file_open(out, "bench_out.gif", platform::FileMode::create, 1);
    for (auto _ : state) {
        platform::file_truncate(out, 0);
        platform::GifOutput gif;
        platform::gif_create(gif, out, 640, 480, error);
        // A negative argument leaves the worker count as gif_create left it. The override comes
        // before the first frame is added.
        if (state.range(0) >= 0) gif.workers = static_cast<int>(state.range(0));
        for (const auto& frame : wave_frames) platform::gif_add_frame(gif, frame, palette, 3, error);
        platform::gif_close(gif, error);
    }
    platform::file_close(out);
    // One item is one frame: 10 iterations over 21 frames count as 210.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(wave_frames.size()));
}

BENCHMARK(RenderWire150)->Unit(benchmark::kMillisecond);
BENCHMARK(GifOfAnimation)->Arg(0)->Arg(-1)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderSolid150)->Unit(benchmark::kMillisecond);
BENCHMARK(AnimateWave)->Unit(benchmark::kMillisecond);
BENCHMARK(PngOfPicture)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
