// "Playback": an animation file shown again, frame after frame, until a key
// or a click, optionally drawing each frame on the hidden page.
#pragma once

namespace commands {

struct PlaybackState {
    int visual_page = 0;   // the page shown during playback with page flipping
    int frames_shown = 0;  // by the last playback, every pass counted
};

extern PlaybackState playback_state;

void reset_playback();

// One pass of playback over the file animation_name + ".ANM" from its
// start, each frame paced and followed by a look for a key or a click. True
// when playback is to end: the user stopped it, the file could not be opened
// or read to its end, or it held no frame.
bool play_pass(bool page_flipping);

// "Playback": lets the user choose an .ANM file, then shows it from the
// start again and again until a key or a click. With page_flipping each
// frame is drawn on the hidden page and shown when complete.
void play_animation(bool page_flipping);

}  // namespace commands
