// The floor of the whole job: a bare native program that evaluates
// sin(x*y) + x^2 on 150 x 150 points in long double, turns and projects
// them, draws the four lines of every cell into a 640 x 480 screen of
// colour numbers and writes it as the same 4-bit palette PNG as layerplot's
// snapshots. Nothing else: no program around it.
//   g++ -O2 native_floor.cpp -lpng -o native_floor && ./native_floor OUT.png
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int W = 640, H = 480, N = 150;
std::vector<unsigned char> screen(W * H, 3);

void line(int x0, int y0, int x1, int y1) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    for (int err = dx + dy;;) {
        if (x0 >= 0 && x0 < W && y0 >= 0 && y0 < H) screen[y0 * W + x0] = 15;
        if (x0 == x1 && y0 == y1) return;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

struct Point {
    int x, y;
};

bool write_png(const char* path) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, W, H, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_color palette[16] = {};
    palette[3] = {0, 170, 170};
    palette[15] = {255, 255, 255};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    std::vector<png_byte> row(W / 2);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; x += 2) row[x / 2] = static_cast<png_byte>(screen[y * W + x] << 4 | screen[y * W + x + 1]);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The view of the bench graphs: 37 degrees about the vertical, tipped back 53.
    const long double c1 = 0.8L, s1 = 0.6L, c2 = 0.6L, s2 = 0.8L, scale = 60 * 0.6L;
    std::vector<Point> below(N), row(N);
    for (int j = 0; j < N; ++j) {
        for (int i = 0; i < N; ++i) {
            const long double x = -2 + 4.0L * i / (N - 1), y = -2 + 4.0L * j / (N - 1);
            const long double z = std::sin(x * y) + x * x;
            const long double u = c1 * x - s1 * y, v = s1 * x + c1 * y;
            const long double sy = c2 * v - s2 * z;
            row[i] = {static_cast<int>(320 + scale * u), static_cast<int>(240 + scale * sy)};
            if (i > 0 && j > 0) {
                line(row[i - 1].x, row[i - 1].y, row[i].x, row[i].y);
                line(row[i - 1].x, row[i - 1].y, below[i - 1].x, below[i - 1].y);
                line(below[i - 1].x, below[i - 1].y, below[i].x, below[i].y);
                line(below[i].x, below[i].y, row[i].x, row[i].y);
            }
        }
        std::swap(row, below);
    }
    return argc > 1 && write_png(argv[1]) ? 0 : 1;
}
