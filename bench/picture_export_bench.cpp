// Pictures for print in-process: the solid 150 x 150 graph drawn into the
// picture device, then each writer alone on that one drawing (SVG, PDF, the
// antialiased PNG through cairo), and the whole --render to PDF and SVG.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tools/bench_graphs.h"
#include "files/pdf_picture.h"
#include "files/picture_export.h"
#include "files/svg_picture.h"
#include "platform/cairo_picture.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/picture_device.h"
#include "shell/batch.h"
#include "shell/command_forms.h"

namespace {

// The static makes the files once per process, at the first call, in the current folder; later
// calls cost next to nothing.
void write_graphs() {
    static const bool written = [] {
        for (const examples::BenchGraph& g : examples::BENCH_GRAPHS) examples::write_bench_graph(g, ".");
        return true;
    }();
    (void)written;
}

// Common preparation, called before the timed loops: the graph files must exist and the host must
// be reset before the headless start.
void start() {
    write_graphs();
    std::string error;
    platform::host_unit_reset();
    platform::headless_start("", error);
}

// The solid picture as the device keeps it.
platform::PictureRecording solid_picture(files::PictureFormat format) {
    // The drawing runs once for the given format, and closing the device hands back the recording
    // by value. The writers can then go over the same shapes repeatedly without drawing again.
    start();
    std::string error;
    shell::start_batch(3, error);
    files::PictureOptions options;
    options.format = format;
    shell::draw_graph_picture("MESH150S.VXF", options, error);
    return platform::picture_device_close();
}

void DrawIntoDevice(benchmark::State& state) {
    start();
    std::string error;
    shell::start_batch(3, error);
    files::PictureOptions options;
    options.format = files::PictureFormat::Pdf;
    for (auto _ : state) {
        shell::draw_graph_picture("MESH150S.VXF", options, error);
        // The count is read before cancel_picture, while the drawing is still held. It is a plain
        // value and not a rate, so the report shows the number of shapes from the last pass.
        state.counters["shapes"] = static_cast<double>(platform::picture_recording().shapes.size());
        // Ends the pass without calling a writer, so the figure is for loading and drawing alone.
        files::cancel_picture();
    }
}

void SvgOfSolid(benchmark::State& state) {
    const platform::PictureRecording picture = solid_picture(files::PictureFormat::Svg);
    // The ink is worked out from the recorded palette once, outside the timing. The PDF benchmark
    // passes true for the second argument where this one and the PNG pass false.
    const platform::PictureInk ink = files::picture_ink(picture.palette, false);
    // The document is built in memory and dropped. PngOfSolid writes to a file, so its time
    // includes that output as well.
    for (auto _ : state) benchmark::DoNotOptimize(files::svg_document(picture, ink));
}

void PdfOfSolid(benchmark::State& state) {
    const platform::PictureRecording picture = solid_picture(files::PictureFormat::Pdf);
    const platform::PictureInk ink = files::picture_ink(picture.palette, true);
    for (auto _ : state) benchmark::DoNotOptimize(files::pdf_document(picture, ink));
}

void PngOfSolid(benchmark::State& state) {
    const platform::PictureRecording picture = solid_picture(files::PictureFormat::Png);
    const platform::PictureInk ink = files::picture_ink(picture.palette, false);
    platform::DosFile out;
    platform::file_open(out, "bench_out.png", platform::FileMode::create, 1);
    std::string error;
    for (auto _ : state) {
        // Emptied before each write, so that the single open file does not grow from pass to pass.
        platform::file_truncate(out, 0);
        if (!platform::write_cairo_png(out, picture, ink, error)) state.SkipWithError(error.c_str());
    }
    platform::file_close(out);
}

// Times the whole job in each iteration, from the command words to the finished file; only start()
// is left out.
void render(benchmark::State& state, const std::vector<std::string>& words) {
    start();
    for (auto _ : state)
        if (shell::run_command_form(words, "layerplot") != 0) state.SkipWithError("the form failed");
}

// This and RenderSolidSvg pass the same words except for the ending of the output name, which is
// what selects the format.
void RenderSolidPdf(benchmark::State& state) { render(state, {"--render", "MESH150S.VXF", "bench_out.pdf"}); }
void RenderSolidSvg(benchmark::State& state) { render(state, {"--render", "MESH150S.VXF", "bench_out.svg"}); }

BENCHMARK(DrawIntoDevice)->Unit(benchmark::kMillisecond);
BENCHMARK(SvgOfSolid)->Unit(benchmark::kMillisecond);
BENCHMARK(PdfOfSolid)->Unit(benchmark::kMillisecond);
BENCHMARK(PngOfSolid)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderSolidPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderSolidSvg)->Unit(benchmark::kMillisecond);

}  // namespace
