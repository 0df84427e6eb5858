// Speed of the animation file: recording 60 whole VGA frames to disk and
// reading them back onto the screen, beside bare getimage and putimage loops
// over the same frames (the least the same screen work can cost).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "document/graph_document.h"
#include "files/animation_file.h"
#include "platform/dos.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/host.h"

namespace {

// Each pass of the four benchmarks handles this many frames. frames_per_second builds its rate
// from it, so a loop over a different number would report a wrong speed.
constexpr int FRAMES = 60;

struct Bench {
    std::vector<std::vector<std::uint8_t>> frames;
    std::string start_dir;
    std::filesystem::path dir;
};

// A screen, a folder of its own and 60 frames of moving circles and lines.
Bench& bench() {
    // The lambda runs once, at the first call, so the benchmarks share one set of frames. It also
    // opens the graphics screen, which show relies on: bench() has to be called before the first
    // frame is shown.
    static Bench b = [] {
        Bench made;
        std::string error;
        platform::headless_start("", error);
        platform::reset_graphics();
        int driver = platform::VGA, mode = platform::VGAHi;
        platform::initgraph(driver, mode, "");
        made.start_dir = platform::current_directory();
        made.dir = std::filesystem::temp_directory_path() / "layerplot_animation_bench";
        std::filesystem::create_directories(made.dir);
        for (int f = 0; f < FRAMES; ++f) {
            platform::cleardevice();
            for (int k = 0; k < 12; ++k) {
                // The remainder keeps the colour in 1..15 and never gives 0: k = 0 has colour 15
                // in frame 14 and colour 1 again in frame 15.
                platform::setcolor(1 + (k + f) % 15);
                // The centre moves 4 pixels a frame, from x = 200 in frame 0 to x = 436 in frame
                // 59, with radii from 20 to 207.
                platform::circle(320 + 4 * f - 120, 240, 20 + 17 * k);
                platform::line(0, 40 * k, 639, 479 - 40 * k + f);
            }
            // The page is copied, because the next cleardevice wipes it.
            made.frames.push_back(platform::framebuffer().pages[0]);
        }
        document::graph.frame_area = {0, 0, 639, 479};
        return made;
    }();
    return b;
}

void show(const std::vector<std::uint8_t>& frame) {
    platform::Framebuffer& fb = platform::framebuffer();
    // The length comes from the frame, so the active page must be at least as large. The frames
    // were taken from this same framebuffer.
    std::memcpy(fb.pages[fb.active_page].data(), frame.data(), frame.size());
    // The copy goes past the drawing calls, so the change count is moved on by hand.
    ++fb.generation;
}

void frames_per_second(benchmark::State& state) {
    // The library multiplies the value by the iterations and divides by the time: 10 iterations in
    // 2 seconds give 60 * 10 / 2 = 300 frames/s.
    state.counters["frames/s"] = benchmark::Counter(FRAMES, benchmark::Counter::kIsIterationInvariantRate);
}

void record_all(Bench& b) {
    files::open_animation();
    for (const auto& frame : b.frames) {
        // store_frame takes no argument, so the frame has to be on the screen before the call.
        show(frame);
        files::store_frame();
    }
    files::close_animation();
}

void BM_RecordAnimation(benchmark::State& state) {
    Bench& b = bench();
    // open_animation is given no path, so the current folder decides where the file goes. The
    // starting folder is restored after the loop.
    platform::change_directory(b.dir.string());
    for (auto _ : state) record_all(b);
    platform::change_directory(b.start_dir);
    frames_per_second(state);
}
BENCHMARK(BM_RecordAnimation)->Unit(benchmark::kMillisecond);

void BM_PlayAnimation(benchmark::State& state) {
    Bench& b = bench();
    platform::change_directory(b.dir.string());
    // Recorded once outside the timing, so playback has a file even when this benchmark is run
    // alone.
    record_all(b);
    for (auto _ : state) {
        platform::DosFile file;
        platform::file_open(file, files::animation_file_name(), platform::FileMode::read, 1);
        files::ChunkHeader last;
        // The condition does the work and the body stays empty. A result other than Shown ends the
        // pass.
        while (files::show_next_frame(file, last) == files::FrameRead::Shown) {
        }
        platform::file_close(file);
    }
    platform::change_directory(b.start_dir);
    std::filesystem::remove_all(b.dir / files::animation_file_name());
    frames_per_second(state);
}
BENCHMARK(BM_PlayAnimation)->Unit(benchmark::kMillisecond);

// The screen work of recording alone: one getimage of each frame, no file.
void BM_BareGetImage(benchmark::State& state) {
    Bench& b = bench();
    std::vector<std::uint8_t> image(platform::imagesize(0, 0, 639, 479));
    for (auto _ : state) {
        for (const auto& frame : b.frames) {
            // The copy made by show is timed here because record_all pays for it too, which keeps
            // the two figures comparable.
            show(frame);
            platform::getimage(0, 0, 639, 479, image.data());
        }
        benchmark::DoNotOptimize(image.data());
    }
    frames_per_second(state);
}
BENCHMARK(BM_BareGetImage)->Unit(benchmark::kMillisecond);

// The screen work of playback alone: one putimage of each frame's image.
void BM_BarePutImage(benchmark::State& state) {
    Bench& b = bench();
    std::vector<std::vector<std::uint8_t>> images;
    for (const auto& frame : b.frames) {
        // The images are made before the timed loop, which leaves putimage alone inside it.
        show(frame);
        images.emplace_back(platform::imagesize(0, 0, 639, 479));
        platform::getimage(0, 0, 639, 479, images.back().data());
    }
    for (auto _ : state)
        for (const auto& image : images) platform::putimage(0, 0, image.data(), platform::COPY_PUT);
    frames_per_second(state);
}
BENCHMARK(BM_BarePutImage)->Unit(benchmark::kMillisecond);

}  // namespace
