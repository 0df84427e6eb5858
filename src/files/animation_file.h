// The animation file (.ANM): frames stored from the screen's frame area and
// read back onto it. A frame is one or more chunks, each a 10-byte header and
// the image block of one horizontal band of the frame area.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/dos.h"

namespace files {

inline constexpr std::size_t CHUNK_HEADER_BYTES = 10;

// left, top, right, bottom (16-bit little-endian), the display class the
// image was taken in, and 1 when another chunk of the same frame follows.
struct ChunkHeader {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    std::uint8_t display_class = 0;
    std::uint8_t continued = 0;
};

using ChunkBytes = std::array<std::uint8_t, CHUNK_HEADER_BYTES>;

ChunkBytes encode_chunk_header(const ChunkHeader& header);
ChunkHeader decode_chunk_header(const ChunkBytes& bytes);

struct AnimationFileState {
    std::string animation_name = "ANIMATE1";  // the file's name without ".ANM"
    std::uint8_t animation_drive = 0;         // found when the file is created
    platform::DosFile file;                   // open while recording or playing
    bool file_open = false;
    std::int64_t stored_bytes = 0;            // whole frames in the file being recorded
};

extern AnimationFileState animation_file;

// The file closed and every value back to its start.
void reset_animation_file();

// animation_name + ".ANM".
std::string animation_file_name();

// Creates (or replaces) the animation file for writing. On failure shows
// "Error: Unable to" / "open disk file." and returns false.
bool open_animation();

// Appends the frame area of the screen as one frame, in bands halved until
// each image fits one block. When memory or disk space is short, or a write
// fails, the file is cut back to its whole frames and closed, "Error: Unable
// to store" / "frame in disk file." is shown and false returned.
bool store_frame();

// Closes the file if it is open.
void close_animation();

// What reading one frame of an open animation file came to.
enum class FrameRead : std::uint8_t {
    Shown,       // every chunk of the frame was put on the active page
    End,         // the file ended where a frame would start
    OtherClass,  // the frame was recorded in another display class
    Damaged,     // a header outside the screen, an image cut short, too little memory
};

// Reads the next frame and puts its chunks on the active page in copy mode;
// last gets the header of the last chunk read. Nothing larger than the
// screen is ever allocated.
FrameRead show_next_frame(platform::DosFile& file, ChunkHeader& last);

}  // namespace files
