// PNG files through libpng's simplified interface, and the visual page
// turned into RGB through the palette.
#include "platform/snapshot.h"

#include <png.h>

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
    if (png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) == 0) {
        error = std::string("Cannot write ") + path + ": " + image.message;
        return false;
    }
    return true;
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

bool write_snapshot_png(const std::string& path, std::string& error) {
    const Framebuffer& fb = framebuffer();
    return write_png_rgb(path, fb.width, fb.height, visual_page_rgb(), error);
}

}  // namespace platform
