// Pictures as PNG files: the visual page as a 4-bit palette PNG of its 16
// colours, and plain RGB pictures for tests that compare against reference
// images.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos.h"

namespace platform {

// Writes width x height colour numbers (one a byte, only the low four bits
// count) as a 4-bit PNG whose palette is the 16 colours given as 0xRRGGBB,
// into an open file; false with the reason in error.
bool write_png_palette(DosFile& file, int width, int height, const std::vector<std::uint8_t>& colours,
                       const std::array<std::uint32_t, 16>& palette, std::string& error);

// The visual page as write_snapshot_png writes it, into an open file.
bool write_snapshot_png(DosFile& file, std::string& error);

// Writes width x height pixels given as 0xRRGGBB to path, whole or not at
// all; false with the reason in error.
bool write_png_rgb(const std::string& path, int width, int height,
                   const std::vector<std::uint32_t>& rgb, std::string& error);

// Reads a PNG as 0xRRGGBB pixels; false with the reason in error.
bool read_png_rgb(const std::string& path, int& width, int& height,
                  std::vector<std::uint32_t>& rgb, std::string& error);

// The visual page as 0xRRGGBB pixels through the current palette.
std::vector<std::uint32_t> visual_page_rgb();

}  // namespace platform
