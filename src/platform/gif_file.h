// Animated GIF files: pictures of colour numbers 0..15 shown through a
// 16-entry palette, written frame by frame without loss, and read back (by
// giflib) as whole pictures for tests that compare them.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/gif_encoding_queue.h"

namespace platform {

using Palette16 = std::array<std::uint32_t, 16>;  // colour number -> 0xRRGGBB

// A GIF being written. Each frame after the first is stored as the rectangle
// that changed since the frame before, drawn over it. With workers, frames
// are encoded on their threads and written as they come back, in order.
struct GifOutput {
    std::FILE* file = nullptr;  // the open file's stream while the GIF is written
    std::vector<std::uint8_t> bytes;  // a frame's bytes before they are written
    int width = 0, height = 0;
    Palette16 screen_palette{};  // the file's own colour map, from the first frame
    Palette16 last_palette{};
    int frames = 0;
    int workers = 0;  // gif_create sets the machine's count; 0 encodes each frame as it is given
    std::unique_ptr<GifEncodingQueue> queue;  // started at the first frame when there are workers
    std::shared_ptr<GifPicture> last_picture;  // the frame before, packed
    std::vector<std::unique_ptr<GifFrameJob>> spare_jobs;  // written frames' buffers, for the next ones
    std::vector<std::shared_ptr<GifPicture>> spare_pictures;  // pictures no frame wants any more
    std::string write_error;  // the first write that failed, told by every later call
};

// Begins an endlessly looping GIF of width x height in an open file, which
// stays the caller's to close. False with the reason in error.
bool gif_create(GifOutput& gif, DosFile& file, int width, int height, std::string& error);

// Appends one frame (width * height colour numbers) shown for delay_cs
// hundredths of a second. False with the reason in error, which may be the
// failed write of an earlier frame; the file stays open for gif_close to
// release.
bool gif_add_frame(GifOutput& gif, std::span<const std::uint8_t> pixels, const Palette16& palette,
                   int delay_cs, std::string& error);

// Writes the frames still being encoded and ends the GIF (the file stays
// open); false when a write failed. Safe to call on a GIF that is not open.
bool gif_close(GifOutput& gif, std::string& error);

// Reads every frame of a GIF as whole 0xRRGGBB pictures (each frame drawn
// over the one before) with its delay in hundredths. False with the reason.
bool read_gif_frames(const std::string& path, int& width, int& height,
                     std::vector<std::vector<std::uint32_t>>& frames, std::vector<int>& delays_cs,
                     std::string& error);

}  // namespace platform
