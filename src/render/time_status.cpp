// The time status line shown on every frame of an animation.
#include "render/time_status.h"

#include "document/graph_document.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/number_text.h"
#include "render/frame_loop.h"
#include "ui/screen_helpers.h"

namespace render {

namespace {

// The bytes free where the animation file goes (there are no drive letters:
// the current directory's file system), as a 32-bit count.
std::int32_t free_disk_bytes() {
    const std::int64_t bytes = platform::disk_free(0);
    constexpr std::int64_t MOST = 2147483647;
    if (bytes < 0) return 0;
    return static_cast<std::int32_t>(bytes > MOST ? MOST : bytes);
}

}  // namespace

std::string time_status_text() {
    const std::string t = platform::real_to_text(frame_loop.t_current);
    if (document::graph.save_frames_to_disk) return platform::int_to_text(free_disk_bytes()) + " Bytes on disk.  t = " + t;
    return " t = " + t;
}

void draw_time_status() {
    ui::clear_bottom_line();
    ui::bottom_line(time_status_text(), platform::getmaxy());
}

}  // namespace render
