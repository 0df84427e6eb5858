// Live pictures while the view turns: a quick preview at once after every
// change of the view, the full picture once the changes pause, and what is
// drawn over each picture (the menu bar, the view panel).
#pragma once

#include <cstdint>

namespace commands {

// One frame at 30 a second: a preview should take no longer.
inline constexpr std::uint64_t LIVE_FRAME_MS = 33;
// The pause after the last change before the full picture follows a preview.
inline constexpr std::uint64_t LIVE_SETTLE_MS = 150;
// The thinnest preview mesh: every MAX_MESH_THIN-th grid line.
inline constexpr int MAX_MESH_THIN = 16;

// Where a live picture goes: what is drawn over it, and whether the menu bar
// (the backdrop the shell sets) comes back over it first.
struct LiveTarget {
    void (*overlay)() = nullptr;
    bool backdrop = true;
};

struct LiveViewState {
    bool picture_current = false;  // the screen holds the full picture of the view, drawn whole
    bool full_due = false;         // the screen holds a preview or a cut-short picture
    std::uint64_t changed_ms = 0;  // the clock when the view last changed
    std::uint64_t wire_ms = 0;     // what the whole wire frame of the graph takes, as last measured
    std::uint64_t solid_ms = 0;    // what the last whole solid picture took
    bool solid_measured = false;   // solid_ms holds a measure
    int mesh_thin = 1;             // the thinning of the last preview
    void (*backdrop)() = nullptr;  // set by the shell: the menu bar back over a new picture
};

extern LiveViewState live_view;

// Forgets the measures and the backdrop.
void live_view_reset();

void set_live_backdrop(void (*backdrop)());

// The thinning that brings a wire frame of wire_ms down to one frame: the
// smallest k (at most MAX_MESH_THIN) with wire_ms / k^2 within LIVE_FRAME_MS,
// a surface's cost falling with the square of its grid lines.
int preview_thin(std::uint64_t wire_ms);

// The view changed: the preview now (the full picture when that is as quick:
// a wire graph drawn unthinned, a solid one whose last picture took no
// longer than a frame), then the overlay. A key that comes while it draws
// cuts it short and stays waiting.
void live_view_changed(const LiveTarget& target);

// The full picture when a preview is on the screen and the view has not
// changed for LIVE_SETTLE_MS; true when it drew.
bool live_view_settle(const LiveTarget& target);

// While a preview is on the screen: waits (sleeping, not spinning) until a
// key or a button comes or the pause is long enough, then draws the full picture.
void live_view_pause(const LiveTarget& target);

// The full picture unless it is already on the screen, drawn whole.
void live_view_finish(const LiveTarget& target);

// A new session of live pictures: nothing drawn yet.
void live_view_begin();

}  // namespace commands
