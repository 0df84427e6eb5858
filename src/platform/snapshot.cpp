// PNG files: palette pictures through libpng's row interface, RGB pictures
// through its simplified interface, and the visual page turned into RGB
// through the palette.
#include "platform/snapshot.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/framebuffer.h"
#include "platform/host.h"

namespace platform {

bool write_png_rgb(const std::string& path, int width, int height,
                   const std::vector<std::uint32_t>& rgb, std::string& error) {
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height) {
        error = "Picture has no pixels";
        return false;
    }
    std::vector<std::uint8_t> bytes(rgb.size() * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        bytes[3 * i] = static_cast<std::uint8_t>(rgb[i] >> 16);
        bytes[3 * i + 1] = static_cast<std::uint8_t>(rgb[i] >> 8);
        bytes[3 * i + 2] = static_cast<std::uint8_t>(rgb[i]);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    std::string png_error;
    const bool ok = file_write_whole(path, [&](DosFile& file) {
        if (png_image_write_to_stdio(&image, file_stream(file), 0, bytes.data(), 0, nullptr) != 0) return true;
        png_error = image.message;
        return false;
    });
    if (!ok) error = "Cannot write " + path + ": " + (png_error.empty() ? dos_error_text() : png_error);
    return ok;
}

namespace {

// libpng reports an error by calling this, which ends the write at the
// setjmp in write_png_palette; the message is kept for the caller.
[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    std::longjmp(png_jmpbuf(png), 1);
}

void ignore_png_warning(png_structp, png_const_charp) {}

// Two colour numbers a byte, the left pixel in the high half.
void pack_row(const std::uint8_t* colours, std::size_t count, int width, int y, std::vector<png_byte>& row) {
    const std::size_t start = static_cast<std::size_t>(y) * width;
    if (width % 2 == 0 && start + width <= count) {  // the whole row is there: no test a pixel
        const std::uint8_t* from = colours + start;
        for (int k = 0; k < width / 2; ++k) row[k] = static_cast<png_byte>((from[2 * k] & 15) << 4 | (from[2 * k + 1] & 15));
        return;
    }
    for (int x = 0; x < width; x += 2) {
        const std::size_t i = start + x;
        const unsigned left = i < count ? colours[i] & 15 : 0;
        const unsigned right = x + 1 < width && i + 1 < count ? colours[i + 1] & 15 : 0;
        row[x / 2] = static_cast<png_byte>(left << 4 | right);
    }
}

// The image data of width x height colour numbers into an open png; false
// when libpng reported an error (its message in error).
bool write_palette_rows(png_structp png, png_infop info, FILE* file, int width, int height,
                        const std::vector<std::uint8_t>& colours, const std::array<std::uint32_t, 16>& palette) {
    std::vector<png_byte> row(static_cast<std::size_t>(width + 1) / 2);
    png_color entries[16];
    for (int i = 0; i < 16; ++i)
        entries[i] = {static_cast<png_byte>(palette[i] >> 16), static_cast<png_byte>(palette[i] >> 8),
                      static_cast<png_byte>(palette[i])};
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, file);
    // Screens are runs of a few colours: run-length deflate on unfiltered
    // rows is both the smallest and the fastest of zlib's choices for them.
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // A run looks back one byte, so an 8 KB window and a small table lose
    // nothing; blocks of 2K symbols follow the picture's parts more closely
    // (smaller files), and the writer touches about 200 KB less memory.
    png_set_compression_window_bits(png, 13);
    png_set_compression_mem_level(png, 5);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_PLTE(png, info, entries, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        pack_row(colours.data(), colours.size(), width, y, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool write_png_palette(DosFile& file, int width, int height, const std::vector<std::uint8_t>& colours,
                       const std::array<std::uint32_t, 16>& palette, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "Picture has no pixels";
        return false;
    }
    FILE* stream = file_stream(file);
    if (stream == nullptr) {
        error = "File not open";
        return false;
    }
    std::string png_error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &png_error, on_png_error, ignore_png_warning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr && write_palette_rows(png, info, stream, width, height, colours, palette);
    png_destroy_write_struct(&png, &info);
    ok = std::fflush(stream) == 0 && ok;
    if (!ok) error = "Cannot write the picture: " + (png_error.empty() ? std::string(std::strerror(errno)) : png_error);
    return ok;
}

bool read_png_rgb(const std::string& path, int& width, int& height,
                  std::vector<std::uint32_t>& rgb, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        error = std::string("Cannot read ") + path + ": " + image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        error = std::string("Cannot decode ") + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgb.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    return true;
}

std::vector<std::uint32_t> visual_page_rgb() {
    const Framebuffer& fb = framebuffer();
    std::size_t count = static_cast<std::size_t>(fb.width) * fb.height;
    std::vector<std::uint32_t> rgb(count, 0);
    const std::vector<std::uint8_t>& page = fb.pages[fb.visual_page & 1];
    for (std::size_t i = 0; i < count && i < page.size(); ++i) rgb[i] = fb.palette_rgb[page[i] & 15];
    return rgb;
}

bool write_snapshot_png(DosFile& file, std::string& error) {
    const Framebuffer& fb = framebuffer();
    return write_png_palette(file, fb.width, fb.height, fb.pages[fb.visual_page & 1], fb.palette_rgb, error);
}

bool write_snapshot_png(const std::string& path, std::string& error) {
    std::string why;
    if (file_write_whole(path, [&](DosFile& file) { return write_snapshot_png(file, why); })) return true;
    error = "Cannot write " + path + ": " + (why.empty() ? dos_error_text() : why);
    return false;
}

}  // namespace platform
