// Pictures through the picture device: the grid they are drawn on, the inks
// of the screen or of paper, and the writer of each format: cairo for PNG,
// our own writers for SVG and PDF.
#include "files/picture_export.h"

#include <algorithm>
#include <cctype>

#include "files/pdf_picture.h"
#include "files/svg_picture.h"
#include "platform/dos.h"

namespace files {

namespace {

// A vector picture is drawn on a grid this many drawing pixels across at
// most, so that its corners are not cut to whole units.
constexpr int VECTOR_GRID = 2560;

struct PaperInk {
    std::uint32_t shown, on_paper;
};

// Colours of the screen that would not show on white (each below a contrast
// of 1.5 to white), and what paper takes instead.
constexpr PaperInk PAPER_INKS[] = {
    {0xFFFFFF, 0x000000},  // white: black
    {0xAAAAAA, 0x555555},  // light grey: dark grey
    {0xFFFF55, 0xAA5500},  // yellow: brown
    {0x55FFFF, 0x00AAAA},  // light cyan: cyan
    {0x55FF55, 0x00AA00},  // light green: green
};

constexpr std::uint32_t PAPER = 0xFFFFFF;

std::uint32_t on_paper(std::uint32_t rgb) {
    for (const PaperInk& ink : PAPER_INKS)
        if (ink.shown == rgb) return ink.on_paper;
    return rgb;
}

bool ends_with(const std::string& name, const char* extension) {
    const std::string ext(extension);
    if (name.size() < ext.size()) return false;
    return std::equal(ext.begin(), ext.end(), name.end() - static_cast<std::ptrdiff_t>(ext.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

int grid_per_unit(const PictureOptions& options) {
    if (options.format == PictureFormat::Png) return 1;
    return std::max(1, VECTOR_GRID / std::max(options.width, options.height));
}

}  // namespace

PictureFormat picture_format_of(const std::string& name) {
    if (ends_with(name, ".svg")) return PictureFormat::Svg;
    if (ends_with(name, ".pdf")) return PictureFormat::Pdf;
    return PictureFormat::Png;
}

platform::PictureInk picture_ink(const std::array<std::uint32_t, 16>& palette, bool paper) {
    platform::PictureInk ink = palette;
    if (!paper) return ink;
    for (std::uint32_t& rgb : ink) rgb = on_paper(rgb);
    ink[0] = PAPER;
    return ink;
}

void begin_picture(const PictureOptions& options) {
    platform::picture_device_open(options.width, options.height, grid_per_unit(options), options.line_width);
}

void cancel_picture() { platform::picture_device_close(); }

bool end_picture(platform::DosFile& file, const PictureOptions& options, std::string& error) {
    const platform::PictureRecording picture = platform::picture_device_close();
    const platform::PictureInk ink = picture_ink(picture.palette, options.paper);
    if (options.format == PictureFormat::Png) return platform::write_cairo_png(file, picture, ink, error);
    const std::string document =
        options.format == PictureFormat::Svg ? svg_document(picture, ink) : pdf_document(picture, ink);
    if (platform::file_write_block(file, document.data(), document.size())) return true;
    error = platform::dos_error_text();
    return false;
}

}  // namespace files
