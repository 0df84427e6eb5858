// Playback: the frames of an animation file put on the screen again, paced,
// pass after pass, until the user stops it.
#include "commands/playback.h"

#include <string>

#include "document/graph_document.h"
#include "files/animation_file.h"
#include "files/file_chooser.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/screen_helpers.h"

namespace commands {

PlaybackState playback_state;

namespace {

void show_pages(int active, int visual) {
    platform::setactivepage(active);
    platform::setvisualpage(visual);
}

// Shows the next frame of a pass, with page flipping on the hidden page and
// then that page; a damaged frame is never shown. False when playback ends.
bool play_frame(bool page_flipping) {
    auto& a = files::animation_file;
    auto& p = playback_state;
    if (page_flipping) {
        show_pages(1 - p.visual_page, p.visual_page);
        ui::clear_screen();
    }
    files::ChunkHeader last;
    const files::FrameRead read = files::show_next_frame(a.file, last);
    if (read == files::FrameRead::OtherClass) {
        if (page_flipping) show_pages(0, 0);
        ui::error_box("Error: ", "Incompatable graphics mode");
    }
    if (read != files::FrameRead::Shown) return false;
    if (page_flipping) {
        platform::setvisualpage(1 - p.visual_page);
        p.visual_page = 1 - p.visual_page;
    }
    document::graph.frame_area = {last.left, last.top, last.right, last.bottom};
    ++p.frames_shown;
    platform::host_present();
    platform::pace_frame();
    return true;
}

}  // namespace

void reset_playback() { playback_state = PlaybackState{}; }

bool play_pass(bool page_flipping) {
    auto& a = files::animation_file;
    auto& p = playback_state;
    p.visual_page = 0;
    if (!platform::file_open(a.file, files::animation_file_name(), platform::FileMode::read, 1)) {
        ui::error_box("Error: Unable to", "open disk file.");
        return true;
    }
    a.file_open = true;
    const int shown_before = p.frames_shown;
    bool stop = false, ok = true;
    while (!stop && ok && !platform::file_at_end(a.file)) {
        ok = play_frame(page_flipping);
        if (ok) ui::key_or_click(stop);
    }
    files::close_animation();
    if (page_flipping) show_pages(0, 0);
    return stop || !ok || p.frames_shown == shown_before;
}

void play_animation(bool page_flipping) {
    std::string name;
    bool chosen = false;
    files::choose_file("ANM", name, chosen);
    if (!chosen) return;
    files::animation_file.animation_name = name;
    playback_state.frames_shown = 0;
    ui::hide_pointer();
    ui::full_viewport();
    platform::host_busy(true);
    platform::host_hold_pictures(true);
    while (!play_pass(page_flipping)) {
    }
    platform::host_hold_pictures(false);
    platform::host_busy(false);
    ui::show_pointer();
}

}  // namespace commands
