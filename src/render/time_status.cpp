// The time status line shown on every frame of an animation.
#include "render/time_status.h"

#include "document/graph_document.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/number_text.h"
#include "render/frame_loop.h"
#include "ui/screen_helpers.h"
#include "ui/screen_metrics.h"

namespace render {

namespace {

constexpr std::int64_t MOST_BYTES_SHOWN = 2147483647;

// The free space where the animation file goes (there are no drive letters:
// the current directory's file system): in bytes as long as the count fits
// 32 bits, else in the decimal unit that gives it at most three whole digits,
// to one decimal ("12.3 GB").
std::string free_disk_text() {
    std::int64_t bytes = platform::disk_free(0);
    if (bytes < 0) bytes = 0;
    if (bytes <= MOST_BYTES_SHOWN) return platform::int_to_text(static_cast<std::int32_t>(bytes)) + " Bytes";
    const char* units[] = {"GB", "TB", "PB", "EB"};
    std::int64_t unit = 1000000000;
    int u = 0;
    // Tenths of the unit, rounded; below 1000 whole units once a larger unit is taken.
    auto tenths_of = [&] { return bytes / unit * 10 + (bytes % unit * 10 + unit / 2) / unit; };
    while (u < 3 && tenths_of() >= 10000) {
        unit *= 1000;
        ++u;
    }
    const std::int64_t tenths = tenths_of();
    return platform::int_to_text(static_cast<std::int32_t>(tenths / 10)) + "." +
           platform::int_to_text(static_cast<std::int32_t>(tenths % 10)) + " " + units[u];
}

}  // namespace

std::string time_status_text() {
    const std::string t = platform::real_to_text(frame_loop.t_current);
    if (document::graph.save_frames_to_disk) return free_disk_text() + " on disk.  t = " + t;
    return " t = " + t;
}

void draw_time_status() {
    if (!document::graph.title.empty()) {
        ui::bottom_line(time_status_text(), platform::getmaxy() - ui::screen.line_height - 3);
        return;
    }
    ui::clear_bottom_line();
    ui::bottom_line(time_status_text(), platform::getmaxy());
}

}  // namespace render
