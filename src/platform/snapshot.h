// Pictures as PNG files: the visual page as a 4-bit palette PNG of its 16
// colours, and plain RGB pictures for tests that compare against reference
// images.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes width x height colour numbers (one a byte, only the low four bits
// count) as a 4-bit PNG whose palette is the 16 colours given as 0xRRGGBB;
// false with the reason in error.
bool write_png_palette(const std::string& path, int width, int height, const std::vector<std::uint8_t>& colours,
                       const std::array<std::uint32_t, 16>& palette, std::string& error);

// Writes width x height pixels given as 0xRRGGBB; false with the reason in error.
bool write_png_rgb(const std::string& path, int width, int height,
                   const std::vector<std::uint32_t>& rgb, std::string& error);

// Reads a PNG as 0xRRGGBB pixels; false with the reason in error.
bool read_png_rgb(const std::string& path, int& width, int& height,
                  std::vector<std::uint32_t>& rgb, std::string& error);

// The visual page as 0xRRGGBB pixels through the current palette.
std::vector<std::uint32_t> visual_page_rgb();

}  // namespace platform
