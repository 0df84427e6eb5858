// Speed of the graphics library's hot paths: the lines and the filled cells
// of a 150 x 150 mesh and a full-screen getimage/putimage pair, each beside the least the same
// work can cost (a bare Bresenham loop, a bare pack and unpack of the page).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/host.h"

namespace {

constexpr int MESH = 150;
constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

struct Segment {
    int x1, y1, x2, y2;
};

// A surface-like mesh seen at an angle, point j * MESH + i in row j.
void mesh_points(std::vector<int>& xs, std::vector<int>& ys) {
    xs.assign(MESH * MESH, 0);
    ys.assign(MESH * MESH, 0);
    for (int j = 0; j < MESH; ++j)
        for (int i = 0; i < MESH; ++i) {
            double u = i / (MESH - 1.0) - 0.5, v = j / (MESH - 1.0) - 0.5;
            double z = 0.15 * std::sin(9 * u) * std::cos(7 * v);
            xs[j * MESH + i] = static_cast<int>(320 + 520 * (u * 0.9 + v * 0.3));
            ys[j * MESH + i] = static_cast<int>(240 + 380 * (v * 0.7 - u * 0.2 - z));
        }
}

// The mesh's lines: short lines of a few pixels in all directions, all on
// the screen, as a drawn surface gives.
std::vector<Segment> mesh_segments() {
    std::vector<int> xs, ys;
    mesh_points(xs, ys);
    std::vector<Segment> segments;
    for (int j = 0; j < MESH; ++j)
        for (int i = 0; i + 1 < MESH; ++i) {
            int a = j * MESH + i, b = i * MESH + j;
            segments.push_back({xs[a], ys[a], xs[a + 1], ys[a + 1]});
            segments.push_back({xs[b], ys[b], xs[b + MESH], ys[b + MESH]});
        }
    return segments;
}

void open_vga() {
    std::string error;
    platform::headless_start("", error);
    platform::reset_graphics();
    int driver = platform::VGA, mode = platform::VGAHi;
    platform::initgraph(driver, mode, "");
}

// The textbook integer Bresenham loop, end points included, no clipping.
void bare_line(std::uint8_t* pixels, int x1, int y1, int x2, int y2, std::uint8_t colour) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        pixels[y1 * WIDTH + x1] = colour;
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void BM_MeshLines_Bare(benchmark::State& state) {
    const std::vector<Segment> segments = mesh_segments();
    std::vector<std::uint8_t> pixels(WIDTH * HEIGHT);
    std::uint8_t colour = 1;
    for (auto _ : state) {
        for (const Segment& s : segments) bare_line(pixels.data(), s.x1, s.y1, s.x2, s.y2, colour);
        colour = static_cast<std::uint8_t>(colour % 15 + 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segments.size()));
}
BENCHMARK(BM_MeshLines_Bare);

void BM_MeshLines_Library(benchmark::State& state) {
    const std::vector<Segment> segments = mesh_segments();
    open_vga();
    int colour = 1;
    for (auto _ : state) {
        platform::setcolor(colour);
        for (const Segment& s : segments) platform::line(s.x1, s.y1, s.x2, s.y2);
        colour = colour % 15 + 1;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segments.size()));
    platform::reset_graphics();
}
BENCHMARK(BM_MeshLines_Library);

// Through a clipping viewport that cuts the mesh: the clipped-walk path.
void BM_MeshLines_LibraryClipped(benchmark::State& state) {
    const std::vector<Segment> segments = mesh_segments();
    open_vga();
    platform::setviewport(100, 100, 539, 379, true);
    for (auto _ : state) {
        for (const Segment& s : segments) platform::line(s.x1 - 100, s.y1 - 100, s.x2 - 100, s.y2 - 100);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segments.size()));
    platform::reset_graphics();
}
BENCHMARK(BM_MeshLines_LibraryClipped);

// The cells of the same mesh filled and outlined one by one, as a solid
// picture paints them: closed quadrilaterals of a few pixels each.
void BM_MeshCells_Fillpoly(benchmark::State& state) {
    std::vector<int> xs, ys;
    mesh_points(xs, ys);
    std::vector<std::array<platform::PointType, 5>> cells;
    for (int j = 1; j < MESH; ++j)
        for (int i = 1; i < MESH; ++i) {
            auto at = [&](int col, int row) { return platform::PointType{xs[row * MESH + col], ys[row * MESH + col]}; };
            cells.push_back({at(i - 1, j), at(i, j), at(i, j - 1), at(i - 1, j - 1), at(i - 1, j)});
        }
    open_vga();
    int colour = 1;
    for (auto _ : state) {
        for (const auto& cell : cells) {
            platform::setfillstyle(platform::SOLID_FILL, colour);
            platform::setcolor(15);
            platform::fillpoly(5, cell.data());
        }
        colour = colour % 14 + 1;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cells.size()));
    platform::reset_graphics();
}
BENCHMARK(BM_MeshCells_Fillpoly);

// Packing the page into four bits a pixel and back, written plainly.
void BM_ScreenImage_Bare(benchmark::State& state) {
    std::vector<std::uint8_t> page(WIDTH * HEIGHT), packed(WIDTH * HEIGHT / 2);
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>((i * 7) & 15);
    for (auto _ : state) {
        for (std::size_t i = 0; i < packed.size(); ++i)
            packed[i] = static_cast<std::uint8_t>(page[2 * i] << 4 | page[2 * i + 1]);
        benchmark::ClobberMemory();
        for (std::size_t i = 0; i < packed.size(); ++i) {
            page[2 * i] = packed[i] >> 4;
            page[2 * i + 1] = packed[i] & 15;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScreenImage_Bare);

void BM_ScreenImage_Library(benchmark::State& state) {
    open_vga();
    for (int i = 0; i < 200; ++i) platform::line(i * 3, 0, 639 - i, 479);
    std::vector<std::uint8_t> block(platform::imagesize(0, 0, 639, 479));
    for (auto _ : state) {
        platform::getimage(0, 0, 639, 479, block.data());
        benchmark::ClobberMemory();
        platform::putimage(0, 0, block.data(), platform::COPY_PUT);
        benchmark::ClobberMemory();
    }
    platform::reset_graphics();
}
BENCHMARK(BM_ScreenImage_Library);

}  // namespace
