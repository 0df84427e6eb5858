// Animated GIFs through giflib: a 16-colour screen with an endless loop,
// every frame after the first cut to the rectangle that changed, and a
// reader that puts the frames back together for tests.
#include "platform/gif_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

constexpr int COLOUR_BITS = 4;

GifFileType* file_of(GifOutput& gif) { return static_cast<GifFileType*>(gif.file); }

std::string gif_error(const char* what, int code) {
    const char* text = GifErrorString(code);
    return std::string(what) + ": " + (text != nullptr ? text : "GIF error");
}

// A colour map of the palette; the caller frees it.
ColorMapObject* make_colour_map(const Palette16& palette) {
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = GifColorType{static_cast<GifByteType>(palette[i] >> 16),
                                  static_cast<GifByteType>(palette[i] >> 8), static_cast<GifByteType>(palette[i])};
    return GifMakeMapObject(16, colours);
}

// NETSCAPE2.0 application block: loop for ever.
bool put_loop_forever(GifFileType* file) {
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loop[] = {1, 0, 0};
    return EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(file, sizeof application, application) == GIF_OK &&
           EGifPutExtensionBlock(file, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(file) == GIF_OK;
}

bool put_delay(GifFileType* file, int delay_cs) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = std::clamp(delay_cs, 0, 65535);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType bytes[4];
    const std::size_t size = EGifGCBToExtension(&control, bytes);
    return EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), bytes) == GIF_OK;
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
};

// The smallest rectangle holding every pixel that differs from the last
// frame; one pixel when nothing changed, since a frame needs an image.
Box changed_box(const GifOutput& gif, const std::vector<std::uint8_t>& pixels) {
    Box box{gif.width, gif.height, -1, -1};
    for (int y = 0; y < gif.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * gif.width;
        for (int x = 0; x < gif.width; ++x) {
            if (pixels[row + x] == gif.last_frame[row + x]) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    if (box.right < 0) box = Box{0, 0, 0, 0};
    return box;
}

bool put_image(GifFileType* file, const GifOutput& gif, const std::vector<std::uint8_t>& pixels, const Box& box,
               ColorMapObject* local_map) {
    const int w = box.right - box.left + 1, h = box.bottom - box.top + 1;
    // giflib forgets the copy of the last frame's own colour map, without
    // freeing it, when the next frame has none.
    if (local_map == nullptr && file->Image.ColorMap != nullptr) {
        GifFreeMapObject(file->Image.ColorMap);
        file->Image.ColorMap = nullptr;
    }
    if (EGifPutImageDesc(file, box.left, box.top, w, h, false, local_map) != GIF_OK) return false;
    std::vector<GifPixelType> line(static_cast<std::size_t>(w));
    for (int y = box.top; y <= box.bottom; ++y) {
        const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * gif.width + box.left;
        for (int x = 0; x < w; ++x) line[x] = row[x] & 15;
        if (EGifPutLine(file, line.data(), w) != GIF_OK) return false;
    }
    return true;
}

// giflib's output goes to the stream of the open file it was given.
int write_to_stream(GifFileType* file, const GifByteType* bytes, int count) {
    auto* stream = static_cast<std::FILE*>(file->UserData);
    return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(count), stream));
}

}  // namespace

bool gif_create(GifOutput& gif, DosFile& out, int width, int height, std::string& error) {
    gif = GifOutput{};
    std::FILE* stream = file_stream(out);
    if (stream == nullptr) {
        error = "Cannot write the GIF: file not open";
        return false;
    }
    int code = 0;
    GifFileType* file = EGifOpen(stream, write_to_stream, &code);
    if (file == nullptr) {
        error = gif_error("Cannot write the GIF", code);
        return false;
    }
    EGifSetGifVersion(file, true);
    gif.file = file;
    gif.width = width;
    gif.height = height;
    gif.last_frame.assign(static_cast<std::size_t>(width) * height, 0);
    return true;
}

bool gif_add_frame(GifOutput& gif, const std::vector<std::uint8_t>& pixels, const Palette16& palette,
                   int delay_cs, std::string& error) {
    GifFileType* file = file_of(gif);
    if (file == nullptr || pixels.size() != gif.last_frame.size()) {
        error = "GIF frame of the wrong size";
        return false;
    }
    bool ok = true;
    if (gif.frames == 0) {
        gif.screen_palette = palette;
        ColorMapObject* map = make_colour_map(palette);
        ok = EGifPutScreenDesc(file, gif.width, gif.height, COLOUR_BITS, 0, map) == GIF_OK && put_loop_forever(file);
        GifFreeMapObject(map);
    }
    // A new palette changes every pixel's colour, so such a frame is whole.
    const bool whole = gif.frames == 0 || palette != gif.last_palette;
    const Box box = whole ? Box{0, 0, gif.width - 1, gif.height - 1} : changed_box(gif, pixels);
    ColorMapObject* local_map = palette == gif.screen_palette ? nullptr : make_colour_map(palette);
    ok = ok && put_delay(file, delay_cs) && put_image(file, gif, pixels, box, local_map);
    if (local_map != nullptr) GifFreeMapObject(local_map);
    if (!ok) {
        error = gif_error("Cannot write the GIF", file->Error);
        return false;
    }
    gif.last_frame = pixels;
    gif.last_palette = palette;
    ++gif.frames;
    return true;
}

bool gif_close(GifOutput& gif, std::string& error) {
    GifFileType* file = file_of(gif);
    gif.file = nullptr;
    if (file == nullptr) return true;
    auto* stream = static_cast<std::FILE*>(file->UserData);
    int code = 0;
    const bool closed = EGifCloseFile(file, &code) == GIF_OK;
    if (closed && std::fflush(stream) == 0) return true;
    if (closed) code = E_GIF_ERR_WRITE_FAILED;
    error = gif_error("Cannot finish the GIF", code);
    return false;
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
