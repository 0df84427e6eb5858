// The animation file (.ANM): frames recorded from the screen while an
// animation runs, and "Playback", which shows them again until a key or a
// click. A frame is one or more chunks, each a 10-byte header and the image
// block of one horizontal band of the frame area.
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
    std::uint8_t visual_page = 0;             // the page shown during playback with page flipping
    platform::DosFile file;                   // open while recording or playing
    bool file_open = false;
    bool recording = false;                   // the running animation stores its frames
    std::int64_t stored_bytes = 0;            // whole frames in the file being recorded
    int frames_shown = 0;                     // by the last playback, every pass counted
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

// The recording attached to the frame loop: begin opens the file when an
// animation with "Save to disk" starts (false, so the loop stops, when it
// cannot be created); after_frame stores each whole frame (a failure ends
// the recording, not the animation); end closes the file.
bool begin_recording(bool animating);
bool record_frame(bool animating);
void end_recording(bool animating);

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

// One pass of playback over the file animation_name + ".ANM" from its
// start, each frame paced and followed by a look for a key or a click. True
// when playback is to end: the user stopped it, the file could not be opened
// or read to its end, or it held no frame.
bool play_pass(bool page_flipping);

// "Playback": lets the user choose an .ANM file, then shows it from the
// start again and again until a key or a click. With page_flipping each
// frame is drawn on the hidden page and shown when complete.
void play_animation(bool page_flipping);

}  // namespace files
