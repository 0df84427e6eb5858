// Live pictures: previews drawn at once as the view changes, thinned when
// the graph is too large for one frame and always as wire frames, and the
// full picture once the user pauses; a key typed meanwhile stops a picture
// that it makes stale and is kept for the loop that reads it.
#include "commands/live_view.h"

#include "document/graph_document.h"
#include "platform/host.h"
#include "render/frame_loop.h"
#include "render/view.h"
#include "ui/pointer.h"
#include "ui/screen_helpers.h"

namespace commands {

LiveViewState live_view;

namespace {

// How long a picture took, the clock read before and after it.
struct Stopwatch {
    std::uint64_t start = platform::clock_ms();
    std::uint64_t elapsed() const { return platform::clock_ms() - start; }
};

void draw_over(const LiveTarget& target) {
    ui::full_viewport();
    if (target.backdrop && live_view.backdrop) live_view.backdrop();
    if (target.overlay) target.overlay();
}

void put_back_views(const render::ViewState& kept) {
    render::view.revert_view = kept.revert_view;
    render::view.revert_zoom = kept.revert_zoom;
    render::view.saved_view = kept.saved_view;
    render::view.saved_zoom = kept.saved_zoom;
    render::view.saved_revert_view = kept.saved_revert_view;
}

// One picture, shown only when it and what lies over it are finished. True
// when it was drawn whole: no key came while it was drawn.
bool live_picture(const LiveTarget& target, bool full, int thin) {
    // A picture keeps and restores the views itself and takes the zoom in
    // force as the zoom to revert to; the revert key must still go back to
    // where the panel started, and "Get final view" put back its own views.
    const render::ViewState kept = render::view;
    platform::host_hold_pictures(true);
    ui::set_stop_keeps_input(true);
    ui::full_viewport();
    if (full)
        render::draw_frames(false);
    else
        render::draw_preview(thin);
    ui::set_stop_keeps_input(false);
    put_back_views(kept);
    draw_over(target);
    platform::host_hold_pictures(false);
    platform::host_present();
    return !ui::key_pressed();
}

void draw_full(const LiveTarget& target) {
    Stopwatch watch;
    const bool whole = live_picture(target, true, 1);
    if (whole && !document::graph.solid) live_view.wire_ms = watch.elapsed();
    if (whole && document::graph.solid) {
        live_view.solid_ms = watch.elapsed();
        live_view.solid_measured = true;
    }
    live_view.picture_current = whole;
    live_view.full_due = !whole;
}

}  // namespace

void live_view_reset() { live_view = LiveViewState{}; }

void set_live_backdrop(void (*backdrop)()) { live_view.backdrop = backdrop; }

int preview_thin(std::uint64_t wire_ms) {
    int k = 1;
    while (k < MAX_MESH_THIN && wire_ms > LIVE_FRAME_MS * static_cast<std::uint64_t>(k * k)) ++k;
    return k;
}

void live_view_begin() {
    live_view.picture_current = false;
    live_view.full_due = false;
    live_view.mesh_thin = 1;
}

void live_view_changed(const LiveTarget& target) {
    live_view.changed_ms = platform::clock_ms();
    const int thin = preview_thin(live_view.wire_ms);
    const bool solid_quick = live_view.solid_measured && live_view.solid_ms <= LIVE_FRAME_MS;
    if (thin == 1 && (!document::graph.solid || solid_quick)) {
        draw_full(target);
        return;
    }
    Stopwatch watch;
    const bool whole = live_picture(target, false, thin);
    if (whole) live_view.wire_ms = watch.elapsed() * static_cast<std::uint64_t>(thin * thin);
    live_view.mesh_thin = thin;
    live_view.picture_current = false;
    live_view.full_due = true;
}

bool live_view_settle(const LiveTarget& target) {
    if (!live_view.full_due || platform::clock_ms() - live_view.changed_ms < LIVE_SETTLE_MS) return false;
    draw_full(target);
    return true;
}

void live_view_pause(const LiveTarget& target) {
    constexpr int NAP_MS = 10;
    while (live_view.full_due) {
        if (ui::key_pressed() || ui::pointer_button_down()) return;
        if (live_view_settle(target)) return;
        platform::host_sleep_ms(NAP_MS);
    }
}

void live_view_finish(const LiveTarget& target) {
    if (!live_view.picture_current) draw_full(target);
}

}  // namespace commands
