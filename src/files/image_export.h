// Pictures of the screen as image files: the visual page as a PNG, and the
// frames of an animation as one animated GIF, in the mode's own colours and
// optionally scaled as the window shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gif_file.h"

namespace files {

// Colour numbers, one a pixel, and the palette that shows them.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    platform::Palette16 palette{};
};

// The visual page as it is now.
Picture visual_picture();

// The size the window gives a picture width pixels wide at a whole factor:
// scale times the width, and three quarters of that high (a 4:3 picture).
void scaled_size(int width, int scale, int& scaled_width, int& scaled_height);

// The picture at scale (1 or more), each pixel taken from the nearest source
// pixel, so the modes whose pixels are not square keep their shapes.
Picture scaled_picture(const Picture& picture, int scale);

// Writes the visual page as a PNG into an open file. Scale 0 writes the
// screen's own pixels, exactly as a snapshot does; 1 or more the picture at
// that scale. False with the reason in error.
bool write_screen_png(platform::DosFile& file, int scale, std::string& error);

// An animated GIF being written from the screen, one frame at a time.
struct GifExportState {
    platform::GifOutput gif;
    int scale = 0;      // 0: the screen's own pixels
    int delay_cs = 3;   // each frame's time in hundredths of a second
    std::string error;  // why the last frame could not be added
};

extern GifExportState gif_export;

// Begins a GIF of the current screen mode's frames in an open file. False
// with the reason.
bool begin_screen_gif(platform::DosFile& file, int scale, int delay_cs, std::string& error);

// Appends the visual page as the next frame; false (the reason in
// gif_export.error) when it could not be written.
bool add_screen_frame();

// Ends the GIF; false with the reason when its last writes failed.
bool end_screen_gif(std::string& error);

// Closes a GIF left open and forgets it.
void reset_gif_export();

}  // namespace files
