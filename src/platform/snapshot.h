// Pictures as PNG files: the visual page with its palette applied, and
// plain RGB pictures for tests that compare against reference images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes width x height pixels given as 0xRRGGBB; false with the reason in error.
bool write_png_rgb(const std::string& path, int width, int height,
                   const std::vector<std::uint32_t>& rgb, std::string& error);

// Reads a PNG as 0xRRGGBB pixels; false with the reason in error.
bool read_png_rgb(const std::string& path, int& width, int& height,
                  std::vector<std::uint32_t>& rgb, std::string& error);

// The visual page as 0xRRGGBB pixels through the current palette.
std::vector<std::uint32_t> visual_page_rgb();

}  // namespace platform
