// Writing the screen as a PNG: the 4-bit palette file that snapshots are,
// beside the 24-bit RGB file of the same pixels, for the SOLID example's
// picture.
#include <benchmark/benchmark.h>

#include <string>

#include "document/graph_document.h"
#include "files/graph_file.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/snapshot.h"
#include "render/frame_loop.h"
#include "render/view.h"

namespace {

// On Linux this folder is held in memory, so the speed of a disk stays out of the times. Both
// cases overwrite the same file.
const std::string OUT = "/dev/shm/layerplot_snapshot_bench.png";

void draw_solid_example() {
    std::string error;
    platform::host_unit_reset();
    platform::headless_start("", error);
    platform::reset_graphics();
    int driver = platform::VGA, mode = platform::VGAHi;
    platform::initgraph(driver, mode, "");
    document::reset_graph();
    render::view_unit_reset();
    render::view_reset();
    render::projection_setup();
    render::frame_loop_reset();
    // Must follow reset_graph, which would discard the loaded graph. 639 and 479 are the last
    // column and row of the 640 x 480 screen.
    files::read_graph_file(LAYERPLOT_SOURCE_DIR "/examples/SOLID.VXF", document::graph, 639, 479);
    render::refresh_view_working();
    // One frame is drawn here so the screen holds the picture before any file is written.
    render::draw_frames(false);
}

void BM_SnapshotPalette(benchmark::State& state) {
    draw_solid_example();
    std::string error;
    for (auto _ : state) platform::write_snapshot_png(OUT, error);
}
BENCHMARK(BM_SnapshotPalette)->Unit(benchmark::kMillisecond);

void BM_SnapshotRgb(benchmark::State& state) {
    draw_solid_example();
    const platform::Framebuffer& fb = platform::framebuffer();
    std::string error;
    // visual_page_rgb is called in every iteration, so getting the RGB pixels counts in the time
    // along with writing them.
    for (auto _ : state) platform::write_png_rgb(OUT, fb.width, fb.height, platform::visual_page_rgb(), error);
}
BENCHMARK(BM_SnapshotRgb)->Unit(benchmark::kMillisecond);

}  // namespace
