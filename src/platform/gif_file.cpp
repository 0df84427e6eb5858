// Animated GIFs: our own writer (a 16-colour screen with an endless loop,
// every frame after the first cut to the rectangle that changed, its LZW
// in lzw_encoder.cpp, on the workers of gif_encoding_queue.cpp where there
// are any) and a reader through giflib that puts the frames back together
// for tests.
#include "platform/gif_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/lzw_encoder.h"

namespace platform {

namespace {

constexpr int COLOUR_BITS = 4;
constexpr std::uint8_t EXTENSION = 0x21, APPLICATION_LABEL = 0xFF, CONTROL_LABEL = 0xF9, IMAGE_SEPARATOR = 0x2C,
                       TRAILER = 0x3B;
constexpr std::uint8_t COLOUR_TABLE_FLAG = 0x80;
constexpr std::uint8_t KEEP_FRAME = 1 << 2;  // disposal: the next frame is drawn over this one

std::string gif_error(const char* what, int code) {
    const char* text = GifErrorString(code);
    return std::string(what) + ": " + (text != nullptr ? text : "GIF error");
}

void put_word(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put_colour_table(std::vector<std::uint8_t>& out, const Palette16& palette) {
    for (std::uint32_t rgb : palette) {
        out.push_back(static_cast<std::uint8_t>(rgb >> 16));
        out.push_back(static_cast<std::uint8_t>(rgb >> 8));
        out.push_back(static_cast<std::uint8_t>(rgb));
    }
}

// The header, the screen with its colour table (16 colours, resolution 4
// bits) and the NETSCAPE2.0 block that loops for ever.
void put_screen(std::vector<std::uint8_t>& out, const GifOutput& gif, const Palette16& palette) {
    static const char signature[] = "GIF89a";
    out.insert(out.end(), signature, signature + 6);
    put_word(out, gif.width);
    put_word(out, gif.height);
    out.push_back(COLOUR_TABLE_FLAG | ((COLOUR_BITS - 1) << 4) | (COLOUR_BITS - 1));
    out.push_back(0);  // background colour
    out.push_back(0);  // no pixel aspect given
    put_colour_table(out, palette);
    static const std::uint8_t loop[] = {EXTENSION, APPLICATION_LABEL, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2',
                                        '.', '0', 3, 1, 0, 0, 0};
    out.insert(out.end(), loop, loop + sizeof loop);
}

// The graphic control block: the frame's time, kept under the next one, no
// transparent colour.
void put_delay(std::vector<std::uint8_t>& out, int delay_cs) {
    out.insert(out.end(), {EXTENSION, CONTROL_LABEL, 4, KEEP_FRAME});
    put_word(out, std::clamp(delay_cs, 0, 65535));
    out.insert(out.end(), {std::uint8_t{0xFF}, std::uint8_t{0}});
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
};

bool row_differs(const std::uint8_t* a, const std::uint8_t* b, int width) {
    return std::memcmp(a, b, static_cast<std::size_t>(width)) != 0;
}

std::uint64_t word_at(const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The first and last columns where two rows that differ differ, eight
// pixels at a time from each end.
int first_difference(const std::uint8_t* a, const std::uint8_t* b, int width) {
    int x = 0;
    while (x + 8 <= width && word_at(a + x) == word_at(b + x)) x += 8;
    while (a[x] == b[x]) ++x;
    return x;
}

int last_difference(const std::uint8_t* a, const std::uint8_t* b, int width) {
    int x = width - 1;
    while (x >= 8 && word_at(a + x - 7) == word_at(b + x - 7)) x -= 8;
    while (a[x] == b[x]) --x;
    return x;
}

// The smallest rectangle holding every pixel that differs from the last
// frame; one pixel when nothing changed, since a frame needs an image.
// Rows are compared whole; only changed rows are searched for their ends.
Box changed_box(const GifOutput& gif, std::span<const std::uint8_t> pixels) {
    const std::size_t w = static_cast<std::size_t>(gif.width);
    Box box{gif.width, gif.height, -1, -1};
    for (int y = 0; y < gif.height; ++y) {
        const std::uint8_t* now = pixels.data() + static_cast<std::size_t>(y) * w;
        const std::uint8_t* before = gif.last_frame.data() + static_cast<std::size_t>(y) * w;
        if (!row_differs(now, before, gif.width)) continue;
        if (box.top > y) box.top = y;
        box.bottom = y;
        box.left = std::min(box.left, first_difference(now, before, gif.width));
        box.right = std::max(box.right, last_difference(now, before, gif.width));
    }
    if (box.right < 0) box = Box{0, 0, 0, 0};
    return box;
}

// The image descriptor and the frame's own colours, where it has them.
void put_image_head(std::vector<std::uint8_t>& out, const Box& box, const Palette16* local_palette) {
    out.push_back(IMAGE_SEPARATOR);
    put_word(out, box.left);
    put_word(out, box.top);
    put_word(out, box.right - box.left + 1);
    put_word(out, box.bottom - box.top + 1);
    out.push_back(local_palette != nullptr ? COLOUR_TABLE_FLAG | (COLOUR_BITS - 1) : 0);
    if (local_palette != nullptr) put_colour_table(out, *local_palette);
}

PixelRect rect_of(const GifOutput& gif, std::span<const std::uint8_t> pixels, const Box& box) {
    return {pixels.data() + static_cast<std::size_t>(box.top) * gif.width + box.left,
            static_cast<std::size_t>(gif.width), box.right - box.left + 1, box.bottom - box.top + 1};
}

// The frame becomes the last one: outside its rectangle it is the last one
// already.
void keep_changed_rows(GifOutput& gif, std::span<const std::uint8_t> pixels, const Box& box) {
    const auto w = static_cast<std::size_t>(gif.width);
    const auto width = static_cast<std::size_t>(box.right - box.left + 1);
    for (int y = box.top; y <= box.bottom; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(box.left);
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(at), width,
                    gif.last_frame.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

bool put_bytes(GifOutput& gif, std::vector<std::uint8_t>& bytes) {
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), gif.file) == bytes.size();
    bytes.clear();
    if (!ok && gif.write_error.empty()) gif.write_error = std::string("Cannot write the GIF: ") + std::strerror(errno);
    return gif.write_error.empty();
}

// Writes an encoded frame and keeps its buffers for a later frame: fresh
// ones a frame would cost more in page faults than the copying.
void write_job(GifOutput& gif, std::unique_ptr<GifFrameJob> job) {
    put_bytes(gif, job->bytes);
    job->encoded = false;
    gif.spare_jobs.push_back(std::move(job));
}

// Writes the encoded frames at the front of the queue: those ready, or with
// wait every one given.
void write_encoded(GifOutput& gif, bool wait) {
    while (std::unique_ptr<GifFrameJob> job = gif_queue_take(*gif.queue, wait)) write_job(gif, std::move(job));
}

// The frame's bytes so far and its rectangle's pixels, copied, go to the
// workers; while they are as many as the workers can use, the oldest is
// written first.
void give_to_workers(GifOutput& gif, const PixelRect& rect) {
    if (!gif.queue) {
        gif.queue = std::make_unique<GifEncodingQueue>();
        gif_queue_start(*gif.queue, gif.workers);
    }
    write_encoded(gif, false);
    while (gif_queue_full(*gif.queue)) write_job(gif, gif_queue_take(*gif.queue, true));
    std::unique_ptr<GifFrameJob> job;
    if (gif.spare_jobs.empty()) {
        job = std::make_unique<GifFrameJob>();
    } else {
        job = std::move(gif.spare_jobs.back());
        gif.spare_jobs.pop_back();
    }
    job->bytes.swap(gif.bytes);
    job->width = rect.width;
    job->height = rect.height;
    // Room for a whole frame at once: a block grown with the rectangles
    // would be had, zeroed and copied again, each time in pages touched for
    // the first time, which cost more than the copy itself.
    const std::size_t whole = gif.last_frame.size();
    if (job->room < whole) {
        job->pixels = std::make_unique_for_overwrite<std::uint8_t[]>(whole);
        job->room = whole;
    }
    for (int y = 0; y < rect.height; ++y)
        std::copy_n(rect.first + static_cast<std::size_t>(y) * rect.stride, rect.width,
                    job->pixels.get() + static_cast<std::ptrdiff_t>(y) * rect.width);
    gif_queue_give(*gif.queue, std::move(job));
}

}  // namespace

bool gif_create(GifOutput& gif, DosFile& out, int width, int height, std::string& error) {
    gif = GifOutput{};
    std::FILE* stream = file_stream(out);
    if (stream == nullptr) {
        error = "Cannot write the GIF: file not open";
        return false;
    }
    gif.file = stream;
    gif.width = width;
    gif.height = height;
    gif.last_frame.assign(static_cast<std::size_t>(width) * height, 0);
    gif.workers = gif_worker_count();
    return true;
}

bool gif_add_frame(GifOutput& gif, std::span<const std::uint8_t> pixels, const Palette16& palette,
                   int delay_cs, std::string& error) {
    if (gif.file == nullptr || pixels.size() != gif.last_frame.size()) {
        error = "GIF frame of the wrong size";
        return false;
    }
    std::vector<std::uint8_t>& out = gif.bytes;
    if (gif.frames == 0) {
        gif.screen_palette = palette;
        put_screen(out, gif, palette);
    }
    // A new palette changes every pixel's colour, so such a frame is whole.
    const bool whole = gif.frames == 0 || palette != gif.last_palette;
    const Box box = whole ? Box{0, 0, gif.width - 1, gif.height - 1} : changed_box(gif, pixels);
    put_delay(out, delay_cs);
    put_image_head(out, box, palette == gif.screen_palette ? nullptr : &palette);
    const PixelRect rect = rect_of(gif, pixels, box);
    if (gif.workers > 0) {
        give_to_workers(gif, rect);
    } else {
        lzw_encode_gif(rect, out);
        put_bytes(gif, out);
    }
    if (!gif.write_error.empty()) {
        error = gif.write_error;
        return false;
    }
    keep_changed_rows(gif, pixels, box);
    gif.last_palette = palette;
    ++gif.frames;
    return true;
}

bool gif_close(GifOutput& gif, std::string& error) {
    if (gif.file == nullptr) return true;
    if (gif.queue) {
        // The frames written so far go to the disk while the last are encoded.
        stream_start_writeback(gif.file);
        write_encoded(gif, true);
        gif.queue.reset();
        gif.spare_jobs.clear();
    }
    std::FILE* stream = gif.file;
    gif.file = nullptr;
    if (!gif.write_error.empty()) {
        error = gif.write_error;
        return false;
    }
    const bool ok = std::fputc(TRAILER, stream) != EOF && std::fflush(stream) == 0;
    if (!ok) error = std::string("Cannot finish the GIF: ") + std::strerror(errno);
    return ok;
}

namespace {

// Draws one saved image over the canvas through its own or the file's colour map.
void compose(const GifFileType* file, const SavedImage& image, std::vector<std::uint32_t>& canvas) {
    const ColorMapObject* map = image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : file->SColorMap;
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
        for (int x = 0; x < d.Width; ++x) {
            const int cx = d.Left + x, cy = d.Top + y;
            if (cx < 0 || cy < 0 || cx >= file->SWidth || cy >= file->SHeight) continue;
            const GifByteType index = image.RasterBits[static_cast<std::size_t>(y) * d.Width + x];
            std::uint32_t rgb = 0;
            if (map != nullptr && index < map->ColorCount) {
                const GifColorType& c = map->Colors[index];
                rgb = (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
            }
            canvas[static_cast<std::size_t>(cy) * file->SWidth + cx] = rgb;
        }
    }
}

}  // namespace

bool read_gif_frames(const std::string& path, int& width, int& height,
                     std::vector<std::vector<std::uint32_t>>& frames, std::vector<int>& delays_cs,
                     std::string& error) {
    int code = 0;
    GifFileType* file = DGifOpenFileName(path.c_str(), &code);
    if (file == nullptr) {
        error = gif_error(path.c_str(), code);
        return false;
    }
    if (DGifSlurp(file) != GIF_OK) {
        error = gif_error(path.c_str(), file->Error);
        DGifCloseFile(file, &code);
        return false;
    }
    width = file->SWidth;
    height = file->SHeight;
    frames.clear();
    delays_cs.clear();
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(width) * height, 0);
    for (int i = 0; i < file->ImageCount; ++i) {
        compose(file, file->SavedImages[i], canvas);
        frames.push_back(canvas);
        GraphicsControlBlock control{};
        delays_cs.push_back(DGifSavedExtensionToGCB(file, i, &control) == GIF_OK ? control.DelayTime : 0);
    }
    DGifCloseFile(file, &code);
    return true;
}

}  // namespace platform
