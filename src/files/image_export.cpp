// Image files of the screen: the visual page through libpng (the snapshot's
// own writer when unscaled, so both give the same bytes) and animations
// through the platform's GIF writer, with the window's 4:3 scaling.
#include "files/image_export.h"

#include "platform/framebuffer.h"
#include "platform/host.h"
#include "platform/snapshot.h"

namespace files {

// Takes the visual page from the framebuffer, enlarged when a scale is given, and hands it to the
// PNG or GIF writer. A PNG is done in one call, while a GIF runs from begin through one add a
// frame to end, sharing gif_export between the calls. Its size is passed on at begin but each
// frame is read from the framebuffer as it then is, so the screen mode must not change in between.
GifExportState gif_export;

Picture visual_picture() {
    const platform::Framebuffer& fb = platform::framebuffer();
    Picture picture;
    picture.width = fb.width;
    picture.height = fb.height;
    picture.pixels = fb.pages[fb.visual_page & 1];
    // Makes the copy exactly width times height, padded with colour 0, since scaled_picture
    // indexes rows without checking the length.
    picture.pixels.resize(static_cast<std::size_t>(fb.width) * fb.height, 0);
    picture.palette = fb.palette_rgb;
    return picture;
}

void scaled_size(int width, int scale, int& scaled_width, int& scaled_height) {
    scaled_width = width * scale;
    // Whole-number division: 320 at scale 2 gives 640 by 480, whatever the source height.
    scaled_height = scaled_width * 3 / 4;
}

// Row y of the scaled picture shows the source row under its middle.
Picture scaled_picture(const Picture& picture, int scale) {
    Picture out;
    scaled_size(picture.width, scale, out.width, out.height);
    out.palette = picture.palette;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        // The middle of row y, doubled to stay in whole numbers. From 200 rows to 480, row 0 gives
        // 200 / 960 = 0 and row 479 gives 191800 / 960 = 199, the last source row.
        const long long source_y = (2LL * y + 1) * picture.height / (2LL * out.height);
        const std::uint8_t* row = picture.pixels.data() + source_y * picture.width;
        std::uint8_t* to = out.pixels.data() + static_cast<std::size_t>(y) * out.width;
        for (int x = 0; x < out.width; ++x) to[x] = row[x / scale];
    }
    return out;
}

namespace {

Picture export_picture(int scale) {
    Picture picture = visual_picture();
    return scale > 0 ? scaled_picture(picture, scale) : picture;
}

}  // namespace

bool write_screen_png(platform::DosFile& file, int scale, std::string& error) {
    if (scale <= 0) return platform::write_snapshot_png(file, error);
    const Picture picture = export_picture(scale);
    return platform::write_png_palette(file, picture.width, picture.height, picture.pixels, picture.palette, error);
}

bool begin_screen_gif(platform::DosFile& file, int scale, int delay_cs, std::string& error) {
    // Must come before the settings below, as it puts the whole state back to its defaults.
    reset_gif_export();
    const platform::Framebuffer& fb = platform::framebuffer();
    int width = fb.width, height = fb.height;
    if (scale > 0) scaled_size(fb.width, scale, width, height);
    gif_export.scale = scale;
    gif_export.delay_cs = delay_cs;
    return platform::gif_create(gif_export.gif, file, width, height, error);
}

bool add_screen_frame() {
    const platform::Framebuffer& fb = platform::framebuffer();
    if (gif_export.scale <= 0)  // the screen's own pixels, with no copy a frame
        return platform::gif_add_frame(gif_export.gif, fb.pages[fb.visual_page & 1], fb.palette_rgb,
                                       gif_export.delay_cs, gif_export.error);
    const Picture picture = scaled_picture(visual_picture(), gif_export.scale);
    return platform::gif_add_frame(gif_export.gif, picture.pixels, picture.palette, gif_export.delay_cs,
                                   gif_export.error);
}

bool end_screen_gif(std::string& error) { return platform::gif_close(gif_export.gif, error); }

void reset_gif_export() {
    std::string ignored;
    platform::gif_close(gif_export.gif, ignored);
    gif_export = GifExportState{};
}

}  // namespace files
