// The window's copy of the shown picture: the rows that changed since the
// last picture are found by comparing the visual page with the copy, then
// composed with the pointer and scaled into the window's pixels alone.
#include "platform/window_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/framebuffer.h"
#include "platform/mouse.h"
#include "platform/shown_picture.h"

namespace platform {

namespace {

// Changed rows this close together go to the window as one rectangle: each
// rectangle costs the window system a request of its own.
constexpr int ROWS_MERGED_ACROSS = 8;
constexpr int POINTER_ROWS = 16;

std::uint32_t to_window(const WindowPixels& w, std::uint32_t rgb) {
    const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return ((r >> w.red_loss) << w.red_shift) | ((g >> w.green_loss) << w.green_shift) |
           ((b >> w.blue_loss) << w.blue_shift) | w.alpha_mask;
}

// The window takes 0xRRGGBB as it is (with its alpha bits set).
bool straight(const WindowPixels& w) {
    return w.bytes_per_pixel == 4 && w.red_shift == 16 && w.green_shift == 8 && w.blue_shift == 0 &&
           w.red_loss == 0 && w.green_loss == 0 && w.blue_loss == 0;
}

std::uint8_t* window_row(const WindowPixels& w, int y) {
    return w.pixels + static_cast<std::ptrdiff_t>(y) * w.pitch;
}

template <int BYTES>
void write_pixels(const WindowPixels& w, std::uint8_t* out, const std::uint32_t* rgb, const int* columns, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t value = to_window(w, rgb[columns[i]]);
        std::memcpy(out + static_cast<std::ptrdiff_t>(i) * BYTES, &value, BYTES);
    }
}

// One row of the picture: the mode's row rgb through the column map.
void write_row(const WindowPixels& w, const WindowPicture& s, std::uint8_t* out, const std::uint32_t* rgb) {
    const int count = s.picture.w;
    const int* columns = s.column_source.data();
    if (straight(w)) {
        const std::uint32_t alpha = w.alpha_mask;
        auto* words = reinterpret_cast<std::uint32_t*>(out);
        if (count == s.width)
            for (int i = 0; i < count; ++i) words[i] = rgb[i] | alpha;
        else
            for (int i = 0; i < count; ++i) words[i] = rgb[columns[i]] | alpha;
        return;
    }
    switch (w.bytes_per_pixel) {
        case 2: write_pixels<2>(w, out, rgb, columns, count); break;
        case 3: write_pixels<3>(w, out, rgb, columns, count); break;
        default: write_pixels<4>(w, out, rgb, columns, count); break;
    }
}

void fill_black(const WindowPixels& w) {
    const std::uint32_t black = to_window(w, 0);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w.width) * w.bytes_per_pixel);
    for (int x = 0; x < w.width; ++x) std::memcpy(&row[static_cast<std::size_t>(x) * w.bytes_per_pixel], &black, w.bytes_per_pixel);
    for (int y = 0; y < w.height; ++y) std::memcpy(window_row(w, y), row.data(), row.size());
}

// The part of picture inside the window.
WindowRect inside(const WindowRect& picture, const WindowPixels& w) {
    WindowRect r;
    r.x = std::clamp(picture.x, 0, w.width);
    r.y = std::clamp(picture.y, 0, w.height);
    r.w = std::clamp(picture.x + picture.w, r.x, w.width) - r.x;
    r.h = std::clamp(picture.y + picture.h, r.y, w.height) - r.y;
    return r;
}

// The mode's pixel (of mode_size) under the centre of window pixel d (of
// window_size): the nearest one, as a scaling renderer samples.
int source_of(int d, int mode_size, int window_size) {
    return static_cast<int>((2 * static_cast<std::int64_t>(d) + 1) * mode_size / (2 * static_cast<std::int64_t>(window_size)));
}

bool same_place(const WindowRect& a, const WindowRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Whether the copy can be kept: same mode, palette and place in the window.
bool copy_holds(const WindowPicture& s, const Framebuffer& fb, const WindowRect& picture) {
    return !s.whole && s.width == fb.width && s.height == fb.height && s.palette == fb.palette_rgb &&
           same_place(s.picture, picture);
}

void start_over(WindowPicture& s, const Framebuffer& fb, const WindowPixels& w, const WindowRect& picture) {
    s.width = fb.width;
    s.height = fb.height;
    const std::size_t size = static_cast<std::size_t>(s.width) * s.height;
    s.page.assign(size, 0);
    s.row.assign(static_cast<std::size_t>(s.width), 0);
    s.palette = fb.palette_rgb;
    s.picture = picture;
    s.column_source.resize(static_cast<std::size_t>(picture.w));
    for (int x = 0; x < picture.w; ++x) s.column_source[x] = source_of(x, s.width, picture.w);
    s.row_changed.assign(static_cast<std::size_t>(s.height), 1);
    s.cursor_generation = ~0ULL;
    s.pointer_first = s.pointer_end = 0;
    s.whole = false;
    fill_black(w);
}

// The rows the pointer covers now, empty when it is hidden.
void pointer_rows(const WindowPicture& s, int& first, int& end) {
    const MouseCursor& c = mouse_cursor();
    first = end = 0;
    if (!c.visible) return;
    first = std::clamp(c.y_px - c.hot_y, 0, s.height);
    end = std::clamp(c.y_px - c.hot_y + POINTER_ROWS, first, s.height);
}

void mark_rows(WindowPicture& s, int first, int end) {
    std::fill(s.row_changed.begin() + first, s.row_changed.begin() + end, 1);
}

// Marks the rows whose colour numbers differ from the copy, and the rows
// the pointer left and took when it changed.
void mark_changes(WindowPicture& s, const std::vector<std::uint8_t>& page) {
    const std::size_t stride = static_cast<std::size_t>(s.width);
    for (int y = 0; y < s.height; ++y)
        if (std::memcmp(&page[y * stride], &s.page[y * stride], stride) != 0) s.row_changed[y] = 1;
    if (mouse_cursor().generation == s.cursor_generation) return;
    s.cursor_generation = mouse_cursor().generation;
    mark_rows(s, s.pointer_first, s.pointer_end);
    pointer_rows(s, s.pointer_first, s.pointer_end);
    mark_rows(s, s.pointer_first, s.pointer_end);
}

// The first window row (relative to the picture) that shows mode row y or
// a later one: the first whose centre lies at or below y's top.
int first_window_row(const WindowPicture& s, int y) {
    const std::int64_t above = 2 * static_cast<std::int64_t>(y) * s.picture.h - s.height;
    return above <= 0 ? 0 : static_cast<int>((above + 2 * s.height - 1) / (2 * s.height));
}

// Takes mode rows first..end - 1 into the copy and shows them in the
// window, each composed once (into a row that stays in the cache) and
// copied for the window rows that repeat it.
WindowRect show_rows(WindowPicture& s, const std::vector<std::uint8_t>& page, const WindowPixels& w, int first, int end) {
    const std::size_t stride = static_cast<std::size_t>(s.width);
    std::memcpy(&s.page[first * stride], &page[first * stride], (end - first) * stride);
    const int top = first_window_row(s, first), bottom = first_window_row(s, end);
    const std::size_t bytes = static_cast<std::size_t>(s.picture.w) * w.bytes_per_pixel;
    int previous = -1;
    for (int row = top; row < bottom; ++row) {
        const int y = source_of(row, s.height, s.picture.h);
        std::uint8_t* out = window_row(w, s.picture.y + row) + static_cast<std::ptrdiff_t>(s.picture.x) * w.bytes_per_pixel;
        if (y == previous) {
            std::memcpy(out, out - w.pitch, bytes);
            continue;
        }
        compose_shown_row(s.row.data(), s.width, y);
        write_row(w, s, out, s.row.data());
        previous = y;
    }
    return WindowRect{s.picture.x, s.picture.y + top, s.picture.w, bottom - top};
}

}  // namespace

void window_picture_forget(WindowPicture& shown) { shown.whole = true; }

std::vector<WindowRect> window_picture_update(WindowPicture& s, const WindowPixels& w, const WindowRect& wanted) {
    const Framebuffer& fb = framebuffer();
    const std::vector<std::uint8_t>& page = fb.pages[fb.visual_page & 1];
    const WindowRect picture = inside(wanted, w);
    std::vector<WindowRect> changed;
    if (w.pixels == nullptr || page.size() != static_cast<std::size_t>(fb.width) * fb.height) return changed;
    const bool whole = !copy_holds(s, fb, picture);
    if (whole) start_over(s, fb, w, picture);
    if (picture.w == 0 || picture.h == 0) return changed;
    mark_changes(s, page);
    for (int y = 0; y < s.height;) {
        if (s.row_changed[y] == 0) {
            ++y;
            continue;
        }
        int end = y + 1, gap = 0;
        for (int next = end; next < s.height && gap <= ROWS_MERGED_ACROSS; ++next) {
            if (s.row_changed[next] == 0) ++gap;
            else end = next + 1, gap = 0;
        }
        std::fill(s.row_changed.begin() + y, s.row_changed.begin() + end, 0);
        changed.push_back(show_rows(s, page, w, y, end));
        y = end;
    }
    if (whole) changed.assign(1, WindowRect{0, 0, w.width, w.height});
    return changed;
}

std::uint32_t window_pixel_rgb(const WindowPixels& w, int x, int y) {
    std::uint32_t value = 0;
    std::memcpy(&value, window_row(w, y) + static_cast<std::ptrdiff_t>(x) * w.bytes_per_pixel, w.bytes_per_pixel);
    auto channel = [&](int shift, int loss) { return ((value >> shift) & (0xFFu >> loss)) << loss; };
    return channel(w.red_shift, w.red_loss) << 16 | channel(w.green_shift, w.green_loss) << 8 |
           channel(w.blue_shift, w.blue_loss);
}

}  // namespace platform
