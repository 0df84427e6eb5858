// Shows a printout without a printer: decodes a printer file (PCL raster
// graphics or ESC/P bit images, as priNt sends them) into a PNG of the
// paper, black dots on white, each print job below the one before.
//   printout_png LPT1.PRN page.png
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/print_decoder.h"

namespace {

int paper_width(const test_support::PaperDots& paper) {
    int width = 1;
    for (const auto& row : paper.rows) width = std::max(width, static_cast<int>(row.size()));
    return width;
}

bool write_png(const std::string& path, const test_support::PaperDots& paper) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(paper_width(paper));
    image.height = static_cast<png_uint_32>(std::max<std::size_t>(1, paper.rows.size()));
    image.format = PNG_FORMAT_GRAY;
    std::vector<png_byte> pixels(static_cast<std::size_t>(image.width) * image.height);
    for (png_uint_32 r = 0; r < image.height; ++r)
        for (png_uint_32 c = 0; c < image.width; ++c)
            pixels[r * image.width + c] = paper.dot(static_cast<int>(r), static_cast<int>(c)) ? 0 : 255;
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

void append_below(test_support::PaperDots& paper, const test_support::PaperDots& job) {
    paper.rows.insert(paper.rows.end(), job.rows.begin(), job.rows.end());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: printout_png PRINTER-FILE OUT.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        std::fprintf(stderr, "printout_png: cannot read %s\n", argv[1]);
        return 1;
    }
    // Each job in its own language, its paper below the job before.
    test_support::PaperDots paper;
    const std::vector<test_support::JobBytes> jobs = test_support::split_jobs(bytes);
    if (jobs.empty()) {
        std::fprintf(stderr, "printout_png: %s: no print job\n", argv[1]);
        return 1;
    }
    for (const test_support::JobBytes& part : jobs) {
        const test_support::DecodedJob job =
            part.laser ? test_support::decode_pcl(part.bytes) : test_support::decode_escp(part.bytes);
        if (!job.error.empty()) {
            std::fprintf(stderr, "printout_png: %s: %s\n", argv[1], job.error.c_str());
            return 1;
        }
        append_below(paper, job.paper);
    }
    if (!write_png(argv[2], paper)) {
        std::fprintf(stderr, "printout_png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
