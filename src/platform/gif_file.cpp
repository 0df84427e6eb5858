// Animated GIFs: our own writer (a 16-colour screen with an endless loop,
// every frame after the first cut to the rectangle that changed, its LZW
// in lzw_encoder.cpp, on the workers of gif_encoding_queue.cpp where there
// are any) and a reader through giflib that puts the frames back together
// for tests.
#include "platform/gif_file.h"

#include <gif_lib.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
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

// Frames are kept two pixels a byte, the first in the low four bits, each
// row whole bytes: a copy of a frame then touches half the memory.
std::size_t packed_width(int width) { return (static_cast<std::size_t>(width) + 1) / 2; }

std::uint64_t word_at(const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The word loads take the first pixel from the low byte.
static_assert(std::endian::native == std::endian::little);

// A row of a byte a pixel (the low four bits of each) two pixels a byte:
// thirty-two at a time where the processor has the vector instructions,
// eight at a time, then the rest one by one.
void pack_row(const std::uint8_t* from, int width, std::uint8_t* to) {
    int x = 0;
#ifdef __SSE2__
    const __m128i low_bits = _mm_set1_epi8(0x0F), low_byte = _mm_set1_epi16(0x00FF);
    // In each 16-bit lane the two pixels come together in the low byte,
    // which the pack then takes.
    const auto pair_up = [&](const std::uint8_t* p) {
        const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), low_bits);
        return _mm_and_si128(_mm_or_si128(v, _mm_srli_epi16(v, 4)), low_byte);
    };
    for (; x + 32 <= width; x += 32, to += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(pair_up(from + x), pair_up(from + x + 16)));
#endif
    for (; x + 8 <= width; x += 8, to += 4) {
        std::uint64_t w = word_at(from + x) & 0x0F0F0F0F0F0F0F0FULL;
        w = (w | (w >> 4)) & 0x00FF00FF00FF00FFULL;
        w = (w | (w >> 8)) & 0x0000FFFF0000FFFFULL;
        const auto four = static_cast<std::uint32_t>(w | (w >> 16));
        std::memcpy(to, &four, sizeof four);
    }
    for (; x < width; ++x) {
        const auto pixel = static_cast<std::uint8_t>(from[x] & 0x0F);
        if ((x & 1) == 0) *to = pixel;
        else *to++ |= static_cast<std::uint8_t>(pixel << 4);
    }
}

void pack_picture(std::span<const std::uint8_t> pixels, int width, int height, GifPicture& packed) {
    const std::size_t stride = packed_width(width);
    packed.resize(stride * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        pack_row(pixels.data() + static_cast<std::size_t>(y) * width, width, packed.data() + y * stride);
}

// The first and last pixels where two packed rows that differ differ,
// sixteen pixels at a time from each end.
int first_difference(const std::uint8_t* a, const std::uint8_t* b, std::size_t bytes) {
    std::size_t i = 0;
    while (i + 8 <= bytes && word_at(a + i) == word_at(b + i)) i += 8;
    while (a[i] == b[i]) ++i;
    return static_cast<int>(2 * i) + ((a[i] ^ b[i]) & 0x0F ? 0 : 1);
}

int last_difference(const std::uint8_t* a, const std::uint8_t* b, std::size_t bytes) {
    std::size_t i = bytes - 1;
    while (i >= 8 && word_at(a + i - 7) == word_at(b + i - 7)) i -= 8;
    while (a[i] == b[i]) --i;
    return static_cast<int>(2 * i) + ((a[i] ^ b[i]) & 0xF0 ? 1 : 0);
}

// The smallest rectangle holding every pixel that differs from the frame
// before; one pixel when nothing changed, since a frame needs an image.
// Rows are compared whole; only changed rows are searched for their ends.
Box changed_box(const std::uint8_t* now, const std::uint8_t* before, int width, int height) {
    const std::size_t stride = packed_width(width);
    Box box{width, height, -1, -1};
    for (int y = 0; y < height; ++y, now += stride, before += stride) {
        if (std::memcmp(now, before, stride) == 0) continue;
        if (box.top > y) box.top = y;
        box.bottom = y;
        box.left = std::min(box.left, first_difference(now, before, stride));
        box.right = std::max(box.right, last_difference(now, before, stride));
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

// The frame's control block, descriptor and image data after out, from
// packed frames: the whole picture when there is no frame before, else the
// rectangle that changed.
void put_frame(std::vector<std::uint8_t>& out, const std::uint8_t* now, const std::uint8_t* before, int width,
               int height, int delay_cs, const Palette16* own_palette) {
    const Box box = before == nullptr ? Box{0, 0, width - 1, height - 1} : changed_box(now, before, width, height);
    put_delay(out, delay_cs);
    put_image_head(out, box, own_palette);
    const std::size_t stride = packed_width(width);
    const PackedRect rect{now + static_cast<std::size_t>(box.top) * stride + static_cast<std::size_t>(box.left / 2),
                          stride, box.left % 2, box.right - box.left + 1, box.bottom - box.top + 1};
    lzw_encode_gif(rect, out);
}

bool put_bytes(GifOutput& gif, std::vector<std::uint8_t>& bytes) {
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), gif.file) == bytes.size();
    bytes.clear();
    if (!ok && gif.write_error.empty()) gif.write_error = std::string("Cannot write the GIF: ") + std::strerror(errno);
    return gif.write_error.empty();
}

// Writes an encoded frame and keeps its buffers for a later frame: fresh
// ones a frame would cost more in page faults than the copying. Its
// pictures are kept too once no later frame wants them.
void write_job(GifOutput& gif, std::unique_ptr<GifFrameJob> job) {
    put_bytes(gif, job->bytes);
    for (std::shared_ptr<GifPicture>* held : {&job->before, &job->picture}) {
        if (*held && held->use_count() == 1) gif.spare_pictures.push_back(std::move(*held));
        held->reset();
    }
    job->encoded = false;
    gif.spare_jobs.push_back(std::move(job));
}

// Writes the encoded frames at the front of the queue: those ready, or with
// wait every one given.
void write_encoded(GifOutput& gif, bool wait) {
    while (std::unique_ptr<GifFrameJob> job = gif_queue_take(*gif.queue, wait)) write_job(gif, std::move(job));
}

// A kept buffer, or none when none is kept.
template <typename Pointer>
Pointer take_spare(std::vector<Pointer>& spares) {
    if (spares.empty()) return Pointer{};
    Pointer kept = std::move(spares.back());
    spares.pop_back();
    return kept;
}

// The frame packed into a picture of its own, a kept one where there is one.
std::shared_ptr<GifPicture> packed_frame(GifOutput& gif, std::span<const std::uint8_t> pixels) {
    std::shared_ptr<GifPicture> picture = take_spare(gif.spare_pictures);
    if (!picture) picture = std::make_shared<GifPicture>();
    pack_picture(pixels, gif.width, gif.height, *picture);
    return picture;
}

// The frame's bytes so far and its packed picture go to the workers, with
// the picture before it unless the frame is whole; while they are as many
// as the workers can use, the oldest is written first.
void give_to_workers(GifOutput& gif, std::span<const std::uint8_t> pixels, const Palette16* own_palette,
                     int delay_cs, bool whole) {
    if (!gif.queue) {
        gif.queue = std::make_unique<GifEncodingQueue>();
        gif_queue_start(*gif.queue, gif.workers);
    }
    write_encoded(gif, false);
    while (gif_queue_full(*gif.queue)) write_job(gif, gif_queue_take(*gif.queue, true));
    std::unique_ptr<GifFrameJob> job = take_spare(gif.spare_jobs);
    if (!job) job = std::make_unique<GifFrameJob>();
    job->bytes.swap(gif.bytes);
    job->picture = packed_frame(gif, pixels);
    if (!whole) job->before = gif.last_picture;
    gif.last_picture = job->picture;
    job->width = gif.width;
    job->height = gif.height;
    job->delay_cs = delay_cs;
    job->own_palette = own_palette != nullptr;
    if (own_palette != nullptr) job->palette = *own_palette;
    gif_queue_give(*gif.queue, std::move(job));
}

// The frame encoded here and now, after the one before.
void encode_here(GifOutput& gif, std::span<const std::uint8_t> pixels, const Palette16* own_palette, int delay_cs,
                 bool whole) {
    std::shared_ptr<GifPicture> picture = packed_frame(gif, pixels);
    put_frame(gif.bytes, picture->data(), whole ? nullptr : gif.last_picture->data(), gif.width, gif.height, delay_cs,
              own_palette);
    put_bytes(gif, gif.bytes);
    if (gif.last_picture) gif.spare_pictures.push_back(std::move(gif.last_picture));
    gif.last_picture = std::move(picture);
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
    gif.workers = gif_worker_count();
    return true;
}

bool gif_add_frame(GifOutput& gif, std::span<const std::uint8_t> pixels, const Palette16& palette,
                   int delay_cs, std::string& error) {
    if (gif.file == nullptr || pixels.size() != static_cast<std::size_t>(gif.width) * gif.height) {
        error = "GIF frame of the wrong size";
        return false;
    }
    if (gif.frames == 0) {
        gif.screen_palette = palette;
        put_screen(gif.bytes, gif, palette);
    }
    // A new palette changes every pixel's colour, so such a frame is whole.
    const bool whole = gif.frames == 0 || palette != gif.last_palette;
    const Palette16* own_palette = palette == gif.screen_palette ? nullptr : &palette;
    if (gif.workers > 0) give_to_workers(gif, pixels, own_palette, delay_cs, whole);
    else encode_here(gif, pixels, own_palette, delay_cs, whole);
    if (!gif.write_error.empty()) {
        error = gif.write_error;
        return false;
    }
    gif.last_palette = palette;
    ++gif.frames;
    return true;
}

void encode_gif_frame(GifFrameJob& job) {
    put_frame(job.bytes, job.picture->data(), job.before ? job.before->data() : nullptr, job.width, job.height,
              job.delay_cs, job.own_palette ? &job.palette : nullptr);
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
    gif.spare_pictures.clear();
    gif.last_picture.reset();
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
