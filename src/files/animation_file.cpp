// The animation file: frames stored as image bands of the frame area and
// read back onto the screen. Every image block lives in the program's heap,
// so it counts against the free memory like any other screen image.
#include "files/animation_file.h"

#include <algorithm>
#include <vector>

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "ui/message_box.h"
#include "ui/screen_helpers.h"

namespace files {

AnimationFileState animation_file;

namespace {

// An image block is only taken or read with this much memory to spare.
constexpr std::int64_t HEAP_MARGIN = 100;

std::int16_t word_at(const ChunkBytes& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

void put_word(ChunkBytes& b, std::size_t at, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    b[at] = static_cast<std::uint8_t>(bits & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(bits >> 8);
}

// One band of a frame and the bytes of its image.
struct Band {
    ChunkHeader header;
    std::size_t bytes = 0;
};

// The image size of a rectangle, 0 when the graphics library refuses it.
std::size_t image_bytes(int left, int top, int right, int bottom) {
    platform::graphresult();
    const std::size_t n = platform::imagesize(left, top, right, bottom);
    return platform::graphresult() == platform::grOk ? n : 0;
}

// The frame area on the screen, corners in order.
ChunkHeader frame_rectangle() {
    const auto& area = document::graph.frame_area;
    const int maxx = platform::getmaxx(), maxy = platform::getmaxy();
    auto clamp = [](int v, int most) { return static_cast<std::int16_t>(std::clamp(v, 0, most)); };
    ChunkHeader r;
    r.left = clamp(std::min(area[0], area[2]), maxx);
    r.right = clamp(std::max(area[0], area[2]), maxx);
    r.top = clamp(std::min(area[1], area[3]), maxy);
    r.bottom = clamp(std::max(area[1], area[3]), maxy);
    r.display_class = static_cast<std::uint8_t>(platform::display_class());
    return r;
}

// Splits the frame into bands from the top, halving a band's height until
// its image fits one block; the last band ends on the frame's bottom row.
// False when not even one row fits.
bool plan_bands(std::vector<Band>& bands) {
    const ChunkHeader frame = frame_rectangle();
    bands.clear();
    int top = frame.top;
    for (;;) {
        Band band;
        band.header = frame;
        band.header.top = static_cast<std::int16_t>(top);
        int bottom = frame.bottom;
        while ((band.bytes = image_bytes(frame.left, top, frame.right, bottom)) == 0) {
            if (bottom == top) return false;
            bottom = (top + bottom) / 2;
            band.header.continued = 1;
        }
        band.header.bottom = static_cast<std::int16_t>(bottom);
        bands.push_back(band);
        if (band.header.continued == 0) return true;
        top = bottom + 1;
    }
}

// The bytes of the largest band's image and of the whole frame in the file.
void measure(const std::vector<Band>& bands, std::size_t& largest, std::int64_t& frame_bytes) {
    largest = 0;
    frame_bytes = 0;
    for (const Band& band : bands) {
        largest = std::max(largest, band.bytes);
        frame_bytes += static_cast<std::int64_t>(band.bytes + CHUNK_HEADER_BYTES);
    }
}

// Writes the bands through one buffer of the largest band's size, after
// checking memory and disk space for the whole frame.
bool write_bands(const std::vector<Band>& bands) {
    auto& anm = animation_file;
    std::size_t largest = 0;
    std::int64_t frame_bytes = 0;
    measure(bands, largest, frame_bytes);
    if (platform::largest_free_block() <= static_cast<std::int64_t>(largest) + HEAP_MARGIN) return false;
    if (platform::disk_free(anm.animation_drive) < frame_bytes) return false;
    void* image = platform::heap_alloc(largest);
    if (image == nullptr) return false;
    bool ok = true;
    for (std::size_t k = 0; ok && k < bands.size(); ++k) {
        const ChunkHeader& h = bands[k].header;
        platform::getimage(h.left, h.top, h.right, h.bottom, image);
        const ChunkBytes head = encode_chunk_header(h);
        ok = platform::file_write_block(anm.file, head.data(), head.size()) &&
             platform::file_write_block(anm.file, image, bands[k].bytes);
    }
    platform::heap_free(image);
    if (ok) anm.stored_bytes += frame_bytes;
    return ok;
}

// A frame that could not be stored leaves the file with its whole frames only.
void give_up_recording() {
    auto& anm = animation_file;
    if (anm.file_open) platform::file_truncate(anm.file, anm.stored_bytes);
    close_animation();
    ui::error_box("Error: Unable to store", "frame in disk file.");
}

bool on_screen(const ChunkHeader& h) {
    return h.left >= 0 && h.top >= 0 && h.left <= h.right && h.top <= h.bottom && h.right <= platform::getmaxx() &&
           h.bottom <= platform::getmaxy();
}

// The block's own header must describe the chunk's rectangle, or putimage
// would read past what was allocated.
bool block_fits(const std::uint8_t* block, const ChunkHeader& h) {
    const int width = block[0] | (block[1] << 8), height = block[2] | (block[3] << 8);
    return width == h.right - h.left && height == h.bottom - h.top;
}

// Reads one chunk's image and puts it at its place; false for a rectangle
// off the screen, an image cut short or too little memory.
bool show_chunk(platform::DosFile& file, const ChunkHeader& h) {
    if (!on_screen(h)) return false;
    const std::size_t n = image_bytes(h.left, h.top, h.right, h.bottom);
    if (n < 4 || platform::largest_free_block() <= static_cast<std::int64_t>(n) + HEAP_MARGIN) return false;
    auto* image = static_cast<std::uint8_t*>(platform::heap_alloc(n));
    if (image == nullptr) return false;
    const bool ok = platform::file_read_block(file, image, n) == n && block_fits(image, h);
    if (ok) platform::putimage(h.left, h.top, image, platform::COPY_PUT);
    platform::heap_free(image);
    return ok;
}

}  // namespace

ChunkBytes encode_chunk_header(const ChunkHeader& header) {
    ChunkBytes b{};
    put_word(b, 0, header.left);
    put_word(b, 2, header.top);
    put_word(b, 4, header.right);
    put_word(b, 6, header.bottom);
    b[8] = header.display_class;
    b[9] = header.continued;
    return b;
}

ChunkHeader decode_chunk_header(const ChunkBytes& bytes) {
    ChunkHeader h;
    h.left = word_at(bytes, 0);
    h.top = word_at(bytes, 2);
    h.right = word_at(bytes, 4);
    h.bottom = word_at(bytes, 6);
    h.display_class = bytes[8];
    h.continued = bytes[9];
    return h;
}

void reset_animation_file() {
    close_animation();
    animation_file = AnimationFileState{};
}

std::string animation_file_name() { return animation_file.animation_name + ".ANM"; }

bool open_animation() {
    auto& anm = animation_file;
    close_animation();
    anm.animation_drive = static_cast<std::uint8_t>(platform::drive_of(anm.animation_name));
    anm.stored_bytes = 0;
    anm.file_open = platform::file_open(anm.file, animation_file_name(), platform::FileMode::create, 1);
    if (!anm.file_open) ui::error_box("Error: Unable to", "open disk file.");
    return anm.file_open;
}

bool store_frame() {
    std::vector<Band> bands;
    ui::full_viewport();
    if (animation_file.file_open && plan_bands(bands) && write_bands(bands)) return true;
    give_up_recording();
    return false;
}

void close_animation() {
    auto& anm = animation_file;
    if (anm.file_open) platform::file_close(anm.file);
    anm.file_open = false;
}

FrameRead show_next_frame(platform::DosFile& file, ChunkHeader& last) {
    for (bool first = true;; first = false) {
        ChunkBytes bytes{};
        const std::size_t got = platform::file_read_block(file, bytes.data(), bytes.size());
        if (got == 0 && first) return FrameRead::End;
        if (got < bytes.size()) return FrameRead::Damaged;
        last = decode_chunk_header(bytes);
        if (last.display_class != platform::display_class()) return FrameRead::OtherClass;
        if (!show_chunk(file, last)) return FrameRead::Damaged;
        if (last.continued == 0) return FrameRead::Shown;
    }
}

}  // namespace files
